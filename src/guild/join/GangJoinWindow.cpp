/*
 * Lets a player join a guild or found one, on two pages that GangJoinWindow switches between. A
 * dynamic call loads the guild lists into the manager; the join page picks one tab's guilds from
 * them, sorts them and hands them to a list view. Applying, cancelling and founding go through the
 * manager, and its events bring the results back: list changes redraw the join page, a successful
 * join leads to the guild's main window, and new main data opens the guild window from the
 * founding page.
 */
#include "guild/join/GangJoinWindow.h"

#include "city/hud/MainCityWindow.h"
#include "common/containers/Sort.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Utf8.h"
#include "config/app/Global.h"
#include "config/guild/Guild.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/flag/EditorFlagWindow.h"
#include "guild/flag/ForceFlag.h"
#include "guild/home/GangWindow.h"
#include "network/GameDocument.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(GangJoinItem, BaseListViewItem,
          FIELDS(name, shortName, memberCount, power, leaderName, condition, cityLv, powerLv, content, mailBtn,
                 applyBtn, cancleBtn, select, flag));
COMPONENT(GangJoinListView, GuildListView);
COMPONENT(GangJoinView, Component,
          FIELDS(searchInput, searchBtn, oneKeyBtn, createBtn, toggleGroup, view, noSelect, bannerObj));
COMPONENT(CreateGangView, Component,
          FIELDS(editBtn, createBtn, costTxt, costIcon, nameInput, contentInput, shortNameInput, nameSelect,
                 shortNameSelect, flagView));
COMPONENT(GangJoinWindow, WindowBase, FIELDS(joinView, createView), ACTIONS(CLoseWindow, ShowCreate, ShowJoin));

namespace {

constexpr TextId kJoinsAtOnce{11471};
constexpr TextId kOfficersDecide{11472};
constexpr TextId kNoticePlaceholder{11423};
constexpr TextId kNoticeTooLong{11496};
constexpr TextId kNameMissing{11499};
constexpr TextId kShortNameMissing{11500};
constexpr TextId kNoticeMissing{11501};
// Looks of the row's select group: kCancelState for a guild whose State is 1, kApplyState for the
// rest.
constexpr int kApplyState = 1, kCancelState = 2;
// Length from which NameMark counts a name as long.
constexpr int kLongName = 8;

}  // namespace

// ---- A guild of the list

void GangJoinItem::OnCreate() {
  // The click handlers live from creation to destruction, so hiding a row and showing it again
  // neither drops nor doubles them.
  BaseListViewItem::OnCreate();
  mailBtn->onClick.Add(this, &GangJoinItem::SendMail);
  applyBtn->onClick.Add(this, [this] { ApplyBtn(); });
  cancleBtn->onClick.Add(this, [this] { CancleBtn(); });
}

void GangJoinItem::OnDestroy() {
  for (const Ref<Button>& button : {mailBtn, applyBtn, cancleBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
  BaseListViewItem::OnDestroy();
}

void GangJoinItem::ShowData(Ptr<GangBaseSideInfo> data, int index) {
  // A null guild hides the row and leaves gangData as it was.
  if (!data) return node->SetActive(false);
  gangData = std::move(data);
  node->SetName(Format("gang{0}", index));
  InitData();
}

void GangJoinItem::InitData() {
  const GangBaseSideInfo& gang = *gangData;
  UIUtils::SetPlayerText(name, gang.Name);
  UIUtils::SetPlayerText(shortName, gang.NameSimple);
  power->SetText(Format("{0}", gang.AllPower));
  memberCount->SetText(Format("{0}/{1}", gang.UnitCurr, gang.UnitMax));
  UIUtils::SetPlayerText(leaderName, gang.HeadName);
  cityLv->SetText(Format("{0}", gang.LimitLv));
  powerLv->SetText(UIUtils::ResourceFormat(gang.LimitPower));
  UIUtils::SetPlayerText(content, gang.NoticeSide, UIUtils::PlayerTextLines::Many);
  condition->SetText(ToLanguage(gang.AutoJoin == 1 ? kJoinsAtOnce : kOfficersDecide));
  select->Show(gang.State == 1 ? kCancelState : kApplyState);
  flag->ShowFlag(gang.Flag);
}

void GangJoinItem::SendMail() {
  if (gangData) UIUtils::ShowSendMail(gangData->HeadName);
}

Task<> GangJoinItem::ApplyBtn() {
  // The second argument of JoinGang tells the request: 1 applies, 2 withdraws, as in CancleBtn.
  if (gangData) co_await Guild().JoinGang(gangData->GangId, 1);
}

// The row keeps its look until the tab is drawn again.
Task<> GangJoinItem::CancleBtn() {
  if (!gangData) co_return;
  // The id is taken before the wait, because the row may be showing another guild when the answer
  // comes.
  const int64_t id = gangData->GangId;
  if (!co_await Guild().JoinGang(id, 2)) co_return;
  // The guild is looked up again by id, since the lists may have been reloaded during the wait;
  // one that is no longer held is skipped.
  if (const auto held = Guild().gangSideDic.Find(id); held && *held) (*held)->State = 0;
}

// ---- The list

void GangJoinListView::ShowData(List<Ptr<GangBaseSideInfo>> datas) {
  // Rows are bound by count and fetch their guild by index when drawn, so the list must be
  // replaced before binding.
  gangSideDatas = std::move(datas);
  list->BindRows(gangSideDatas.Count(),
                 {this, [this](const int& index, Ref<BaseListViewItem> item) { SetItemData(item, index); }});
  list->RefreshAllItems();
}

void GangJoinListView::SetItemData(Ref<BaseListViewItem> item, int index) {
  const Ref<GangJoinItem> row = item.As<GangJoinItem>();
  if (!row) return;
  row->ShowData(index >= 0 && index < gangSideDatas.Count() ? gangSideDatas[index] : nullptr, index);
}

// ---- The join page

void GangJoinView::OnCreate() {
  currentIndex = 0;
  toggleGroup->OnSelect = {this, [this](std::string value) { OnSelect(std::move(value)); }};
  searchBtn->onClick.Add(this, &GangJoinView::Search);
  oneKeyBtn->onClick.Add(this, [this] { OneKeyApply(); });
  createBtn->onClick.Add(this, &GangJoinView::Create);
  // Both events redraw the current tab. They stay attached until the page is destroyed, not just
  // while it is shown.
  Guild().OnJoinListChange.Add(this, &GangJoinView::ShowData);
  Guild().OnGangOtherLoad.Add(this, &GangJoinView::ShowData);
}

void GangJoinView::OnDestroy() {
  if (toggleGroup) toggleGroup->OnSelect = {};
  for (const Ref<Button>& button : {searchBtn, oneKeyBtn, createBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) {
    document->GangManager->OnJoinListChange.Remove(this, &GangJoinView::ShowData);
    document->GangManager->OnGangOtherLoad.Remove(this, &GangJoinView::ShowData);
  }
}

void GangJoinView::ShowData() {
  // The toggle is set without its callback and OnSelect is called directly, so the tab is drawn
  // exactly once even if it was selected already.
  toggleGroup->SelectWithoutCallback(currentIndex);
  OnSelect(toggleGroup->value.value_or("1"));
}

void GangJoinView::OnSelect(std::string value) {
  // Tabs count from 1 and the toggle index from 0. Tab "1" is index 0 and shows guilds with State
  // 0; tab "2" is index 1 and shows State 1. A value that is not a number means tab 1.
  currentSelect = TryParseInt(value).value_or(1);
  currentIndex = currentSelect - 1;
  gangSideDatas.clear();
  for (const auto& [id, gang] : Guild().gangSideDic) {
    // State is widened before the addition, so that its largest value cannot overflow. Null guilds
    // are dropped here, which SortGuilds relies on.
    if (gang && int64_t{gang->State} + 1 == currentSelect) gangSideDatas.push_back(gang);
  }
  // Applying to many at once is offered only on the tab of guilds with State 0.
  oneKeyBtn->node->SetActive(currentSelect == 1);
  Sort();
  SetLists(gangSideDatas);
}

bool GangJoinView::IsFull(const GangBaseSideInfo& gang) { return gang.UnitCurr >= gang.UnitMax; }

void GangJoinView::SortGuilds(List<Ptr<GangBaseSideInfo>>& guilds) {
  // Guilds with room come first, by higher level and then by higher power. A level 5 guild with
  // 900 power precedes a level 5 with 700, then a level 4 with 2000, and a full level 9 comes
  // last. The pointers are dereferenced untested, so the list must hold no null.
  StableSort(guilds, [](const Ptr<GangBaseSideInfo>& x, const Ptr<GangBaseSideInfo>& y) {
    const bool xFull = IsFull(*x), yFull = IsFull(*y);
    if (xFull != yFull) return !xFull;
    // Two full guilds count as equal, and the stable sort leaves them in the order they had.
    if (xFull) return false;
    if (x->Level != y->Level) return x->Level > y->Level;
    return x->AllPower > y->AllPower;
  });
}

void GangJoinView::Sort() { SortGuilds(gangSideDatas); }

void GangJoinView::SetLists(const List<Ptr<GangBaseSideInfo>>& datas) {
  view->ShowData(datas);
  noSelect->node->SetActive(datas.empty());
  // The note for an empty list depends on the tab, so it is chosen by currentSelect, also when a
  // search found nothing.
  if (datas.empty()) noSelect->Show(currentSelect);
  bannerObj->SetActive(!datas.empty());
}

List<Ptr<GangBaseSideInfo>> GangJoinView::Filter(const List<Ptr<GangBaseSideInfo>>& guilds, std::string_view text) {
  // An empty search gives the whole tab back. Otherwise the text may stand anywhere in the name or
  // short name, with case respected: "ab" finds "Cabal" but not "ABC".
  if (text.empty()) return guilds;
  List<Ptr<GangBaseSideInfo>> found;
  for (const auto& gang : guilds) {
    if (gang && (gang->Name.find(text) != std::string::npos || gang->NameSimple.find(text) != std::string::npos)) {
      found.push_back(gang);
    }
  }
  return found;
}

// The result is only drawn and gangSideDatas stays whole, so the next search covers the full tab
// again and not the previous result.
void GangJoinView::Search() { SetLists(Filter(gangSideDatas, searchInput->Text())); }

Task<> GangJoinView::OneKeyApply() {
  const Ptr<SC_GangApplyFast> reply = co_await Guild().OneKeyJoinGang();
  // Redraws only for a reply whose State is not 1, and only while the page still exists.
  if (reply && reply->State != 1 && node) ShowData();
}

void GangJoinView::Create() {
  // The page does not switch itself; the window above it owns the choice between the two pages.
  if (const auto window = node->GetInParent<GangJoinWindow>()) window->ShowCreate();
}

// ---- The founding page

void CreateGangView::OnCreate() {
  nameInput->onValueChanged.Add(this, &CreateGangView::OnNameChanged);
  contentInput->onValueChanged.Add(this, &CreateGangView::OnContentChanged);
  shortNameInput->onValueChanged.Add(this, &CreateGangView::OnShortNameChanged);
  editBtn->onClick.Add(this, &CreateGangView::EditBtn);
  createBtn->onClick.Add(this, &CreateGangView::CreateBtn);
  // Starts from the component's own values, so a guild can be founded without opening the flag
  // editor.
  flagData = New<FlagData>(FlagData{.Colour = flagColor, .Picture = flagIcon, .Style = flag});
}

void CreateGangView::OnDestroy() {
  for (const Ref<engine::InputField>& input : {nameInput, contentInput, shortNameInput}) {
    if (input) input->onValueChanged.RemoveAll(this);
  }
  for (const Ref<Button>& button : {editBtn, createBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
}

void CreateGangView::OnEnable() {
  ResetInput();
  // The inputs are emptied each time the form appears, but flag and cost are set only the first
  // time, so a flag chosen earlier survives leaving the form and coming back.
  if (!shownOnce_) {
    shownOnce_ = true;
    SetFlag(flagData);
    SetCost();
  }
  // Attached only while the form is shown, so main data that changes at other times does not open
  // the guild window from here.
  Guild().OnGangMainDataChange.Add(this, &CreateGangView::JoinWindow);
}

void CreateGangView::OnDisable() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) {
    document->GangManager->OnGangMainDataChange.Remove(this, &CreateGangView::JoinWindow);
  }
}

void CreateGangView::ResetInput() {
  // The change handlers do not run for these resets, which is why the two marks are put back to 0
  // by hand below.
  nameInput->SetTextWithoutNotify("");
  contentInput->SetTextWithoutNotify("");
  shortNameInput->SetTextWithoutNotify("");
  contentInput->SetPlaceholder(Format(ToLanguage(kNoticePlaceholder), kNoticeLength));
  shortNameSelect->Show(0);
  nameSelect->Show(0);
}

void CreateGangView::SetFlag(Ptr<FlagData> data) {
  // Null leaves the present flag in place.
  if (!data) return;
  flagData = std::move(data);
  flagView->ShowFlag(flagData);
}

void CreateGangView::SetCost() {
  const std::string& cost = TableLoader::GlobalConfig().CreateGang;
  // The cost is written as item id, colon, amount: "12:500" shows 500 beside the icon of item 12.
  // Without a colon the whole text is read as the id and the amount stays blank.
  const size_t colon = cost.find(':');
  const int itemId = TryParseInt(std::string_view(cost).substr(0, colon)).value_or(0);
  costTxt->SetText(colon == std::string::npos ? std::string() : cost.substr(colon + 1));
  // An id without an item row leaves the icon as it was.
  if (const Maybe<const ItemDefine> item = ToItemDefine(itemId)) {
    costIcon->SetSprite(UIUtils::GetIconByString(item->IconName));
  }
}

int CreateGangView::Utf16Length(std::string_view text) {
  int units = 0;
  // Characters above 0xFFFF take two UTF-16 units, so "ab" counts 2 and a single emoji from that
  // range also counts 2.
  for (const char32_t c : Utf8::Decode(text)) units += c > 0xFFFF ? 2 : 1;
  return units;
}

int CreateGangView::NameMark(std::string_view value) {
  const int length = Utf16Length(value);
  // An empty name gives 0, one to seven units give 1, and eight or more give 2.
  return length == 0 ? 0 : length < kLongName ? 1 : 2;
}

// Only a length of exactly one unit is marked 1; an empty text, two letters or a two-unit emoji
// give 0.
int CreateGangView::ShortNameMark(std::string_view value) { return Utf16Length(value) == 1 ? 1 : 0; }

void CreateGangView::OnNameChanged(std::string value) { nameSelect->Show(NameMark(value)); }

void CreateGangView::OnShortNameChanged(std::string value) { shortNameSelect->Show(ShortNameMark(value)); }

void CreateGangView::OnContentChanged(std::string value) {
  // Told at each keystroke past the length: one tip, renewed while it is up.
  if (Utf16Length(value) > kNoticeLength)
    UIUtils::SimpleTipsFor("CreateGangView.notice", Format(ToLanguage(kNoticeTooLong), kNoticeLength));
}

void CreateGangView::EditBtn() {
  if (const auto editor = UIManager::Instance().OpenWindowReturnWin<EditorFlagWindow>(kPopUp)) {
    // The choice is kept in the form only and reaches the server with Create.
    editor->Show(flagData, {this, [this](Ptr<FlagData> chosen) { SetFlag(std::move(chosen)); }});
  }
}

void CreateGangView::CreateBtn() { Create(); }

Task<> CreateGangView::Create() {
  const std::string name = nameInput->Text();
  const std::string shortName = shortNameInput->Text();
  const std::string notice = contentInput->Text();
  // The fields are tested in the order name, short name, notice. The first empty one is told to
  // the player and ends the attempt, so nothing is sent until all three are filled.
  if (name.empty()) {
    UIUtils::SimpleTips(ToLanguage(kNameMissing));
    co_return;
  }
  if (shortName.empty()) {
    UIUtils::SimpleTips(ToLanguage(kShortNameMissing));
    co_return;
  }
  if (notice.empty()) {
    UIUtils::SimpleTips(Format(ToLanguage(kNoticeMissing), kNoticeLength));
    co_return;
  }
  // A founded guild shows through its main data, which opens the guild window.
  co_await Guild().CreateGang(flagData, name, shortName, notice);
}

void CreateGangView::JoinWindow() {
  const Ptr<SC_GangMain> data = Guild().mainData;
  // A change event may leave no main data or data without a guild; the form then stays open.
  if (!data || !data->Gang) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangWindow>(kReplaceTop)) {
    window->ShowMainView(data);
  }
}

// ---- The window

void GangJoinWindow::DoEnable() {
  WindowBase::DoEnable();
  Guild().OnBeKick.Add(this, &GangJoinWindow::OnBeKicked);
  Guild().OnJoinSuccess.Add(this, &GangJoinWindow::ToMainWindow);
}

void GangJoinWindow::DoDisable() {
  WindowBase::DoDisable();
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) {
    document->GangManager->OnBeKick.Remove(this, &GangJoinWindow::OnBeKicked);
    document->GangManager->OnJoinSuccess.Remove(this, &GangJoinWindow::ToMainWindow);
  }
}

void GangJoinWindow::ShowJoin() { EnableJoin(true); }
void GangJoinWindow::JoinView() { EnableJoin(true); }
void GangJoinWindow::ShowCreate() { EnableJoin(false); }
void GangJoinWindow::CreateView() { EnableJoin(false); }

void GangJoinWindow::EnableJoin(bool join) {
  // Only the form is switched on and off; the join page's own node is left alone. That is why
  // ReadTheListsAgain looks at the form to learn which page is up.
  createView->node->SetActive(!join);
  if (join) {
    // Draws from the lists already held by the manager, so switching back to this page sends no
    // request.
    joinView->ShowData();
  } else {
    UIUtils::OutBounce(createView->node);
  }
}

void GangJoinWindow::CLoseWindow() { FinishWindow(); }

// The joined guild's data is asked for rather than taken from what is held, which may be none or the guild left.
void GangJoinWindow::ToMainWindow() { Guild().ToGangMain(true); }

void GangJoinWindow::OnBeKicked() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

void GangJoinWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  AsksOnOpening({this, &GangJoinWindow::ReadTheListsAgain});
  LoadAndShow();
}

// The lists asked again keep the view the player chose: the creation form stays as he left it.
Task<> GangJoinWindow::ReadTheListsAgain() {
  const bool loaded = co_await Guild().GetGangLists(0);
  // ShowJoin would hide the form, so it runs only when the form is not showing and the window is
  // still there and active. A failed reread leaves the window as it is, whereas a failed first
  // load closes it.
  if (node && loaded && winStatus == WindowStatus::Active && !createView->node->ActiveSelf()) ShowJoin();
}

Task<> GangJoinWindow::LoadAndShow() {
  const bool loaded = co_await Guild().GetGangLists(0);
  if (!node) co_return;  // closed meanwhile
  // Without the lists there is nothing to choose from, so the window closes instead of showing an
  // empty page.
  if (!loaded) {
    FinishWindow();
    co_return;
  }
  ShowJoin();
}

}  // namespace game
