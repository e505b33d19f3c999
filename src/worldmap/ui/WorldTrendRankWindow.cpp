#include "worldmap/ui/WorldTrendRankWindow.h"

#include "common/text/Strings.h"
#include "config/events/Activities.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/SendMessageExtension.h"
#include "protocol/events/WorldTrend.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/links/HrefHub.h"

namespace game {

COMPONENT(WorldTrendRankElement, Component, FIELDS(ItemShowMod));
COMPONENT(WorldTrendRankWindow, WindowBase, FIELDS(PlayerIndex, ElemList, VertLayout));

namespace {

constexpr TextId kNoAnswer = 10690;
constexpr TextId kUnranked = 10691;
constexpr TextId kRankSuffix = 10692;

}  // namespace

void WorldTrendRankElement::Show(const List<IntPair>& items) {
  if (!ItemShowMod) return;
  ItemShowMod->SetActive(false);
  // Views of an earlier showing stay where they are.
  _itemList.clear();
  for (const IntPair& item : items) {
    const Ref<Node> copy = ItemShowMod->node->Instantiate(ItemShowMod->node->Parent());
    copy->SetLocalScale(ItemShowMod->node->LocalScale());
    copy->SetActive(true);
    const Ref<ItemShowView> view = copy->Get<ItemShowView>();
    if (!view) continue;
    New<ItemShowControler>()->SetConfigID(item.x, item.y)->ShowItemToView(*view);
    _itemList.push_back(view);
  }
}

void WorldTrendRankWindow::Show(int32_t rolrEventId) {
  if (const Maybe<const RoleEventDefine> row = ToRoleEventDefine(rolrEventId)) {
    const List<std::string> groups = Split(row->RankRewardList, ',', EmptyPieces::Drop);
    for (int i = 0; i < groups.Count() && i < ElemList.Count(); ++i) {
      const std::optional<int32_t> group = HrefHub::ParseNumber<int32_t>(groups[i]);
      if (group && ElemList[i]) ElemList[i]->Show(UIUtils::ToFixedDropItemsList(*group));
    }
  }
  ShowIndex();
}

Task<> WorldTrendRankWindow::ShowIndex() {
  const auto reply = co_await SendWithAwaiter<SC_GetMyRank>(this, CS_GetMyRank{});
  if (!reply.Result) {
    UIUtils::SimpleTips(ToLanguage(kNoAnswer));
    co_return;
  }
  if (!PlayerIndex) co_return;
  PlayerIndex->SetText(reply.Result->Index != 0 ? fmt::format("{}{}", reply.Result->Index, ToLanguage(kRankSuffix))
                                                : ToLanguage(kUnranked));
}

void WorldTrendRankWindow::OnFirstFrame() {
  WindowBase::OnFirstFrame();
  Relayout();
}

Task<> WorldTrendRankWindow::Relayout() {
  // The rows are laid out once, after they were filled.
  if (!VertLayout) co_return;
  VertLayout->SetActive(false);
  co_await NextFrame(this);
  if (VertLayout) VertLayout->SetActive(true);
}

}  // namespace game
