#include <numeric>

#include "bench/Bench.h"
#include "engine/render/Rendering.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/ListView.h"

namespace game {

class BenchRow : public BaseListViewItem {
  REFLECTED;

  Ref<Text> label;

  void SetData(const std::any& data, Ref<ListView> listView) override {
    BaseListViewItem::SetData(data, listView);
    label->SetText(fmt::format("Road {}", *DataAs<int>(data)));
  }
};
COMPONENT(BenchRow, BaseListViewItem, FIELDS(label));

namespace {

// The client's services and root canvas, as a journey has them.
class Client final : public test::ClientTest {
  void TestBody() override {}
};

constexpr std::string_view kList = R"(
  <FullScreen name="Roads" title="Roads" onClose="">
    <List name="list" height="560">
      <Image name="row" sprite="PanelCard" component="BenchRow" anchor="top-left" size="1200 52" active="false" ItemHeight="56">
        <Text bind="label" anchor="stretch"/>
      </Image>
    </List>
  </FullScreen>)";

// A frame of a list that glides back and forth over its first 4,000 units, whatever its length.
void Scroll(benchmark::State& state) {
  const Client client;
  const Ref<ListView> list = InstantiateXml(kList, UIManager::Instance().root)->FindDeep("list")->Get<ListView>();
  List<int> roads(static_cast<size_t>(state.range(0)));
  std::iota(roads.begin(), roads.end(), 0);
  list->UpdateList(std::move(roads));

  float direction = 1;
  const auto frame = [&] {
    if (list->RootPosY() > 4000) direction = -1;
    if (list->RootPosY() < 100) direction = 1;
    list->OnScroll(direction * 30);
    FrameLoop::Step(1.f / 30);
    return Rendering::BuildFrame();
  };
  // A whole glide there and back first, so that every row that shows has been laid out once.
  for (int i = 0; i < 300; ++i) frame();
  {
    const bench::CountAllocations allocations(state);
    for (auto _ : state) frame();
  }
  FrameLoop::Shutdown();
}
BENCHMARK(Scroll)->Name("ListView/Scroll")->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Opening a window that the stack keeps cached, and the frame that shows it.
void Reopen(benchmark::State& state) {
  const Client client;
  UIManager& windows = UIManager::Instance();
  const auto open = [&] {
    windows.OpenWindowReturnWin<MsgWindow>(kPopUp)->Show("Spend 120 gold?", {});
    FrameLoop::Step(1.f / 30);
  };
  open();
  windows.FinishWindow<MsgWindow>();
  for (auto _ : state) {
    open();
    state.PauseTiming();
    windows.FinishWindow<MsgWindow>();
    FrameLoop::Step(1.f / 30);
    state.ResumeTiming();
  }
  FrameLoop::Shutdown();
}
BENCHMARK(Reopen)->Name("Window/Reopen")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace game
