// The court's visitors: polled from the server, queued, and let out one by one into a rising column.

#include "common/flow/ViewWaits.h"
#include "common/pool/GameObjectPool.h"
#include "config/court/Offices.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/OfficialManager.h"
#include "court/palace/OfficialPartyWindow.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/SendMessageExtension.h"
#include "protocol/court/Offices.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {

// The newest message has distance 0 and one at distance 21 is let go, so distances 0 to 20 stay on
// screen.
constexpr int kMaxShown = 21;
constexpr float kStep = 40;
constexpr int32_t kFallbackPost = 1;
constexpr TextId kVisitor{15631};

}  // namespace

// Below zero the message stays at the bottom and only its scale changes, read from the curve at
// animationIndex + 1: -1 gives the curve's start and -0.25 its value at 0.75. From zero on it has
// full size and climbs kStep per step, so 2.5 puts it at height 100.
void HuangGongFly::UpdatePosition() {
  if (animationIndex < 0) {
    node->SetLocalPosition({0, 0, 0});
    node->SetLocalScale(scaleAnim.Evaluate(animationIndex + 1));
    return;
  }
  node->SetLocalScale(1.f);
  node->SetLocalPosition({0, kStep * animationIndex, 0});
}

Ref<GameObjectPool> OfficialPartyWindow::GetHuangGongFlyPool() {
  if (!_flyPool) _flyPool = GameObjectPool::CreateSetActivePool("FlyPool", node);
  return _flyPool;
}

// Nodes go back to the pool before the set that names them is cleared. Zeroing huanggongMesTime
// lets the next reply's visitors count as new again. inShowMaxIndex runs on, since only
// differences between indices are used.
void OfficialPartyWindow::InitFlys() {
  for (const auto& fly : inShowSet) {
    if (fly) GetHuangGongFlyPool()->Release(fly->node);
  }
  inShowSet.clear();
  dataQueue.clear();
  if (const auto manager = _mgr()) manager->huanggongMesTime = 0;
}

Task<> OfficialPartyWindow::ShowFlys() {
  const int generation = showGeneration_;
  co_await AskAndShowFly(true);
  // A newer Show may have started its own loop during the wait; going on here would poll twice.
  if (generation != showGeneration_) co_return;
  co_await AskAndShowFly(false);
  while (generation == showGeneration_) {
    co_await WaitForSeconds(this, askTime);
    if (generation != showGeneration_) co_return;
    co_await AskAndShowFly(false);
  }
}

// With the flag set, the whole queue is put on screen at its final heights; without it, visitors
// stay queued for FlyUpdate. A missing manager or failed reply leaves queue and watermark as they
// were.
Task<> OfficialPartyWindow::AskAndShowFly(bool isShowAtOnece) {
  const auto manager = _mgr();
  if (!manager) co_return;
  Ptr<SC_HuangGongVisitPanel> panel;
  if (isTest) {
    panel = New<SC_HuangGongVisitPanel>();
    for (int n = 0; n < testNum; ++n) {
      panel->Visitor.push_back(New<HuangGongVisitor>(HuangGongVisitor{
          .GuanzhiId = 10, .Name = "i:" + std::to_string(n), .Time = manager->huanggongMesTime + n + 1}));
    }
    UIUtils::SimpleTips("fly:" + std::to_string(testNum), 0.6f, 1.2f);
  } else {
    const auto reply = co_await SendWithAwaiter<SC_HuangGongVisitPanel>(this, CS_HuangGongVisitPanel{});
    if (!reply.IsSuccess()) co_return;
    panel = reply.Result;
  }
  // The old mark is kept before it is overwritten, because the filter below needs it. With a mark
  // of 100 and a Systemnow of 130, visitors timed 95, 110 and 125 yield the last two.
  const int64_t watermark = manager->huanggongMesTime;
  manager->huanggongMesTime = panel->Systemnow;
  for (const auto& visitor : panel->Visitor) {
    if (visitor && visitor->Time > watermark && static_cast<int>(dataQueue.size()) < maxQueueCount) {
      dataQueue.push_back(visitor);
    }
  }
  if (!isShowAtOnece) co_return;
  // PeeKQueue returns true only once the queue is empty, so this drains it.
  while (!PeeKQueue()) {
  }
  for (const auto& fly : inShowSet) {
    fly->animationIndex = static_cast<float>(inShowMaxIndex - fly->index);
    fly->UpdatePosition();
  }
}

bool OfficialPartyWindow::PeeKQueue() {
  if (dataQueue.empty()) return true;
  const auto visitor = dataQueue.front();
  dataQueue.pop_front();
  AddNewFly(false, visitor);
  return false;
}

void OfficialPartyWindow::AddNewFly(bool, Ptr<HuangGongVisitor> data) {
  ++inShowMaxIndex;
  const auto copy = GetHuangGongFlyPool()->Get(flyMod->node, flyMod->node->Parent());
  copy->SetAsLastSibling();
  copy->SetActive(true);
  const auto fly = copy->Get<HuangGongFly>();
  fly->data = data;
  fly->index = inShowMaxIndex;
  // A visitor without a post (0) reads as the fallback's.
  Maybe<const GuanZhiDefine> post;
  if (data->GuanzhiId != 0) post = ToGuanZhiDefine(data->GuanzhiId);
  // This also catches an id that has no row in the table.
  if (!post) post = ToGuanZhiDefine(kFallbackPost);
  const auto quality = post ? ToItemQuatityDefine(post->Grade) : nullptr;
  fly->nameTxt->SetText(FormatText(kVisitor, quality ? quality->Code : std::string(),
                                   post ? ToLanguage(post->NameId) : std::string(),
                                   UIUtils::PlayerTextInRich(data->Name)));
  fly->animationIndex = -1;
  inShowSet.push_back(fly);
  for (const auto& old : inShowSet) {
    if (old && inShowMaxIndex - old->index >= kMaxShown) GetHuangGongFlyPool()->Release(old->node);
  }
  // The test must match the release loop above: a node already in the pool but still in the set
  // would go on being moved by FlyUpdate. With the newest at 30, index 9 goes and 10 stays.
  inShowSet.RemoveWhere([this](const auto& old) { return !old || inShowMaxIndex - old->index >= kMaxShown; });
}

void OfficialPartyWindow::FlyUpdate() {
  const float now = static_cast<float>(Time::Now());
  if (now - lastDequeueTime > flyOneTime) {
    PeeKQueue();
    lastDequeueTime = now;
  }
  for (const auto& fly : inShowSet) {
    if (!fly) continue;
    const float step = static_cast<float>(inShowMaxIndex - fly->index);
    // The limit is the distance to the newest message, so each new arrival lets the older ones
    // climb one step more, while the newest grows in and stops at 0.
    fly->animationIndex = std::min(fly->animationIndex + Time::Delta() * flySpeed, step);
    fly->UpdatePosition();
  }
}

List<Ref<HuangGongFly>> OfficialPartyWindow::Flys() const {
  List<Ref<HuangGongFly>> flys = inShowSet;
  std::ranges::sort(flys, [](const auto& a, const auto& b) { return a->index > b->index; });
  return flys;
}

}  // namespace game
