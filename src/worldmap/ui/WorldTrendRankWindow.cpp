/*
 * Fills the stage buttons, score rows and rank rewards of an event, along with the player's own
 * place. The window turns an event id into reward groups from the config table, and hands each
 * group's items to the row at the same position, which clones a template view per item. The
 * player's place comes from the server instead, through a coroutine that writes it when the reply
 * arrives. Stage buttons keep the state and index they were last given, and their click handlers
 * report that index through a callback.
 */
#include "worldmap/ui/WorldTrendRankWindow.h"

#include "common/text/Strings.h"
#include "config/events/Activities.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/SendMessageExtension.h"
#include "protocol/events/WorldTrend.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/links/HrefHub.h"

namespace game {

COMPONENT(WorldTrendScoreView, Component, FIELDS(Text, GotIcon, ItemShow), OPTIONAL(Slider), ACTIONS(OnBottonClicked));
COMPONENT(WorldTrendStatge, Component, FIELDS(Lock, NameText, HighLightImg, NormalLightImg),
          OPTIONAL(ProgressBar, NorMalTextColor, HighLightTextColor, redPoint),
          ACTIONS(OnButtonClicked, OnNormalButtonClicked));
COMPONENT(StageDescriptionView, Component, FIELDS(Text));
COMPONENT(WorldTrendStages, Component);
COMPONENT(WorldTrendRankElement, Component, FIELDS(ItemShowMod));
COMPONENT(WorldTrendRankWindow, WindowBase, FIELDS(PlayerIndex, ElemList, VertLayout));

namespace {

constexpr TextId kNoAnswer = 10690;
constexpr TextId kUnranked = 10691;
constexpr TextId kRankSuffix = 10692;
constexpr TextId kScoreStep = 10689;

}  // namespace

// ---- Scores and stages

void WorldTrendScoreView::Show(int64_t scoreNum, int32_t gropId, bool isGot, int64_t thisScore) {
  if (Text) Text->SetText(FormatText(kScoreStep, scoreNum, thisScore));
  if (GotIcon) GotIcon->SetActive(isGot);
  if (ItemShow) ItemShow->SetActive(!isGot);
  // The got mark and the item icon exclude each other, so a reward already taken needs no sprite.
  if (isGot || !ItemShow) return;
  // The first drop alone gives the icon; a group without drops leaves the earlier sprite in place.
  const List<IntPair> drops = UIUtils::ToFixedDropItemsList(gropId);
  if (!drops.empty()) ItemShow->SetSprite(UIUtils::GetItemIconByConfigID(drops[0].x));
}

void WorldTrendScoreView::OnBottonClicked() {}

// Must run before a click counts, as both handlers read the state and index stored here. A locked
// stage shows the lock and the normal image, with its name and progress bar hidden.
void WorldTrendStatge::SetShow(StageState state, std::string_view stageName, int32_t index) {
  _state = state;
  _index = index;
  const bool locked = state == StageState::StageLocked;
  if (Lock) Lock->SetActive(locked);
  if (NameText) {
    NameText->SetText(stageName);
    NameText->SetActive(!locked);
    // A locked stage keeps its last colour, since its name is hidden.
    if (state == StageState::Stagepassed) NameText->SetColor(NorMalTextColor);
    if (state == StageState::InThisStage) NameText->SetColor(HighLightTextColor);
  }
  if (HighLightImg) HighLightImg->SetActive(state == StageState::InThisStage);
  if (NormalLightImg) NormalLightImg->SetActive(state != StageState::InThisStage);
  if (ProgressBar) ProgressBar->SetActive(!locked);
}

void WorldTrendStatge::OnButtonClicked() {
  if (_state == StageState::StageLocked) return;
  if (OnClickAction) OnClickAction(_index);
}

// Unlike OnButtonClicked, this reports the index of a locked stage too.
void WorldTrendStatge::OnNormalButtonClicked() {
  if (OnClickAction) OnClickAction(_index);
}

void StageDescriptionView::Show(std::string_view text) {
  if (Text) Text->SetText(text);
}

// ---- Rank rewards

void WorldTrendRankElement::Show(const List<IntPair>& items) {
  if (!ItemShowMod) return;
  // The template itself stays hidden; its copies become its siblings and are switched on one by
  // one.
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
    // Empty pieces vanish and later groups move up: "5,,7" fills rows 0 and 1. A piece that is no
    // number keeps its place, so "5,x,7" fills rows 0 and 2 and leaves row 1 untouched. Groups
    // beyond the last row are ignored.
    const List<std::string> groups = Split(row->RankRewardList, ',', EmptyPieces::Drop);
    for (int i = 0; i < groups.Count() && i < ElemList.Count(); ++i) {
      const std::optional<int32_t> group = HrefHub::ParseNumber<int32_t>(groups[i]);
      if (group && ElemList[i]) ElemList[i]->Show(UIUtils::ToFixedDropItemsList(*group));
    }
  }
  // Read again only the player's place is asked for again; the rewards are the table's.
  AsksOnOpening({this, &WorldTrendRankWindow::ShowIndex});
  // The rewards are set by now, so they show even if this request fails.
  ShowIndex();
}

Task<> WorldTrendRankWindow::ShowIndex() {
  const auto reply = co_await SendWithAwaiter<SC_GetMyRank>(this, CS_GetMyRank{});
  // Without a result the player gets a tip, and the place shown before stays.
  if (!reply.Result) {
    UIUtils::SimpleTips(ToLanguage(kNoAnswer));
    co_return;
  }
  if (!PlayerIndex) co_return;
  // Index 0 means no rank; 3 gives "3" followed by the suffix text.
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
  // Tested again because the reference may have gone during the wait.
  if (VertLayout) VertLayout->SetActive(true);
}

}  // namespace game
