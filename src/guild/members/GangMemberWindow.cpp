/*
 * Drives the guild member window: a sortable member list, a card for one member, a duty change
 * panel and a foldable table of duty rights. A list row passes a click up through the list view
 * and the main view to the window, which requests that member's details and fills the card. The
 * views share the guild manager's member list and main data, and take the player's own rights from
 * the duty row that matches the main data. Requests are coroutines, so the window or a panel may
 * close before the reply comes, and the code after an await has to allow for that. Shared events
 * and button handlers added on creation or enabling are removed again on destruction or disabling.
 */
#include "guild/members/GangMemberWindow.h"

#include <algorithm>
#include <limits>

#include "city/hud/MainCityWindow.h"
#include "common/containers/Sort.h"
#include "common/text/Collation.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/guild/Guild.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "guild/home/GangWindow.h"
#include "guild/members/GangApplyView.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/app/Language.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/Fitters.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"

namespace game {

COMPONENT(GangMemberListItem, BaseListViewItem,
          FIELDS(name, contribute, battle, power, lastLogin, dutyLevel, duty, headIcon));
COMPONENT(GangMemberListView, GuildListView);
COMPONENT(GangMemberMainView, Component,
          FIELDS(closeBtn, helpBtn, quitBtn, applyBtn, onekeySendBtn, adBtn, toggleBtn, selectLists, nextTime, view));
COMPONENT(GangMemberInfoView, Component,
          FIELDS(closeBtn, sendBtn, kickBtn, dutyBtn, leaderBtn, cordBtn, power, name, level, vip, lastLogin, gangName,
                 buildLv, dutyLv, duty, atribute, killCount, battle, city, coord, headIcon));
COMPONENT(GangDutyItem, Component, FIELDS(dutyLv, duty), OPTIONAL(lockBtn, toggle), ACTIONS(UnlockTips));
// No handler is added to dutyBtn in OnCreate; ChangeDuty is exposed by name through ACTIONS
// instead, as UnlockTips is for a duty item.
COMPONENT(DutyChangeView, Component, FIELDS(closeBtn, dutyBtn, name, item, itemGrid), ACTIONS(ChangeDuty));
COMPONENT(GangDutySelectItem, UIGridItemBase, FIELDS(title, selectCount, bgObj));
COMPONENT(GangDutySelectPanel, Component, FIELDS(titleGrid, dutyGrid, gridFitter, contentFitter));
COMPONENT(GangDutyInfoItem, Component, FIELDS(select, selectBtn, content), OPTIONAL(dutyPanel));
COMPONENT(GangMemberWindow, WindowBase, FIELDS(mainView, dutyChangeView, infoView, dutyInfo),
          ACTIONS(HideDutyInfo, CloseWindow));

namespace {

constexpr TextId kDutyRank{10460};
constexpr TextId kOnlineNow{10582};
constexpr TextId kLeaderCannotQuit{11465};
constexpr TextId kQuitAsk{11467};
constexpr TextId kQuitDone{11468};
constexpr TextId kAdvertAsk{13033};
constexpr TextId kKickAsk{11452};
constexpr TextId kKickDone{11454};
constexpr TextId kNoAppointRight{11457};
constexpr TextId kLeaderAsk{11459};
constexpr TextId kLeaderDone{11460};
constexpr TextId kDutyTitle{11418};
constexpr TextId kDutyNotOpen{11419};
constexpr TextId kDutyAsk{11420};
constexpr TextId kDutyDone{11421};
constexpr TextId kDutyLocked{11447};
// The values stored per column and passed as the sort's `forward`. A stored 0 means that the
// column has not been sorted yet.
constexpr int kAscending = 1, kDescending = 2;
constexpr int kColumns = 6;

int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

// Null without main data. Callers treat a null row as a duty with no rights, so buttons that
// depend on it stay hidden.
Maybe<const GangDutyDefine> OwnDutyRow() {
  const Ptr<SC_GangMain> main = Guild().mainData;
  return main ? ToGangDutyDefine(main->Duty) : nullptr;
}

std::string DutyName(const Maybe<const GangDutyDefine>& row) { return row ? ToLanguage(row->NameId) : std::string(); }

std::string DutyRank(const Maybe<const GangDutyDefine>& row) {
  return row ? Format(ToLanguage(kDutyRank), row->Lv) : std::string();
}

// The views reach their window by lookup and hold no reference to it. Callers test the result,
// since the window can be gone by the time a click or a reply is handled.
Ref<GangMemberWindow> MemberWindow() { return UIManager::Instance().FindWindow<GangMemberWindow>(); }

}  // namespace

// ---- A member

int GangMemberListItem::SecondsSince(int64_t lastTime, int64_t now) {
  // Both times are in milliseconds and the division drops the fraction: 1999 ms gives 1 second.
  const int64_t elapsed = now - lastTime;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int>::max()} + 1;
  // Compared in milliseconds before narrowing. From 2147483648 whole seconds on, the result stays
  // at 2147483647; 2147483647999 ms still divides to exactly that value and fits the cast.
  if (elapsed >= kLimit * 1000) return std::numeric_limits<int>::max();
  return static_cast<int>(elapsed / 1000);
}

void GangMemberListItem::OnCreate() {
  BaseListViewItem::OnCreate();
  if (const auto button = node->Get<Button>()) button->onClick.Add(this, &GangMemberListItem::OnClickBtn);
}

void GangMemberListItem::OnDestroy() {
  if (const auto button = node ? node->Get<Button>() : nullptr) button->onClick.RemoveAll(this);
  BaseListViewItem::OnDestroy();
}

void GangMemberListItem::ShowData(Ptr<GangUnitMsg> data, int index) {
  if (!data) return node->SetActive(false);
  gangData = std::move(data);
  node->SetName(Format("member{0}", index));
  InitData();
}

void GangMemberListItem::InitData() {
  const GangUnitMsg& member = *gangData;
  UIUtils::SetPlayerText(name, member.Name);
  contribute->SetText(Format("{0}", member.WeekHonor));
  battle->SetText(Format("{0}", member.WeekFeats));
  power->SetText(Format("{0}", member.Power));
  dutyLevel->SetText(DutyRank(ToGangDutyDefine(member.Duty)));
  duty->SetSprite(UIUtils::GetSpByGangDuty(member.Duty));
  headIcon->SetSprite(UIUtils::GetIconByString(member.Head));
  SetState();
}

void GangMemberListItem::SetState() {
  const Ptr<PlayerData> player = OwnPlayerData();
  // The player's own row ignores LastTime, as whoever is looking at the list is online.
  if (player && player->Id == gangData->PlayerId) {
    lastLogin->SetText(ToLanguage(kOnlineNow));
  } else {
    lastLogin->SetText(UIUtils::ConvertTimeToShowTime(SecondsSince(gangData->LastTime, ServerNow())));
  }
}

void GangMemberListItem::OnClickBtn() {
  if (OnClick && gangData) OnClick(gangData);
}

// ---- The list

void GangMemberListView::ShowData(List<Ptr<GangUnitMsg>> datas) {
  // Stored before the rows are bound, because the binding callback reads gangDatas by index.
  gangDatas = std::move(datas);
  list->BindRows(gangDatas.Count(),
                 {this, [this](const int& index, Ref<BaseListViewItem> item) { SetItemData(item, index); }});
  // A new or re-sorted list starts again from its initial scroll position and does not keep the
  // old offset.
  list->SetRootPosY(list->MinRootPosY);
  list->RefreshAllItems();
}

void GangMemberListView::SetItemData(Ref<BaseListViewItem> item, int index) {
  const auto row = item.As<GangMemberListItem>();
  if (!row) return;
  // Handed over at each binding, so a row uses the handler that the list has at that moment.
  row->OnClick = OnClick;
  // An index outside the list becomes null data, which makes the row hide itself.
  row->ShowData(index >= 0 && index < gangDatas.Count() ? gangDatas[index] : nullptr, index);
}

// ---- The member list

void GangMemberMainView::OnCreate() {
  toggleBtn->OnSelect = {this, [this](std::string value) { OnSelect(std::move(value)); }};
  // The lambda reads OnClick at the time of the click. The window can therefore set or clear its
  // handler after this view was created, without touching the list.
  view->OnClick = {this, [this](Ptr<GangUnitMsg> member) {
                     if (OnClick) OnClick(std::move(member));
                   }};
  Guild().OnMemberChange.Add(this, &GangMemberMainView::ShowData);
  quitBtn->onClick.Add(this, &GangMemberMainView::QuitGang);
  onekeySendBtn->onClick.Add(this, &GangMemberMainView::OneKeySend);
  adBtn->onClick.Add(this, [this] { AdBtn(); });
  closeBtn->onClick.Add(this, [] {
    if (const auto window = MemberWindow()) window->CloseWindow();
  });
  helpBtn->onClick.Add(this, [] {
    if (const auto window = MemberWindow()) window->ShowDutyInfo();
  });
  applyBtn->onClick.Add(this, [] {
    if (const auto window = MemberWindow()) window->ShowApplyView();
  });
  dataLists.clear();
  // All six columns start at 0, which SetSelect turns into ascending on the first choice.
  directions_.assign(kColumns, 0);
}

void GangMemberMainView::OnDestroy() {
  if (toggleBtn) toggleBtn->OnSelect = {};
  for (const Ref<Button>& button : {closeBtn, helpBtn, quitBtn, applyBtn, onekeySendBtn, adBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
  // The document and its manager are tested here because either may already be gone when the view
  // is torn down.
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) {
    document->GangManager->OnMemberChange.Remove(this, &GangMemberMainView::ShowData);
  }
}

void GangMemberMainView::ShowData() {
  // Also runs on every member change. The rows take the iteration order of memberList; the
  // directions stored per column are left as they are.
  dataLists.clear();
  for (const auto& [id, member] : Guild().memberList) dataLists.push_back(member);
  view->ShowData(dataLists);
  SetBtns();
}

void GangMemberMainView::SetBtns() {
  // Read afresh on each call, so a change of the player's own duty shows at the next refresh. The
  // applications and the advert hang on the same right, Join.
  const Maybe<const GangDutyDefine> row = OwnDutyRow();
  onekeySendBtn->node->SetActive(row && row->Mail == 1);
  applyBtn->node->SetActive(row && row->Join == 1);
  adBtn->node->SetActive(row && row->Join == 1);
}

// Text that is not a number selects column 1, the name.
void GangMemberMainView::OnSelect(std::string indexStr) { SetSelect(TryParseInt(indexStr).value_or(1)); }

void GangMemberMainView::SetSelect(int index) {
  // Positions count from 1, as the toggle values do. An index that matches no position hides every
  // group and sorts nothing.
  for (int position = 1; position <= selectLists.Count(); ++position) {
    const Ref<UISelectGroup>& group = selectLists[position - 1];
    if (position != index) {
      group->node->SetActive(false);
      continue;
    }
    group->node->SetActive(true);
    // The bound keeps the access inside the six stored directions even with more groups in the
    // list: position 8 would use the last slot.
    int& direction = directions_[std::min(position, kColumns) - 1];
    // Choosing column 3 repeatedly gives 0 to 1, 1 to 2, then 2 to 1. Each column remembers its
    // own direction, so coming back to one flips the direction it had last.
    direction = direction == kAscending ? kDescending : kAscending;
    group->Show(direction);
    Sort(index, direction);
    view->ShowData(dataLists);
    SetBtns();
  }
}

std::string_view GangMemberMainView::CultureOf(LanguageType language) {
  switch (language) {
    case LanguageType::Ch: return "zh";
    // Zh stands for the traditional script here, while Ch takes the plain Chinese locale.
    // Languages without a case of their own sort by English rules.
    case LanguageType::Zh: return "zh_Hant";
    case LanguageType::Jp: return "ja";
    case LanguageType::Ko: return "ko";
    default: return "en";
  }
}

// Expects no null entries, since the comparison dereferences both sides.
void GangMemberMainView::SortMembers(List<Ptr<GangUnitMsg>>& members, int index, int forward) {
  const std::string_view culture = CultureOf(LanguageManager::CurLanguageType());
  // Widened to 64 bits so that one comparison serves every numeric column, time stamps included.
  // Column 1 never gets here, as names are compared by collation.
  const auto key = [index](const GangUnitMsg& member) -> int64_t {
    switch (index) {
      case 2: return member.WeekHonor;
      case 3: return member.WeekFeats;
      case 4: return member.Power;
      case 5: return member.LastTime;
      default: return member.Duty;
    }
  };
  // Members with equal keys keep their incoming order in both directions, because descending turns
  // the comparison round and does not reverse the list. With honours A 5, B 9, C 5, ascending
  // gives A, C, B and descending gives B, A, C.
  StableSort(members, [&](const Ptr<GangUnitMsg>& x, const Ptr<GangUnitMsg>& y) {
    const int order = index == 1 ? CollateCompare(x->Name, y->Name, culture)
                                 : (key(*x) < key(*y)   ? -1
                                    : key(*x) > key(*y) ? 1
                                                        : 0);
    // Equal members yield false either way, which a sort's ordering predicate requires; using <=
    // or >= here would break it.
    return forward == 1 ? order < 0 : order > 0;
  });
}

void GangMemberMainView::Sort(int index, int forward) {
  // Rebuilt from memberList so that ties fall back to that order and not to whatever the previous
  // column left behind.
  dataLists.clear();
  for (const auto& [id, member] : Guild().memberList) dataLists.push_back(member);
  SortMembers(dataLists, index, forward);
}

void GangMemberMainView::QuitGang() {
  const Ptr<SC_GangMain> main = Guild().mainData;
  // A leader is turned away before the question is asked, so no request is sent.
  if (main && main->Duty == GangManager::kLeaderDuty) return UIUtils::SimpleTips(ToLanguage(kLeaderCannotQuit));
  UIUtils::MsgWindowAsk(ToLanguage(kQuitAsk), {this, [this] { Quit(); }}, {});
}

Task<> GangMemberMainView::Quit() {
  if (!co_await Guild().GangQuit()) co_return;
  UIUtils::SimpleTips(ToLanguage(kQuitDone));
  // The guild window goes too, since its contents belong to the guild just left. Nothing after the
  // await uses this view's members, so finishing its window here does not matter to the rest of
  // the coroutine.
  UIManager::Instance().FinishWindow<GangMemberWindow>();
  UIManager::Instance().FinishWindow<GangWindow>();
}

std::string GangMemberMainView::MailNames(const List<Ptr<GangUnitMsg>>& members, std::string_view ownName) {
  std::string names;
  for (const auto& member : members) {
    // The player is recognised by name, not by id. Members A, B and C with own name B give "A;C";
    // with nobody left the result is empty.
    if (!member || member->Name == ownName) continue;
    if (!names.empty()) names += ';';
    names += member->Name;
  }
  return names;
}

void GangMemberMainView::OneKeySend() {
  List<Ptr<GangUnitMsg>> members;
  for (const auto& [id, member] : Guild().memberList) members.push_back(member);
  const Ptr<PlayerData> player = OwnPlayerData();
  UIUtils::ShowSendMail(MailNames(members, player ? std::string_view(player->Name) : std::string_view()));
}

Task<> GangMemberMainView::AdBtn() {
  // The cost has the form "id:count". "12:50" gives item 12 and the text "50"; without a colon the
  // whole text is read as the id and the count stays empty.
  const std::string& cost = TableLoader::GlobalConfig().GangAdCost;
  const size_t colon = cost.find(':');
  const int itemId = TryParseInt(std::string_view(cost).substr(0, colon)).value_or(0);
  const std::string count = colon == std::string::npos ? std::string() : cost.substr(colon + 1);
  const Maybe<const ItemDefine> item = ToItemDefine(itemId);
  const std::string itemName = item ? ColorUtils::withColor(ToLanguage(item->NameId), item->Grade) : std::string();
  const std::string question =
      Format(ToLanguage(kAdvertAsk), ColorUtils::withColor(count, Color{0, 1, 0, 1}), itemName);
  // The guild name is taken before the question, so the coroutine needs nothing from this view
  // once it resumes.
  const Ptr<PlayerData> player = OwnPlayerData();
  const std::string guildName = player ? player->GangName : std::string();
  if (!co_await UIUtils::MsgWindowAskAwait(question)) co_return;
  const Ptr<SC_GangActiveInfo> active = Guild().activeInfo;
  co_await UIUtils::SendToChat(UIUtils::JoinGangHref(active ? active->GangId : 0, guildName));
}

void GangMemberMainView::OnUpdate() {
  // The refresh time is a server-clock stamp in milliseconds. Once it has passed, the label keeps
  // its last text.
  const int64_t remaining = Guild().memberRefreshTime - ServerNow();
  if (remaining < 1) return;
  const double now = engine::Time::RealNow();
  // Real time limits the label to one update a second, however often frames come. 65900 ms
  // remaining is shown as 65 seconds.
  if (now - currentTime < 1.0) return;
  currentTime = now;
  nextTime->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(remaining / 1000), false));
}

// ---- A member's card

void GangMemberInfoView::OnCreate() {
  dutyBtn->onClick.Add(this, &GangMemberInfoView::ChangeDuty);
  cordBtn->onClick.Add(this, &GangMemberInfoView::ToWorld);
  sendBtn->onClick.Add(this, &GangMemberInfoView::SendMail);
  kickBtn->onClick.Add(this, &GangMemberInfoView::KickMember);
  leaderBtn->onClick.Add(this, &GangMemberInfoView::ChangeLeader);
  closeBtn->onClick.Add(this, &GangMemberInfoView::Hide);
}

void GangMemberInfoView::OnDestroy() {
  for (const Ref<Button>& button : {closeBtn, sendBtn, kickBtn, dutyBtn, leaderBtn, cordBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
}

void GangMemberInfoView::ShowData(Ptr<SC_GangUnitInfo> data) {
  gangData = std::move(data);
  // InitData and the two setters below it dereference Usal without a test, so this check has to
  // come before them.
  if (!gangData || !gangData->Usal) return;
  // Both duties are looked up for each card shown, so that the buttons follow the player's present
  // rights.
  selfDuty = OwnDutyRow();
  tarDuty = ToGangDutyDefine(gangData->Usal->Duty);
  InitData();
}

void GangMemberInfoView::InitData() {
  const SC_GangUnitInfo& info = *gangData;
  const GangUnitMsg& member = *info.Usal;
  headIcon->SetSprite(UIUtils::GetIconByString(info.HeadIcon));
  power->SetText(Format("{0}", member.Power));
  vip->SetText(Format("{0}", info.VIP));
  level->SetText(Format("{0}", info.Level));
  UIUtils::SetPlayerText(name, member.Name);
  const Ptr<SC_GangMain> main = Guild().mainData;
  UIUtils::SetPlayerText(gangName, main && main->Gang ? std::string_view(main->Gang->Name) : std::string_view());
  buildLv->SetText(Format("{0}", info.HallLv));
  dutyLv->SetText(DutyRank(tarDuty));
  duty->SetText(DutyName(tarDuty));
  atribute->SetText(Format("{0}", info.CurrHonor));
  battle->SetText(Format("{0}", info.CurrFeats));
  killCount->SetText(Format("{0}", info.Kill));
  city->SetText(Format("{0}", info.OccupyCity));
  coord->SetText(Format("({0},{1})", info.X, info.Y));
  SetBtns();
  SetState();
}

void GangMemberInfoView::SetBtns() {
  // A smaller Lv is the higher rank: level 2 may act on level 3, but not on another level 2. If
  // either row is missing, the result is false, which also guards the selfDuty accesses in the
  // next lines.
  const bool higher = selfDuty && tarDuty && selfDuty->Lv < tarDuty->Lv;
  dutyBtn->node->SetActive(higher && selfDuty->Appoint == 1);
  kickBtn->node->SetActive(higher && selfDuty->GetOut == 1);
  // Handing over leadership rests on LevelWork alone and not on the rank comparison: the player's
  // duty must have it and the member's must not.
  leaderBtn->node->SetActive(selfDuty && tarDuty && selfDuty->LevelWork == 1 && tarDuty->LevelWork != 1);
  const Ptr<PlayerData> player = OwnPlayerData();
  // Hidden on the player's own card. Without player data the button stays, as the two ids cannot
  // be compared.
  sendBtn->node->SetActive(!player || gangData->Usal->PlayerId != player->Id);
}

void GangMemberInfoView::SetState() {
  lastLogin->SetText(
      UIUtils::ConvertTimeToShowTime(GangMemberListItem::SecondsSince(gangData->Usal->LastTime, ServerNow())));
}

void GangMemberInfoView::SendMail() {
  if (gangData && gangData->Usal) UIUtils::ShowSendMail(gangData->Usal->Name);
}

void GangMemberInfoView::KickMember() {
  if (!gangData || !gangData->Usal) return;
  UIUtils::MsgWindowAsk(Format(ToLanguage(kKickAsk), UIUtils::PlayerTextInRich(gangData->Usal->Name)),
                        {this, [this] { Kick(); }}, {});
}

Task<> GangMemberInfoView::Kick() {
  // A local reference keeps the member who was asked about, so the message still names the right
  // one if another card replaces gangData during the request.
  const Ptr<GangUnitMsg> member = gangData ? gangData->Usal : nullptr;
  if (!member || !co_await Guild().GangMemberKick(member->PlayerId)) co_return;
  UIUtils::SimpleTips(Format(ToLanguage(kKickDone), UIUtils::PlayerTextInRich(member->Name)));
  // Looked up after the await, because the window may have closed in the meantime.
  if (const auto window = MemberWindow()) window->BackToMemberList();
}

void GangMemberInfoView::ChangeDuty() {
  if (!gangData || !gangData->Usal) return;
  // The right is tested again at the click, apart from the button's visibility; without it the
  // player gets a message naming their own duty.
  if (selfDuty && selfDuty->Appoint == 1) {
    if (const auto window = MemberWindow()) {
      window->SetDuty(gangData->Usal->PlayerId, gangData->Usal->Name, gangData->Usal->Duty);
    }
    return;
  }
  UIUtils::SimpleTips(Format(ToLanguage(kNoAppointRight), DutyName(selfDuty)));
}

void GangMemberInfoView::ChangeLeader() {
  if (!gangData || !gangData->Usal) return;
  UIUtils::MsgWindowAsk(Format(ToLanguage(kLeaderAsk), DutyName(ToGangDutyDefine(GangManager::kLeaderDuty)),
                               UIUtils::PlayerTextInRich(gangData->Usal->Name)),
                        {this, [this] { Leader(); }}, {});
}

Task<> GangMemberInfoView::Leader() {
  const Ptr<GangUnitMsg> member = gangData ? gangData->Usal : nullptr;
  // The hand-over confirmed in ChangeLeader is sent through LeaveGang, which takes the new
  // leader's id and name.
  if (!member || !co_await Guild().LeaveGang(member->PlayerId, member->Name)) co_return;
  UIUtils::SimpleTips(Format(ToLanguage(kLeaderDone), UIUtils::PlayerTextInRich(member->Name)));
  if (const auto window = MemberWindow()) window->BackToMemberList();
}

void GangMemberInfoView::ToWorld() {
  if (gangData) WorldMapControl::Instance().EnterWorldMap(gangData->X, gangData->Y, true);
}

void GangMemberInfoView::Hide() { node->SetActive(false); }

// ---- A duty to choose

void GangDutyItem::OnCreate() { Choice(); }

void GangDutyItem::SetChosen(bool on) {
  const auto choice = Choice();
  if (!choice) return;
  // Set silently because OnSelect calls this for every cell; a notifying change would call back
  // into OnSelect from inside its own loop.
  choice->SetOnWithoutNotify(on);
  // A copy made from the template shows its mark until told otherwise.
  if (const Ref<Graphic> check = choice->Check()) check->node->SetActive(on);
}

Ref<engine::Toggle> GangDutyItem::Choice() {
  // Falls back to a toggle on the item's own node and remembers it. The result can still be null,
  // so callers test it.
  if (!toggle) toggle = node->Get<engine::Toggle>();
  return toggle;
}

void GangDutyItem::ShowData(Maybe<const GangDutyDefine> row, Callback<void(bool)> onChange) {
  ShowData(row);
  if (const auto choice = Choice()) {
    // Grid cells are reused between openings. Without clearing, a cell would also run its earlier
    // handlers, which report the duty it showed then.
    choice->onValueChanged.Clear();
    choice->onValueChanged.Add(std::move(onChange));
  }
  // Comes last because the lock overrides the choice. Guild level 3 locks a duty with OpenLv 5,
  // while level 5 opens it.
  SetLock(row && DutyChangeView::GuildLevel() < row->OpenLv);
}

void GangDutyItem::ShowData(Maybe<const GangDutyDefine> row) {
  dutyDefine = row;
  dutyLv->SetText(DutyRank(row));
  duty->SetText(DutyName(row));
}

void GangDutyItem::SetLock(bool isLock) {
  if (lockBtn) lockBtn->SetActive(isLock);
  if (!Choice()) return;
  // A locked duty loses its choice even if it is the member's present one, and silently, so
  // currentDuty does not change.
  if (isLock) toggle->SetOnWithoutNotify(false);
  toggle->SetInteractable(!isLock);
  // Unlocked, the mark follows the choice.
  if (const Ref<Graphic> check = toggle->Check()) check->node->SetActive(!isLock && toggle->IsOn());
}

void GangDutyItem::UnlockTips() {
  if (dutyDefine) UIUtils::SimpleTips(Format(ToLanguage(kDutyLocked), dutyDefine->OpenLv));
}

// ---- The duty change

int32_t DutyChangeView::GuildLevel() {
  const Ptr<SC_GangMain> main = Guild().mainData;
  return main && main->Gang ? main->Gang->Level : std::numeric_limits<int32_t>::max();
}

void DutyChangeView::OnCreate() { closeBtn->onClick.Add(this, &DutyChangeView::CloseBtn); }

void DutyChangeView::OnDestroy() {
  if (closeBtn) closeBtn->onClick.RemoveAll(this);
}

void DutyChangeView::ShowData(int64_t memberId, std::string memberName, int32_t duty) {
  List<Maybe<const GangDutyDefine>> rows;
  for (const auto& row : TableLoader::Config().GangDuty()) rows.push_back(row);
  itemGrid->SetCount(rows.Count());
  const List<Ref<Node>>& cells = itemGrid->ItemUsed;
  // Choices are set before the second loop, because ShowData ends in SetLock, which draws the mark
  // from the toggle's state. Done the other way round, the lock step would work from the state of
  // the previous opening.
  for (int i = 0; i < cells.Count() && i < rows.Count(); ++i) {
    const auto entry = cells[i]->Get<GangDutyItem>();
    if (entry) entry->SetChosen(rows[i]->Id == duty);
  }
  for (int i = 0; i < cells.Count(); ++i) {
    const auto entry = cells[i]->Get<GangDutyItem>();
    // The grid can hold more cells than there are duties; the surplus ones are hidden.
    if (!entry || i >= rows.Count()) {
      cells[i]->SetActive(false);
      continue;
    }
    cells[i]->SetName(Format("duty{0}", rows[i]->Id));
    // Copied into the callback by value, since `rows` is gone once this method returns. Only
    // switching on is reported; a toggle going off leaves currentDuty alone.
    const int32_t rowId = rows[i]->Id;
    entry->ShowData(rows[i], {this, [this, rowId](bool on) {
                                if (on) OnSelect(rowId);
                              }});
  }
  // Equal values mean that nothing has been chosen yet; ChangeDuty relies on this to close without
  // a request.
  currentDuty = oldDuty = duty;
  current = old = ToGangDutyDefine(duty);
  id = memberId;
  playerName = std::move(memberName);
  name->SetText(Format(ToLanguage(kDutyTitle), UIUtils::PlayerTextInRich(playerName)));
  item->ShowData(old);
}

// One choice at a time: the others turn off.
void DutyChangeView::OnSelect(int32_t duty) {
  currentDuty = duty;
  current = ToGangDutyDefine(duty);
  for (const Ref<Node>& cell : itemGrid->ItemUsed) {
    const auto entry = cell->Get<GangDutyItem>();
    // Cells that never received a duty are passed over, as there is no id to compare.
    if (entry && entry->dutyDefine) entry->SetChosen(entry->dutyDefine->Id == duty);
  }
}

void DutyChangeView::CloseBtn() { node->SetActive(false); }

void DutyChangeView::ChangeDuty() {
  // Keeping the present duty just closes the panel, with no question and no request.
  if (currentDuty == oldDuty) return node->SetActive(false);
  if (!current) return;
  // Checked against the guild's level at this moment, which may differ from the level the locks
  // were drawn with.
  if (GuildLevel() < current->OpenLv) {
    return UIUtils::SimpleTips(Format(ToLanguage(kDutyNotOpen), current->Lv, DutyName(current), current->OpenLv));
  }
  UIUtils::MsgWindowAsk(Format(ToLanguage(kDutyAsk), UIUtils::PlayerTextInRich(playerName), old ? old->Lv : 0,
                               DutyName(old), current->Lv, DutyName(current)),
                        {this, [this] { Duty(); }}, {});
}

Task<> DutyChangeView::Duty() {
  // Copied before the await, because opening the panel for another member overwrites `id`.
  const int64_t member = id;
  if (!co_await Guild().GangSetDuty(member, currentDuty) || !node) co_return;
  UIUtils::SimpleTips(ToLanguage(kDutyDone));
  node->SetActive(false);
  // Requests the member's details again, so that the card shows the new duty and the buttons that
  // follow from it.
  if (const auto window = MemberWindow()) window->BackToMemberInfo(member);
}

// ---- The duty table

void GangDutySelectItem::Show(const GangDutyItemClass& data) {
  title->SetText(data.name);
  selectCount->SetCount(data.count);
  const List<Ref<Node>>& marks = selectCount->ItemUsed;
  // Scaling to zero hides a mark but leaves its node active, so the marks after it keep their
  // columns. Rights 1 and 3 out of 3 give scales 1, 0, 1. Every mark is written, as reused ones
  // still hold their old scale.
  for (int k = 1; k <= marks.Count(); ++k) marks[k - 1]->SetLocalScale(data.dutys.Contains(k) ? 1.0f : 0.0f);
}

void GangDutySelectPanel::Show(List<GangDutyItemClass> dispatch, List<std::string> names) {
  dutyDispatch = std::move(dispatch);
  dutyNames = std::move(names);
  SetTitle();
  SetDutyGrid();
  // Heights are fitted only after both grids are filled, since they depend on the number of cells.
  gridFitter->SetHeight();
  contentFitter->SetHeight();
}

void GangDutySelectPanel::SetTitle() {
  titleGrid->SetCount(dutyNames.Count());
  const List<Ref<Node>>& cells = titleGrid->ItemUsed;
  for (int i = 0; i < cells.Count(); ++i) {
    // Cells beyond the names are blanked so that no title from an earlier fill remains.
    if (const auto label = cells[i]->GetInChildren<Text>()) label->SetText(i < dutyNames.Count() ? dutyNames[i] : "");
  }
}

void GangDutySelectPanel::SetDutyGrid() {
  dutyGrid->SetCount(dutyDispatch.Count());
  const List<Ref<Node>>& cells = dutyGrid->ItemUsed;
  for (int i = 0; i < cells.Count() && i < dutyDispatch.Count(); ++i) {
    const auto row = cells[i]->Get<GangDutySelectItem>();
    if (!row) continue;
    // Every second row, starting with the first, shows the background and gives the table its
    // stripes.
    row->bgObj->SetActive(i % 2 == 0);
    row->Show(dutyDispatch[i]);
  }
}

// Turns flags listed per right into rights listed per duty. Names "7|8" with rights "20:10|21:11"
// give duty 7 the rights 1 and 2, and duty 8 only right 2. The position of a flag is the position
// of the duty in `names`, so the two texts must keep the same order.
std::pair<List<GangDutyItemClass>, List<std::string>> GangDutyInfoItem::Parse(std::string_view names,
                                                                              std::string_view dispatch) {
  const List<std::string> nameIds = Split(names, '|');
  const List<std::string> rights = Split(dispatch, '|');
  List<GangDutyItemClass> rows;
  for (const std::string& nameId : nameIds) {
    // Each row carries the total number of rights, not the number it has, so that all rows get
    // equally many marks.
    rows.push_back({.name = ToLanguage(TryParseInt(nameId).value_or(0)), .count = rights.Count()});
  }
  List<std::string> rightNames;
  for (int k = 1; k <= rights.Count(); ++k) {
    const std::string& entry = rights[k - 1];
    const size_t colon = entry.find(':');
    rightNames.push_back(ToLanguage(TryParseInt(std::string_view(entry).substr(0, colon)).value_or(0)));
    const std::string flags = colon == std::string::npos ? std::string() : entry.substr(colon + 1);
    for (int j = 0; j < rows.Count(); ++j) {
      // A flag text shorter than the list of duties, or missing altogether, means that the
      // remaining duties lack the right.
      if (j < static_cast<int>(flags.size()) && flags[j] == '1') rows[j].dutys.push_back(k);
    }
  }
  return {std::move(rows), std::move(rightNames)};
}

void GangDutyInfoItem::OnCreate() { selectBtn->onClick.Add(this, &GangDutyInfoItem::OnClick); }

void GangDutyInfoItem::OnFirstFrame() {
  // Starting from closed, the OnClick call below flips the state, so a section is open from its
  // first frame. The rights are parsed before that call because it hands them to the panel.
  close = true;
  if (dutyPanel) InitData();
  OnClick();
}

void GangDutyInfoItem::OnDestroy() {
  if (selectBtn) selectBtn->onClick.RemoveAll(this);
}

void GangDutyInfoItem::InitData() {
  const GlobalConfigDefine& global = TableLoader::GlobalConfig();
  std::tie(dutys, dutyNames) = Parse(global.GangDutyName, global.GangDutyDispatch);
}

void GangDutyInfoItem::OnClick() {
  close = !close;
  select->Show(close ? 1 : 2);
  content->SetActive(!close);
  // The panel is filled after its content is active, each time the section opens. The lists are
  // passed without being moved, so they are still there for the next opening.
  if (!close && dutyPanel) dutyPanel->Show(dutys, dutyNames);
}

// ---- The window

void GangMemberWindow::DoEnable() {
  WindowBase::DoEnable();
  Guild().OnBeKick.Add(this, &GangMemberWindow::OnBeKicked);
  // Set on enabling and cleared on disabling, so a click reaches the window only between the two.
  mainView->OnClick = {this, [this](Ptr<GangUnitMsg> member) { ShowMemberInfo(std::move(member)); }};
}

void GangMemberWindow::DoDisable() {
  WindowBase::DoDisable();
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) document->GangManager->OnBeKick.Remove(this, &GangMemberWindow::OnBeKicked);
  mainView->OnClick = {};
}

Task<> GangMemberWindow::ShowMember() {
  const bool loaded = co_await Guild().GetMemberList();
  if (!node) co_return;  // closed meanwhile
  // Without a member list there is nothing to show, so the window closes itself.
  if (!loaded) {
    FinishWindow();
    co_return;
  }
  SetDutyChangeView(false);
  SetInfoView(false);
  mainView->ShowData();
}

Task<> GangMemberWindow::ShowMemberInfo(Ptr<GangUnitMsg> data) {
  if (!data) co_return;
  const Ptr<SC_GangUnitInfo> reply = co_await Guild().GetMemberInfo(data->PlayerId);
  // The card opens only for a complete reply with a positive player id. Otherwise the view stays
  // as it was, and the node test covers a window closed during the request.
  if (!reply || !reply->Usal || reply->Usal->PlayerId <= 0 || !node) co_return;
  SetDutyChangeView(false);
  SetInfoView(true);
  infoView->ShowData(reply);
}

void GangMemberWindow::SetDuty(int64_t id, std::string name, int32_t duty) {
  // The card stays open beneath the duty panel, so closing the panel leads back to it.
  SetDutyChangeView(true);
  dutyChangeView->ShowData(id, std::move(name), duty);
}

void GangMemberWindow::BackToMemberInfo(int64_t playId) {
  // The member is looked up by id, as the list may have changed since the card was opened. One who
  // is no longer there, or whose entry is null, leads back to the list.
  if (const auto member = Guild().memberList.Find(playId); member && *member) {
    ShowMemberInfo(*member);
  } else {
    BackToMemberList();
  }
}

void GangMemberWindow::BackToMemberList() {
  SetDutyChangeView(false);
  SetInfoView(false);
  // Redraws from the member list already held and makes no new request, unlike ShowMember.
  mainView->ShowData();
}

void GangMemberWindow::SetDutyChangeView(bool enable) {
  dutyChangeView->node->SetActive(enable);
  if (enable) UIUtils::OutBounce(dutyChangeView->node);
}

void GangMemberWindow::SetInfoView(bool enable) {
  infoView->node->SetActive(enable);
  if (enable) UIUtils::OutBounce(infoView->node);
}

void GangMemberWindow::SetMainView(bool enable) { mainView->node->SetActive(enable); }

void GangMemberWindow::ShowDutyInfo() {
  dutyInfo->SetActive(true);
  UIUtils::OutBounce(dutyInfo);
}

void GangMemberWindow::HideDutyInfo() { dutyInfo->SetActive(false); }

Task<> GangMemberWindow::ShowApplyView() {
  // The applications are loaded before their window opens; if that fails, no window appears.
  if (!co_await Guild().GetApplyList()) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangApplyView>(kPopUp)) window->ShowData();
}

void GangMemberWindow::CloseWindow() { FinishWindow(); }

// Goes back to the city window and does not just close this one, as the other guild windows no
// longer apply to the player either.
void GangMemberWindow::OnBeKicked() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

}  // namespace game
