/*
 * Shows the guild's sciences by stage and lets members donate to one or start its research.
 * DynamicCall starts Load, which fetches the list and then lets ShowData pick the last open stage;
 * the toggle's callback passes that stage's rows to the list view. Each list item works out its
 * own state from the guild's record and the config rows, and counts down a running research.
 * Donations and research go to the guild manager after a confirmation box. The manager's
 * OnScienceChange event then brings UpdateData back to redraw the stage on show.
 */
#include "guild/science/GangScienceWindow.h"

#include <algorithm>

#include "city/hud/MainCityWindow.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/guild/Guild.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "guild/join/GangJoinWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

// normalBtn and goldBtn are select groups that show the donation state, while normalDonate and
// goldDonate are the buttons that get the clicks.
COMPONENT(GangScienceListItem, BaseListViewItem,
          FIELDS(icon, name, lv, curDec, nextDec, con, time, nextObj, select, normalBtn, goldBtn, normalDonate,
                 goldDonate, researchBtn));
COMPONENT(GangScienceListView, GuildListView);
COMPONENT(GangScienceWindow, WindowBase, FIELDS(donateCount, closeBtn, toggleGroup, view, toggles, lockObjs));

namespace {

constexpr TextId kNoEffectYet{1835};
constexpr TextId kDonateAsk{11484};
constexpr TextId kGoldDonateAsk{11486};
constexpr TextId kDonateConfirm{5744};
constexpr TextId kResearchAsk{11487};
constexpr TextId kResearchConfirm{11488};
constexpr TextId kNoResearchRight{11489};
constexpr TextId kStageLocked{10760};
constexpr int32_t kNormalDonation = 1, kGoldDonation = 2;

// Milliseconds on the server's clock, so that they can be set against a science's EndTime.
int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

// Gives empty text when either the level row or the effect it points to is missing.
std::string EffectText(const Maybe<const GangScienceLvDefine>& level) {
  if (!level) return {};
  const Maybe<const AdditiveDefine> additive = ToAdditiveDefine(level->AdditiveId);
  return additive ? ToLanguage(additive->DescId) : std::string();
}

std::string ItemName(int32_t id) {
  const Maybe<const ItemDefine> item = ToItemDefine(id);
  return item ? ToLanguage(item->NameId) : std::string();
}

// A missing list or one that is too short gives a default pair, so the question in AskDonate can
// still be built. Only the upper bound is tested: the index must not be negative.
IntPair PairAt(const Ptr<List<IntPair>>& pairs, int index) {
  return pairs && index < pairs->Count() ? (*pairs)[index] : IntPair{};
}

int Seconds(int64_t milliseconds) {
  // Rounds down and never goes below zero: 1999 ms gives 1, while 999 ms and any time already past
  // give 0. The clamp comes before the cast, so a very distant end cannot overflow int.
  return static_cast<int>(std::clamp<int64_t>(milliseconds / 1000, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// ---- A science

int64_t GangScienceListItem::Remaining(int64_t endTime, int64_t now) { return endTime - now; }

// Handlers are tied to the item's lifetime, not to ShowData, so showing another row in the same
// item does not add them twice.
void GangScienceListItem::OnCreate() {
  BaseListViewItem::OnCreate();
  normalDonate->onClick.Add(this, &GangScienceListItem::NormalDonateBtn);
  goldDonate->onClick.Add(this, &GangScienceListItem::GoldDonateBtn);
  researchBtn->onClick.Add(this, &GangScienceListItem::WaitingResearch);
}

void GangScienceListItem::OnDestroy() {
  for (const Ref<Button>& button : {normalDonate, goldDonate, researchBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
  BaseListViewItem::OnDestroy();
}

void GangScienceListItem::ShowData(Maybe<const GangScienceDefine> row, int index) {
  scienceDef = row;
  // InitData dereferences the row, so a missing one must stop here.
  if (!scienceDef) return node->SetActive(false);
  node->SetName(Format("science{0}", index));
  InitData();
}

// Works out the whole item again from the guild's record. The cases are tested in order: no next
// level, a research still running, too few points, and last, ready for research. Each earlier case
// returns, so the order decides which one wins.
void GangScienceListItem::InitData() {
  const GangScienceDefine& row = *scienceDef;
  const auto held = Guild().gangScienceList.Find(row.Id);
  // A science the guild has no record of is drawn as level 0 with 0 points.
  scienceData = held ? *held : nullptr;
  if (!held) Log::Warning("The guild has no record of science {}", row.Id);
  const int32_t level = scienceData ? scienceData->Lv : 0;
  curLv = level >= 1 ? ToGangScienceLvDefine(row.Id, level) : nullptr;
  // The top level is recognised by the lack of a config row for the next one. MaxLevel is only
  // printed: at level 3 with no row for level 4 the item shows as complete, whatever MaxLevel
  // says.
  nextLv = ToGangScienceLvDefine(row.Id, level + 1);
  // Cleared before any of the early returns, so a count-down left from the item's former row
  // cannot go on.
  updateTime = false;
  if (const Ref<Sprite> sprite = UIUtils::GetIconByString(row.Icon)) icon->SetSprite(sprite);
  name->SetText(ToLanguage(row.NameId));
  lv->SetText(Format("{0}/{1}", level, row.MaxLevel));
  curDec->SetText(level >= 1 ? EffectText(curLv) : ToLanguage(kNoEffectYet));
  const int32_t points = scienceData ? scienceData->CurrJifen : 0;
  if (!nextLv) {
    nextObj->SetActive(false);
    select->Show(kTopLevel);
    return;
  }
  nextObj->SetActive(true);
  nextDec->SetText(EffectText(nextLv));
  // Points are capped for display: 130 points towards 100 read "100/100".
  con->SetText(Format("{0}/{1}", std::min(points, nextLv->NeedJifen), nextLv->NeedJifen));
  // An EndTime of 0 means that no research is running. One that has already passed falls through
  // to the points check below.
  if (scienceData && scienceData->EndTime != 0) {
    const int64_t left = Remaining(scienceData->EndTime, ServerNow());
    if (left > 0) {
      select->Show(kResearching);
      updateTime = true;
      // Restarts the interval, since the text has just been written and the next update is due a
      // full interval later.
      currentInterval = 0;
      time->SetText(UIUtils::ToTimespanFormatStrInShort(Seconds(left), false));
      return;
    }
  }
  if (points < nextLv->NeedJifen) {
    select->Show(kDonate);
    // Both donation buttons share one allowance, so they are always shown in the same state.
    const int state = Guild().scienceDonateCur < Guild().scienceDonateMax ? kUsable : kUsedUp;
    normalBtn->Show(state);
    goldBtn->Show(state);
    return;
  }
  select->Show(kResearch);
}

void GangScienceListItem::OnUpdate() {
  // Runs every frame but does nothing unless InitData found a running research.
  if (!updateTime || !scienceData) return;
  currentInterval += engine::Time::Delta();
  if (currentInterval < interval) return;
  // The interval only paces the text. The time left is worked out afresh from EndTime and the
  // server clock, so frame rounding does not add up.
  currentInterval = 0;
  const int seconds = Seconds(Remaining(scienceData->EndTime, ServerNow()));
  time->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, false));
  // Seconds are rounded down, so this is reached when less than 1000 ms are left.
  if (seconds == 0) {
    // Switched off before the call, so the manager is told once per count-down and not on every
    // later interval.
    updateTime = false;
    Guild().SetScienceData(scienceDef->Id);
  }
}

void GangScienceListItem::NormalDonateBtn() { AskDonate(kNormalDonation); }
void GangScienceListItem::GoldDonateBtn() { AskDonate(kGoldDonation); }

// Asks for confirmation with the price and two awards of the chosen donation, and donates only
// from the confirm callback.
Task<> GangScienceListItem::AskDonate(int32_t type) {
  if (!scienceDef) co_return;
  const bool gold = type == kGoldDonation;
  const Ptr<List<IntPair>> cost =
      ParseExcelStringTool::GetIntVec2(gold ? scienceDef->Donate2 : scienceDef->Donate, ',', ':');
  const Ptr<List<IntPair>> awards =
      ParseExcelStringTool::GetIntVec2(gold ? scienceDef->Award2 : scienceDef->Award, ',', ':');
  // In each pair x is the item id and y the amount. One price and two awards are shown; missing
  // ones become default pairs.
  const IntPair price = PairAt(cost, 0), first = PairAt(awards, 0), second = PairAt(awards, 1);
  // The argument order is fixed by the texts' placeholders: {0} and {1} are the price's amount and
  // item name, while the awards in {2} to {5} give the name before the amount.
  const std::string ask = Format(ToLanguage(gold ? kGoldDonateAsk : kDonateAsk), price.y, ItemName(price.x),
                                 ItemName(first.x), first.y, ItemName(second.x), second.y);
  // Copied so that the callback does not depend on the item, which may show another science by the
  // time the player confirms.
  const int32_t id = scienceDef->Id;
  const Ref<MsgWindow> box = co_await UIUtils::MsgWindowAsk(ask, {this, [id, type] { Guild().Donate(id, type); }}, {});
  if (box) box->SetConfirmButtonLabel(ToLanguage(kDonateConfirm));
}

void GangScienceListItem::WaitingResearch() { AskResearch(); }

Task<> GangScienceListItem::AskResearch() {
  if (!scienceDef) co_return;
  const Ptr<SC_GangMain> main = Guild().mainData;
  const Maybe<const GangDutyDefine> duty = main ? ToGangDutyDefine(main->Duty) : nullptr;
  // Only a duty whose UpLevel is 1 may start research. Without the guild's main data there is no
  // duty row, and the answer is the same refusal.
  if (!duty || duty->UpLevel != 1) {
    UIUtils::SimpleTips(ToLanguage(kNoResearchRight));
    co_return;
  }
  const int32_t id = scienceDef->Id;
  const Ref<MsgWindow> box = co_await UIUtils::MsgWindowAsk(
      Format(ToLanguage(kResearchAsk), ToLanguage(scienceDef->NameId)), {this, [id] { Guild().Learn(id); }}, {});
  if (box) box->SetConfirmButtonLabel(ToLanguage(kResearchConfirm));
}

// ---- The list

void GangScienceListView::ShowData(List<Maybe<const GangScienceDefine>> rows) {
  // The rows are moved into the field first because the binding is given that list, and the
  // parameter ends with this call.
  datas = std::move(rows);
  list->BindRecords<GangScienceListItem>(this, datas);
  list->RefreshAllItems();
}

// ---- The window

void GangScienceWindow::DoEnable() {
  WindowBase::DoEnable();
  Guild().OnBeKick.Add(this, &GangScienceWindow::OnBeKicked);
  closeBtn->onClick.Add(this, &GangScienceWindow::CloseBtn);
  toggleGroup->OnSelect = {this, [this](std::string value) { OnSelect(std::move(value)); }};
  Guild().OnScienceChange.Add(this, &GangScienceWindow::UpdateData);
  // The covers lie over locked stages; a tap on one explains the lock instead of selecting the
  // stage.
  for (const Ref<Node>& cover : lockObjs) {
    if (const auto button = cover ? cover->GetInChildren<Button>() : nullptr) {
      button->onClick.Add(this, &GangScienceWindow::LockTip);
    }
  }
}

void GangScienceWindow::DoDisable() {
  WindowBase::DoDisable();
  // Reaches the manager through checked pointers and not through Guild(), so closing still works
  // when the document or its manager is already gone.
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) {
    document->GangManager->OnBeKick.Remove(this, &GangScienceWindow::OnBeKicked);
    document->GangManager->OnScienceChange.Remove(this, &GangScienceWindow::UpdateData);
  }
  closeBtn->onClick.RemoveAll(this);
  toggleGroup->OnSelect = {};
  for (const Ref<Node>& cover : lockObjs) {
    if (const auto button = cover ? cover->GetInChildren<Button>() : nullptr) button->onClick.Clear();
  }
}

// Opens the furthest stage that is not locked. With stages 1 to 3 and stage 3 locked, the
// positions run 0, 1, 2 and last ends at 1, which is stage 2. If every stage is locked it stays 0.
// This relies on scienceDefs giving the stages in the order of the toggles.
void GangScienceWindow::ShowData() {
  InitBtns();
  int position = 0, last = 0;
  for (const auto& [stage, rows] : Guild().scienceDefs) {
    if (!Guild().IsLock(stage)) last = position;
    ++position;
  }
  toggleGroup->Select(last);
}

void GangScienceWindow::UpdateData() {
  InitBtns();
  // Selecting the remembered page again is what refills the list, through OnSelect, so the player
  // stays on the same stage.
  toggleGroup->Select(selectIndex);
}

void GangScienceWindow::OnSelect(std::string value) {
  const int32_t stage = TryParseInt(value).value_or(0);
  // Returns before selectIndex changes, so a later UpdateData goes back to the last open stage and
  // not to the locked one.
  if (Guild().IsLock(stage)) return;
  // Stages count from 1 and toggle positions from 0: stage 2 is position 1.
  selectIndex = stage - 1;
  List<Maybe<const GangScienceDefine>> rows;
  if (const auto sciences = Guild().scienceDefs.Find(stage)) {
    for (const auto& [id, row] : *sciences) rows.push_back(row);
  }
  view->ShowData(std::move(rows));
}

void GangScienceWindow::InitBtns() {
  // The covers start at the second stage, so lockObjs[0] belongs to stage 2, while toggles[0]
  // below belongs to stage 1.
  for (int i = 0; i < lockObjs.Count(); ++i) lockObjs[i]->SetActive(Guild().IsLock(i + 2));
  for (int i = 0; i < toggles.Count(); ++i) toggles[i]->node->SetActive(Guild().scienceDefs.contains(i + 1));
  // Shows the donations left, not those made, and stops at 0 if the count has passed the maximum.
  const int32_t left = std::max(0, Guild().scienceDonateMax - Guild().scienceDonateCur);
  donateCount->SetText(Format("{0}/{1}", left, Guild().scienceDonateMax));
}

void GangScienceWindow::LockTip() { UIUtils::SimpleTips(ToLanguage(kStageLocked)); }

void GangScienceWindow::CloseBtn() { FinishWindow(); }

void GangScienceWindow::OnBeKicked() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

void GangScienceWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  Load();
}

// Without a guild the join window opens, loaded as it is from every other way in; without the list, nothing does.
Task<> GangScienceWindow::Load() {
  const Ptr<PlayerData> player = OwnPlayerData();
  // A guild id below 1 means the player is in no guild.
  if (!player || player->GangId < 1) {
    FinishWindow();
    if (!co_await Guild().GetGangLists(0)) co_return;
    if (const auto join = UIManager::Instance().OpenWindowReturnWin<GangJoinWindow>(kFullScreen)) join->ShowJoin();
    co_return;
  }
  // ShowData reads the stages and locks from the manager, so it waits for the reply; a failed
  // request closes the window.
  const bool loaded = co_await Guild().GetGangScienceList();
  if (!node) co_return;  // closed meanwhile
  if (loaded) {
    ShowData();
  } else {
    FinishWindow();
  }
}

}  // namespace game
