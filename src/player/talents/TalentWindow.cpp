/*
 * Shows the talent pages and lets levels be learned on the client before the server hears of them.
 * Opening the window clones all talent data into AllDataOrigin; each learn then goes through the
 * manager as if it were a one-talent result, and its id is noted in editList. The window and the
 * detail panel both listen to the manager, so a learn, a server push and a page switch all end in
 * their Refresh. SaveTalent sends editList as one batch and renews the clone, while closing, a
 * reset or a switch puts the clone back as the live data.
 */
#include "player/talents/TalentWindow.h"

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/ItemIds.h"
#include "config/player/Bonuses.h"
#include "config/player/TalentChoice.h"
#include "config/player/Talents.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/io/Preferences.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/player/Player.h"
#include "protocol/player/Talents.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/PlatformEvents.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {
namespace {

using State = TalantManager::TalentActiveState;

// In gold, and charged for a reset as well as for a page switch that is not free, so a change here
// moves both checks and both prompts.
constexpr int kSwitchPrice = 100;
constexpr std::string_view kConditionIcon = "TB0167_IconWujiang";

constexpr TextId kNoPage{13148};
constexpr TextId kPageNeedsLevel{13147};
constexpr TextId kPowerLine{10708};
constexpr TextId kNeedsPlayerLevel{10710};
constexpr TextId kNeedsAll{10712};
constexpr TextId kNeedsAny{10713};
constexpr TextId kAskSave{12792};
constexpr TextId kSaved{10489};
constexpr TextId kSaveFailed{10390};
constexpr TextId kResetNeedsGold{13150};
constexpr TextId kResetDone{13151};
constexpr TextId kResetFailed{13155};
constexpr TextId kNoTalentData{13152};
constexpr TextId kAskSwitch{13153};
constexpr TextId kSwitchFailed{13154};
constexpr TextId kAskDiscard{13168};

// These ids go through Tip, not ToLanguage as the TextId constants above do. Some of their texts
// carry named placeholders such as {coinNum}, which the caller must replace.
constexpr int kTipNoPageYet = 20016, kTipPageNeedsVip = 20017, kTipNotInUse = 20010, kTipNoPoints = 20011,
              kTipConditions = 20012, kTipSwitchNeedsGold = 20013, kTipAskPaidSwitch = 20014, kTipAskReset = 20015;

TalantManager& Talents() { return *GameDocument::Instance()->TalantManager; }

// Gives 0 while no player data is there, so any requirement of level 1 or more reads as unmet.
int PlayerLevel() {
  const Ptr<PlayerData> player = GameDocument::Instance()->PlayerManager->mPlayerData;
  return player ? player->PlayerLevel : 0;
}

std::string Tip(int id) { return UIUtils::GetTipsById(id); }

// A talent can hold several states at once, so callers test for membership rather than compare
// with a single value.
bool Has(const List<State>& states, State state) { return states.Contains(state); }

// The value text of an Additive row: its value divided by its format, in its value format.
std::string AdditiveValue(int additiveId) {
  // An additive id without a row gives an empty text instead of an error.
  const Maybe<const AdditiveDefine> row = ToAdditiveDefine(additiveId);
  if (!row) return {};
  // A Format of 0 means no scaling and must not reach the division. A Value of 250 with a Format
  // of 10 is shown as 25.
  return Format(row->ValueFormat, row->Format != 0 ? row->Value / row->Format : row->Value);
}

}  // namespace

// ---- The tree's pieces

COMPONENT(TalentItem, BlockItemBase);
COMPONENT(TalentLine, BlockLineBase);

// UpdateData reads the flag set here without working it out again, so this has to run first
// whenever the block data or the talent's state changes.
void TalentItem::SetIsActivity() {
  const auto talent = blockData.As<TalentBlockData>();
  isActivity = talent && Has(Talents().GetIsActive(talent->GroupId, talent->Id), State::Active);
}

void TalentItem::UpdateData() {
  const auto talent = blockData.As<TalentBlockData>();
  if (!talent) {
    Log::Error("data talentBlockData is null");
    return;
  }
  const List<State> states = Talents().GetIsActive(talent->GroupId, talent->Id);
  const int level = talent->TalentData->Level;
  const TalentDefine& row = *talent->StaticData->TalentDefine;
  if (data.effectObj) data.effectObj->SetActive(false);
  data.lockImg->node->SetActive(!Has(states, State::Active));
  // An open talent gets the normal look. One that is not open is gray at level 0 and light once it
  // has a level, so talents already invested in stay distinguishable.
  SetItemColor(isActivity ? ColorType::Normal : level == 0 ? ColorType::Gray : ColorType::Light);
  data.iconImg->SetSprite(UIUtils::GetIconByString(row.Icon));
  data.nameLbl->SetText(ToLanguage(row.DesId));
  // The top level is tested first because it outranks the open state: a talent at 5/5 is orange
  // even if it is also active.
  const Color color = Has(states, State::MaxLevel) ? Color{1, 0.5f, 0, 1}
                      : isActivity                 ? ColorUtils::GREEN
                                                   : ColorUtils::RED;
  data.numLbl->SetText(ColorUtils::withColor(Format("{0}/{1}", level, row.MaxLevel), color));
}

// Only the nodes the line leads to decide its colour. The states are asked of the manager rather
// than of the items, so it does not matter whether those have been updated yet. A line lacking
// nodes at either side stays gray.
bool TalentLine::IsGray() const {
  if (fromList.empty() || toList.empty()) return true;
  return std::ranges::none_of(toList, [](const auto& entry) {
    const auto talent = entry.second.template As<TalentBlockData>();
    return talent && Has(Talents().GetIsActive(talent->GroupId, talent->Id), State::Active);
  });
}

// ---- The detail panel

COMPONENT(TalentTopButton, Component, FIELDS(Button, HighLightImg, LockImg, InUseImage, Name));
COMPONENT(TalentShowCondition, Component, FIELDS(Icon, Name, OkTag, NotOkTag, NotOkButton));
COMPONENT(TalentShow, Component,
          FIELDS(Icon, Name, Level, Line1Name, Line1Num1, Line1Num2, Line2Name, Line2Num1, Line2Num2, Line1Arrow,
                 MaxLevelObj, NotMaxLevelObj, LearnButton, TalentShowConditionMod, win),
          ACTIONS(OnLearnThis, Onclose));

void TalentShow::OnEnable() { Talents().ListenersFacecade.AddListener(this); }

// Unlike OnEnable, this allows for the document or its manager being gone already, as can happen
// on shutdown. Dropping the listener also matters because Refresh leads to Show, which activates
// the panel again.
void TalentShow::OnDisable() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->TalantManager) {
    document->TalantManager->ListenersFacecade.RomoveListener(this);
  }
}

// Ids of 0 mean that no talent was picked yet; a push can arrive in that state and has nothing to
// redraw.
void TalentShow::Refresh() {
  if (_inShowGroupId == 0 || _inShowTalent == 0) return Log::Info("未给定ID");
  Show(_inShowGroupId, _inShowTalent);
}

void TalentShow::Onclose() { node->SetActive(false); }

// Clones the template row next to it. Show keeps the template itself inactive, so the copy has to
// be activated here. The row is returned so that the caller can hide or wire its button.
Ref<TalentShowCondition> TalentShow::AddCondition(std::string_view icon, std::string_view text, bool met) {
  const Ref<Node> copy = TalentShowConditionMod->node->Instantiate(TalentShowConditionMod->node->Parent());
  copy->SetLocalScale(TalentShowConditionMod->node->LocalScale());
  copy->SetActive(true);
  const Ref<TalentShowCondition> row = copy->Get<TalentShowCondition>();
  row->Icon->SetSprite(UIUtils::GetIconByString(icon));
  row->Name->SetText(text);
  row->OkTag->SetActive(met);
  row->NotOkTag->SetActive(!met);
  // Remembered so that the next Show can destroy it; a row left out of this list would pile up in
  // the panel.
  _conditions.push_back(row);
  return row;
}

// Fills the panel for one talent, from its current level to what the next one needs. It runs again
// on every manager notification, so it has to rebuild everything it shows rather than add to it.
void TalentShow::Show(int groupId, int talentId) {
  // Cleared before anything can return early, so OnLearnThis refuses a talent at its top level or
  // one whose table rows are absent.
  _allConditionOk = false;
  _inShowGroupId = groupId;
  _inShowTalent = talentId;
  node->SetActive(true);
  TalentShowConditionMod->node->SetActive(false);
  TalantManager& manager = Talents();
  const Ptr<TalentData> d = manager.GetTalentDataById(groupId, talentId);
  const Ptr<TalentStaticData> s = manager.TalentStaticData.Get(talentId);
  if (!s) return Log::Error("Talent {} has no row in the Talent table.", talentId);
  const TalentDefine& row = *s->TalentDefine;
  // The row of the level held now; it may be absent, and the first text block below is then
  // skipped.
  const Ptr<const TalentLevelDefine> r = s->TalentLevelDefines.Get(d->Level);
  // Type 0 takes its name, value and power from the Additive table. Other types take an explaining
  // text and the power straight from the level row and have no numbers on the first line.
  const int t = row.Type;
  Icon->SetSprite(UIUtils::GetIconByString(row.Icon));
  Name->SetText(ToLanguage(row.DesId));
  Level->SetText(Format("{0}/{1}", d->Level, row.MaxLevel));
  Line2Name->SetText(ToLanguage(kPowerLine));
  if (r && t != 0) {
    Line1Name->SetText(ToLanguage(r->ExplainId));
    Line2Num1->SetText(d->Level == 0 ? std::string("0") : ToText(r->Power));
  } else if (r && d->Level > 0) {
    const Maybe<const AdditiveDefine> a = ToAdditiveDefine(r->Additiveid);
    Line1Name->SetText(a ? ToLanguage(a->DescId) : std::string());
    Line1Num1->SetText(AdditiveValue(r->Additiveid));
    Line2Num1->SetText(a ? ToText(a->Power) : std::string("0"));
  } else if (r) {
    // At level 0 there is no bonus yet to name, so the name is borrowed from level 1 and both
    // current numbers read 0.
    const Ptr<const TalentLevelDefine> first = s->TalentLevelDefines.Get(1);
    const Maybe<const AdditiveDefine> a = first ? ToAdditiveDefine(first->Additiveid) : Maybe<const AdditiveDefine>();
    Line1Name->SetText(a ? ToLanguage(a->DescId) : std::string());
    Line1Num1->SetText("0");
    Line2Num1->SetText("0");
  }
  // The second column and its arrow compare with the next level, so the second numbers appear only
  // below the top level, and those of the first line only for type 0.
  const bool below = d->Level < row.MaxLevel;
  MaxLevelObj->SetActive(!below);
  NotMaxLevelObj->SetActive(below);
  Line1Num2->node->SetActive(below && t == 0);
  Line2Num2->node->SetActive(below);
  Line1Num1->node->SetActive(t == 0);
  Line1Arrow->SetActive(t == 0);
  // At the top there is no next row to read, so this must return before the lookup below.
  if (!below) {
    LearnButton->node->SetActive(false);
    return;
  }
  // The requirements and the new values both come from the next level's row: a talent at 3 of 5
  // reads row 4.
  const Ptr<const TalentLevelDefine> n = s->TalentLevelDefines.Get(d->Level + 1);
  if (!n) return Log::Error("Talent {} has no row for level {} in the TalentLevel table.", talentId, d->Level + 1);
  if (t != 0) {
    Line2Num2->SetText(ToText(n->Power));
  } else {
    Line1Num2->SetText(AdditiveValue(n->Additiveid));
    const Maybe<const AdditiveDefine> a = ToAdditiveDefine(n->Additiveid);
    Line2Num2->SetText(a ? ToText(a->Power) : std::string("0"));
  }

  for (const Ref<TalentShowCondition>& condition : _conditions) {
    if (condition) condition->node->Destroy();
  }
  _conditions.clear();
  const bool levelMet = PlayerLevel() >= n->Playerlevel;
  // The player's level is not a talent one could jump to, so this row goes without the button.
  AddCondition(kConditionIcon, FormatText(kNeedsPlayerLevel, n->Playerlevel, PlayerLevel()), levelMet)
      ->NotOkButton->node->SetActive(false);

  // One row per prerequisite; its button shows that talent here.
  const auto prerequisite = [&](const std::string& entry, TextId text) {
    // An entry holds a talent id and the level it must have reached. One that cannot be split adds
    // no row.
    const auto pair = TalantManager::GetSpitedTuple(entry);
    if (!pair) return false;
    const auto [id, lv] = *pair;
    const Ptr<TalentData> p = manager.GetTalentDataById(groupId, id);
    const Ptr<TalentStaticData> other = manager.TalentStaticData.Get(id);
    const std::string name = other ? ToLanguage(other->TalentDefine->DesId) : std::string();
    const bool met = p->Level >= lv;
    const Ref<TalentShowCondition> condition = AddCondition(
        other ? std::string_view(other->TalentDefine->Icon) : std::string_view(), FormatText(text, name, lv), met);
    // The ids are copied into the handler, since it runs long after this call and its locals have
    // ended. Show then replaces the panel's talent by the prerequisite on the same page.
    condition->NotOkButton->onClick.Add(this, [this, groupId, id = id] { Show(groupId, id); });
    return met;
  };
  if (n->PreType == 1) {
    for (const std::string& entry : n->PreTalent) prerequisite(entry, kNeedsAll);
  } else if (n->PreType == 2) {
    bool any = false;
    int count = 0;
    for (const std::string& entry : n->PreTalent) {
      // The call stands before the || on purpose: the other way round, the first met entry would
      // stop the remaining rows from being made.
      any = prerequisite(entry, kNeedsAny) || any;
      ++count;
    }
    if (any) {
      // One met is enough: the any-of rows go.
      for (int i = 0; i < count && !_conditions.empty(); ++i) {
        _conditions.back()->node->Destroy();
        _conditions.pop_back();
      }
    }
  }
  // The verdict comes from the shared rule, not from the rows above, which are only its display.
  // It is also what OnLearnThis checks again on the tap.
  _allConditionOk = talent_choice::Learnable(*n, PlayerLevel(),
                                             [&](int id) { return manager.GetTalentDataById(groupId, id)->Level; });
  LearnButton->node->SetActive(_allConditionOk);
}

// Pages not in use can be looked at but not learned on. Saving relies on this: it sends the whole
// editList under the single id of the page in use. The first failing check decides which tip
// appears.
void TalentShow::OnLearnThis() {
  const Ptr<TalentGropDynamicData> page = Talents().GeTalentDatasByGroupId(_inShowGroupId);
  if (!page || page->InUse != 1) return UIUtils::SimpleTips(Tip(kTipNotInUse));
  if (page->Point < 1) return UIUtils::SimpleTips(Tip(kTipNoPoints));
  if (!_allConditionOk) return UIUtils::SimpleTips(Tip(kTipConditions));
  LearnTalent();
}

// Builds the message the server would send for one more level and hands it to the manager, so that
// a local learn takes the usual update path. At level 2 with 5 points left it reports level 3 and
// 4 points. The checks are made by OnLearnThis, not here.
void TalentShow::LearnTalent() {
  const Ptr<TalentGropDynamicData> page = Talents().GeTalentDatasByGroupId(_inShowGroupId);
  const int level = Talents().GetTalentDataById(_inShowGroupId, _inShowTalent)->Level;
  const auto learned = New<SC_TalentData>(
      SC_TalentData{.TalentData = New<TalentData>(TalentData{.TalentId = _inShowTalent, .Level = level + 1}),
                    .GroupId = _inShowGroupId,
                    .TalentPoint = page->Point - 1});
  // One entry stands for one level, so repeats must be kept.
  win->editList.push_back(_inShowTalent);
  Talents().OnOneInfoGet(learned);
}

// ---- The window

COMPONENT(TalentWindow, WindowBase,
          FIELDS(LeftToggleGroup, BlockManager, TalentShow, PointsText, ToggleButton, TopButtonMod),
          ACTIONS(OnSaveBtnClick, OnResetClicked, OnToggleGroup, OnClose));

TalantManager& TalentWindow::Manager() const { return Talents(); }

// Reports the first opening once per player and device: the mark is kept in the local preferences
// under the player's id, for player 42 as "talent:42". Without player data the id 0 is used.
void TalentWindow::TalentCheck() {
  const Ptr<PlayerData> player = GameDocument::Instance()->PlayerManager->mPlayerData;
  const std::string key = Concat("talent:", player ? player->Id : 0);
  if (Preferences::GetString(key) == "ok") return;
  UIUtils::GameEvent("feature_open");
  Preferences::SetString(key, "ok");
}

void TalentWindow::DoEnable() {
  WindowBase::DoEnable();
  editList.clear();
  // Taken before the player can learn anything, since this clone is what an unsaved session falls
  // back to.
  Manager().AllDataOrigin = Manager().DeepCloneAllData();
  Manager().ListenersFacecade.AddListener(this);
  // The tabs pass their category as a number in text form; anything that does not parse selects
  // category 1.
  LeftToggleGroup->OnSelect = {
      this, [this](std::string value) { SetSelectType(static_cast<TalentType>(TryParseInt(value).value_or(1))); }};
  // DoDisable leaves this handler in place, so it is removed first; otherwise each reopening would
  // add another call per tap.
  BlockManager->OnClick.RemoveAll(this);
  BlockManager->OnClick.Add(this, &TalentWindow::OnTanlentClictd);
  TalentShow->node->SetActive(false);
  // Has to come before the lines below, which depend on the list of open pages that it loads.
  InitTopToggle();
  if (_talentGroups.empty()) return UIUtils::SimpleTips(ToLanguage(kNoPage));
  const int group = GetInUseGroup();
  SelectedGroup = group;
  SelectAGroup(group);
}

void TalentWindow::DoDisable() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->TalantManager) {
    document->TalantManager->ListenersFacecade.RomoveListener(this);
    // Unsaved learns go; what the server said meanwhile is in the saved copy too.
    document->TalantManager->AllData = document->TalantManager->AllDataOrigin;
  }
  WindowBase::DoDisable();
}

void TalentWindow::SetSelectType(TalentType type) {
  _selectType = type;
  Refresh();
}

// Makes a button for each row of the TalentGroup table, locked pages included, so that tapping a
// locked one can tell what it needs. The list of open pages is read only here, that is, once per
// opening of the window.
void TalentWindow::InitTopToggle() {
  _talentGroups = Manager().GetActiveGroups();
  // The window can be opened again and again, so the buttons of the last time have to go before
  // new ones are cloned.
  for (const auto& [id, button] : TopToggleItems) {
    if (button) button->node->Destroy();
  }
  TopToggleItems.clear();
  TopButtonMod->node->SetActive(false);
  for (const auto row : TableLoader::Config().TalentGroup()) {
    const Ref<Node> copy = TopButtonMod->node->Instantiate(TopButtonMod->node->Parent());
    copy->SetLocalScale(TopButtonMod->node->LocalScale());
    copy->SetActive(true);
    const Ref<TalentTopButton> button = copy->Get<TalentTopButton>();
    TopToggleItems[row->Id] = button;
    const bool open = _talentGroups.Contains(row->Id);
    button->LockImg->SetActive(!open);
    button->HighLightImg->SetActive(false);
    button->InUseImage->SetActive(false);
    button->Name->SetText(ToLanguage(row->NameId));
    button->Name->SetColor(_topButtonTexNormal);
    // The row's values are copied because the handler outlives the loop. A locked page that has a
    // VIP requirement names both levels in its tip, any other just the player level.
    button->Button->onClick.Add(this, [this, id = row->Id, level = row->PlayerLevel, vip = row->VipLevel] {
      if (_talentGroups.Contains(id)) return SelectAGroup(id);
      if (vip > 0) {
        return UIUtils::SimpleTips(
            Replace(Replace(Tip(kTipPageNeedsVip), "{rolelevel}", ToText(level)), "{viplevel}", ToText(vip)));
      }
      UIUtils::SimpleTips(FormatText(kPageNeedsLevel, level));
    });
  }
}

// The old button is dimmed before the new one is lit, so choosing the current page again leaves it
// lit. Pages without a button are passed over.
void TalentWindow::SelectAGroup(int groupId) {
  if (const auto it = TopToggleItems.find(SelectedGroup); it != TopToggleItems.end() && it->second) {
    it->second->HighLightImg->SetActive(false);
    it->second->Name->SetColor(_topButtonTexNormal);
  }
  SelectedGroup = groupId;
  if (const auto it = TopToggleItems.find(groupId); it != TopToggleItems.end() && it->second) {
    it->second->HighLightImg->SetActive(true);
    it->second->Name->SetColor(_topButtonTexSelect);
  }
  Refresh();
}

// The common end of taps, tab changes and manager notifications. The checks must stay ahead of the
// drawing, because the code after them uses the selected page's data without testing it for null.
void TalentWindow::Refresh() {
  if (_talentGroups.empty()) return UIUtils::SimpleTips(Tip(kTipNoPageYet));
  if (!_talentGroups.Contains(SelectedGroup)) {
    return Log::Info(Concat("天赋页没有解锁，玩家等级达不到,talentGroup:l", SelectedGroup));
  }
  if (!Manager().IsTalentGroupExist(SelectedGroup)) {
    return Log::Error("无法获取到玩家的天赋页数据,天赋页ID:{0}", SelectedGroup);
  }
  // Switching makes sense only towards a page that is not in use yet.
  ToggleButton->SetActive(Manager().GeTalentDatasByGroupId(SelectedGroup)->InUse != 1);
  RenderTalent();
}

// Refresh starts this without waiting for it. The marks and the points change at once, the tree
// one frame later.
Task<> TalentWindow::RenderTalent() {
  for (const auto& [id, button] : TopToggleItems) {
    const Ptr<TalentGropDynamicData> page = Manager().GeTalentDatasByGroupId(id);
    // Locked pages may have no data, hence the test for a null page.
    if (button) button->InUseImage->SetActive(page && page->InUse == 1);
  }
  PointsText->SetText(ToText(Manager().GeTalentDatasByGroupId(SelectedGroup)->Point));
  // The page and the category are read after this wait, so if either changes during the frame, the
  // tree is built from the newer choice.
  co_await NextFrame(this);
  List<Ptr<BlockDataBase>> records;
  for (const auto& [id, talent] : Manager().TalentStaticData) {
    const TalentDefine& row = *talent->TalentDefine;
    if (row.BigType != static_cast<int>(_selectType)) continue;
    auto record = New<TalentBlockData>();
    record->TalentData = Manager().GetTalentDataById(SelectedGroup, id);
    record->Id = record->TalentData->TalentId;
    // A talent whose position lacks a coordinate is placed at 0 on that axis.
    record->pos = {row.Pos.Count() > 0 ? static_cast<float>(row.Pos[0]) : 0,
                   row.Pos.Count() > 1 ? static_cast<float>(row.Pos[1]) : 0};
    record->condition = BlockPreCondition(row.PreTalent);
    // With a PreType of 1 every listed talent is needed; with any other value one of them is
    // enough.
    record->condition.IsAnd = row.PreType == 1;
    record->GroupId = SelectedGroup;
    record->StaticData = talent;
    records.push_back(record);
  }
  BlockManager->SetData(records);
}

void TalentWindow::OnTanlentClictd(int id) { OpenTalentPointShow(SelectedGroup, id); }

void TalentWindow::OpenTalentPointShow(int groupId, int talentId) { TalentShow->Show(groupId, talentId); }

Task<> TalentWindow::OnSaveBtnClick() { co_await SaveTalent(); }

// The result tells the caller whether to go on, not whether something was saved: it is true with
// nothing to save and also when the player declines, and false only if the request fails.
Task<bool> TalentWindow::SaveTalent() {
  if (editList.empty()) co_return true;
  if (!co_await UIUtils::MsgWindowAskAwait(FormatText(kAskSave, editList.Count()))) co_return true;
  // The list goes out with its repeats, so talent 7 raised twice is sent as 7, 7.
  const auto reply = co_await SendWithAwaiter<SC_OperState>(
      this, CS_LearnMoreTalent{.GroupId = GetInUseGroup(), .TalentId = editList}, true);
  if (reply.IsSuccess() && reply.Result->State == 1) {
    // The learns are now part of the saved state. Without a new clone, closing the window would
    // put the levels from before the save back on screen.
    Manager().AllDataOrigin = Manager().DeepCloneAllData();
    editList.clear();
    UIUtils::SimpleTips(ToLanguage(kSaved));
    co_return true;
  }
  UIUtils::SimpleTips(ToLanguage(kSaveFailed));
  co_return false;
}

void TalentWindow::OnResetClicked() {
  // Same limit as in OnToggleGroup, written differently: 99 gold is refused and 100 is enough.
  if (UIUtils::GetItemNumByConfigId(kGold) <= kSwitchPrice - 1) {
    return UIUtils::SimpleTips(FormatText(kResetNeedsGold, kSwitchPrice));
  }
  UIUtils::MsgWindowAsk(Replace(Tip(kTipAskReset), "{coinNum}", ToText(kSwitchPrice)),
                        {this, [this] { ResetTalent(); }}, {});
}

// After a reset or a switch the learns that were never sent go: the saved copy, which the server's pushes keep, is
// what the pages are.
void TalentWindow::DropUnsentLearns() {
  Manager().AllData = Manager().AllDataOrigin;
  // Cloned once more so that the next learn changes the live data without touching the saved copy.
  Manager().AllDataOrigin = Manager().DeepCloneAllData();
  editList.clear();
  Refresh();
}

// The unsent learns are dropped only when the reset succeeds; after a failure the player keeps
// them and can still save.
Task<> TalentWindow::ResetTalent() {
  Log::Info("重置天赋");
  if (co_await Manager().ResetTanlent(SelectedGroup)) {
    UIUtils::SimpleTips(ToLanguage(kResetDone));
    DropUnsentLearns();
  } else {
    UIUtils::SimpleTips(ToLanguage(kResetFailed));
  }
}

// Asks for the switch, offers to save, and then switches for free or asks again about the price.
// Each refusal on the way ends it with nothing switched.
Task<> TalentWindow::OnToggleGroup() {
  if (!Manager().Info) {
    UIUtils::SimpleTips(ToLanguage(kNoTalentData));
    co_return;
  }
  if (!co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskSwitch))) co_return;
  // A failed save stops the switch, which would otherwise discard the learns. A declined save goes
  // on, and ToggleGroup then drops them.
  if (!co_await SaveTalent()) co_return;
  // With a free switch left, neither the gold nor the price prompt comes into play.
  if (Manager().Info->Free >= 1) {
    co_await ToggleGroup();
    co_return;
  }
  if (UIUtils::GetItemNumByConfigId(kGold) < kSwitchPrice) {
    UIUtils::SimpleTips(Tip(kTipSwitchNeedsGold));
    co_return;
  }
  UIUtils::MsgWindowAsk(Replace(Tip(kTipAskPaidSwitch), "{coinNum}", ToText(kSwitchPrice)),
                        {this, [this] { ToggleGroup(); }}, {});
}

Task<> TalentWindow::ToggleGroup() {
  Log::Info("切换天赋组->{0}", SelectedGroup);
  if (co_await Manager().ToggleGroup(SelectedGroup)) {
    DropUnsentLearns();
  } else {
    UIUtils::SimpleTips(ToLanguage(kSwitchFailed));
  }
}

// Asks only when learns would be lost. Discarding them is left to DoDisable, so it happens however
// the window is closed.
Task<> TalentWindow::OnClose() {
  if (editList.empty()) {
    FinishWindow();
    co_return;
  }
  if (co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskDiscard))) FinishWindow();
}

// Looks in the live data for the page marked as in use. If none is, the first open page stands in,
// and 0 is returned when no page is open.
int TalentWindow::GetInUseGroup() const {
  for (const auto& [id, page] : Manager().AllData) {
    if (page->InUse == 1) return id;
  }
  return _talentGroups.empty() ? 0 : _talentGroups[0];
}

}  // namespace game
