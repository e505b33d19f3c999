/*
 * Shows the contest of one city at a time and carries the player's choices to the manager. A city
 * picked by the opening parameters, the menu or the city list ends up in OnSelectCity, which asks
 * the server; the drawing is left to ShowData, run by the manager's change event. ShowData stores
 * the reply in cityData, which its drawing steps read without a test, so they may run only after
 * it. Type in that reply splits the window into a pledging and a fighting phase. After supporting,
 * calling or joining, the city is asked for again.
 */
#include "worldmap/contest/CityBetWindow.h"

#include "guild/flag/ForceFlag.h"

#include <algorithm>

#include "army/window/DrillGroundWindow.h"
#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "player/rankings/RankRewards.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/CityContest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/SmallDialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/contest/CityBetManager.h"
#include "worldmap/contest/CityBetViews.h"

namespace game {

COMPONENT(CityBetSelectItem, EasyGridItem, FIELDS(nameText, badge), OPTIONAL(window), ACTIONS(OnClick));
COMPONENT(CityBetGangItem, EasyGridItem, FIELDS(nameText, titleText, amountText, toggle, supportMark), OPTIONAL(flag));
COMPONENT(CityBetInfoItem, EasyGridItem, FIELDS(titleText, valueText));
COMPONENT(CityBetListItem, EasyGridItem, FIELDS(rankText, items));
COMPONENT(CityBetWindow, WindowBase,
          FIELDS(gangGrid, effectGrid, rankGrid, cityGrid, cityTitle, middleCityTitle, gangListTitle, countDownText,
                 myScoreText, myRankText, callTimerText, cityListPanel, massBtn, joinBtn, supportBtn, callTimerPanel,
                 buttonGroup, bottomPanel, cityMenu),
          OPTIONAL(gangToggles),
          ACTIONS(ShowBetWindow, ShowRecordWindow, ShowScoreWindow, SupportGang, MassBattle, SetArmy, ShowCitySelect,
                  HideCitySelect, ShowPPTWindow, OnClick_Close));

namespace {

/// The slides that explain the contest.
constexpr int kContestSlides = 3;

constexpr int kPrefectureSeat = 11002;
constexpr int kPledgePhase = 1, kScorePhase = 2;
constexpr int kNeutralGang = -1;
constexpr TextId kLastBand{10956}, kOneRank{10958}, kRankSpan{10962};
constexpr TextId kPledgingGuilds{10984}, kFightingGuilds{10986}, kPledgedTitle{10988}, kSupportedTitle{10990};
constexpr TextId kCrownHeld{10994}, kPledgingOver{10995}, kAskSupport{10998}, kJoinButton{11000};
constexpr TextId kJoined{19481}, kJoinFailed{19482}, kUnranked{10827};
constexpr std::string_view kHighlight = "<color=#DDC089>{0}</color>";

Ref<CityBetManager> Contest() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->CityBetManager : Ref<CityBetManager>();
}

std::string CityName(int32_t cityId) {
  const Maybe<const MapCityDefine> row = ToMapCityDefine(cityId);
  return row ? ToLanguage(row->NameId) : std::string();
}

// The cast picks the overload of Select that takes a bool. Adding and removing share this
// constant, so both name the same handler.
constexpr auto kSelect = static_cast<void (CityBetGangItem::*)(bool)>(&CityBetGangItem::Select);

std::string Highlight(std::string_view text) { return fmt::format(fmt::runtime(kHighlight), text); }

}  // namespace

// ---- Rows

void CityBetSelectItem::SetData(const std::any& data) {
  if (const auto* info = std::any_cast<Ptr<CityVieAllInfo>>(&data)) ShowData(*info);
}

void CityBetSelectItem::ShowData(const Ptr<CityVieAllInfo>& info) {
  if (!info) return;
  id = info->CityId;
  title = CityName(id);
  if (nameText) nameText->SetText(title);
  // Six stands for a city whose IsVie is neither 0 nor 2 and whose Rank lies outside 1 to 5. IsVie
  // goes first: 2 gives 8 and 0 gives 7 whatever the Rank, while IsVie 1 with Rank 3 gives 3.
  int32_t r = 6;
  if (info->IsVie == 2) {
    r = 8;
  } else if (info->IsVie == 0) {
    r = 7;
  } else if (info->Rank >= 1 && info->Rank <= 5) {
    r = info->Rank;
  }
  SetRank(r);
}

void CityBetSelectItem::SetRank(int32_t r) {
  // Badge r is bit r - 1 of the mask: 3 gives 4 and 8 gives 128. r must be at least 1, as a shift
  // by a negative count is undefined.
  if (badge) badge->Show(std::max(1, 1 << (r - 1)));
}

void CityBetSelectItem::OnClick() {
  // ShowCitys sets window after filling the grid; until then a click does nothing. The click skips
  // SetDataById, so the new city's reward bands are set when ShowData draws the reply.
  if (window) window->OnSelectCity(id, title);
}

void CityBetGangItem::OnEnable() {
  if (toggle) toggle->onValueChanged.Add(this, kSelect);
}

void CityBetGangItem::OnDisable() {
  if (toggle) toggle->onValueChanged.Remove(this, kSelect);
}

// SetGangInfo keeps an order: EnableToggle, then this, then Toggle. A row may still hold the guild
// of an earlier drawing, and Select reports whatever gangId and OnSelect hold at that moment.
void CityBetGangItem::ShowData(const GangVieInfo& gang, std::string_view title, std::string_view amount,
                               Callback<void(int64_t)> onSelect) {
  if (flag) flag->ShowFlag(gang.Flag);
  UIUtils::SetPlayerText(nameText, gang.GangName);
  if (titleText) titleText->SetText(title);
  if (amountText) amountText->SetText(amount);
  gangId = gang.GangId;
  OnSelect = std::move(onSelect);
}

void CityBetGangItem::EnableToggle(bool on) {
  if (!toggle) return;
  toggle->SetOnWithoutNotify(false);
  if (const Ref<Graphic> check = toggle->Check()) check->SetActive(on);
  toggle->SetInteractable(on);
}

void CityBetGangItem::Toggle(bool b) {
  if (toggle) toggle->SetOn(b);
}

void CityBetGangItem::Surport(bool b) {
  if (supportMark) supportMark->SetActive(b);
}

void CityBetGangItem::Select(bool b) {
  // Switching off is not reported, so when the mark moves between rows only the new guild reaches
  // OnSelect.
  if (b && OnSelect) OnSelect(gangId);
}

void CityBetInfoItem::ShowData(std::string_view content, std::string_view num) {
  if (valueText) valueText->SetText(num);
  if (titleText) titleText->SetText(content);
}

void CityBetListItem::Show(const RankReward& band, int32_t nextRank, bool last) {
  if (rankText) {
    // band.rank is the first place of the band and nextRank the first of the following one: 4 with
    // next 11 covers 4 to 10, and 1 with next 2 is a single place. The last band has no next one,
    // so it is tested first and names just its start.
    if (last) {
      rankText->SetText(FormatText(kLastBand, band.rank));
    } else if (nextRank - band.rank < 2) {
      rankText->SetText(FormatText(kOneRank, band.rank));
    } else {
      rankText->SetText(FormatText(kRankSpan, band.rank, nextRank - 1));
    }
  }
  if (items) items->UpdateList(band.rewards);
}

// ---- Opening

void CityBetWindow::DoEnable() {
  WindowBase::DoEnable();
  // OnSelectCity awaits its reply but leaves the drawing to this event, so without it a new city
  // would change the titles and nothing below them.
  if (const Ref<CityBetManager> manager = Contest()) manager->OnCityInfoChange.Add(this, &CityBetWindow::ShowData);
  if (cityMenu) cityMenu->OnSelect = {this, [this](std::string value) { OnMenuSelet(std::move(value)); }};
}

void CityBetWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const Ref<CityBetManager> manager = Contest()) manager->OnCityInfoChange.Remove(this, &CityBetWindow::ShowData);
  if (cityMenu) cityMenu->OnSelect = {};
}

void CityBetWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  if (!param.empty()) {
    citys.clear();
    // The first parameter selects the activity, and the first of its cities is opened. citys
    // serves here only to find that one, as InitMenu fills it anew from the reply.
    for (const Maybe<const MapCityDefine>& city : UIUtils::GetCurrentActivityCity(param[0])) citys.push_back(city->Id);
    if (!citys.empty()) {
      SetDataById(citys[0]);
      return;
    }
  }
  Log::Warning("Warning： 城市活动没有城市ID");
  FinishWindow();
}

void CityBetWindow::SetDataById(int32_t cityId) {
  const Maybe<const MapCityDefine> row = ToMapCityDefine(cityId);
  if (!row) {
    FinishWindow();
    return;
  }
  OnSelectCity(row->Id, ToLanguage(row->NameId));
  SetRewardDefine(row->Type);
}

Task<> CityBetWindow::OnSelectCity(int32_t cityId, std::string title) {
  // Set before the wait, so the buttons that send id already act on the new city while its contest
  // is on the way.
  id = cityId;
  // Read again it asks for the contest of the city chosen.
  AsksOnOpening({this, [this, cityId, title] { OnSelectCity(cityId, title); }});
  if (cityTitle) cityTitle->SetText(title);
  if (middleCityTitle) middleCityTitle->SetText(title);
  const Ref<CityBetManager> manager = Contest();
  if (!manager) co_return;
  const Ref<CityBetWindow> self = this;
  const Ptr<SC_CityVieInfo> reply = co_await manager->CityViewInfo(cityId);
  if (!self) co_return;
  // No reply, or OpenState 0, closes the whole window, also when the player was only switching
  // from another city.
  if (!reply || reply->OpenState == 0) {
    FinishWindow();
    co_return;
  }
  // Menu entries stand in the order of CityIds, so the position found holds for the menu too. The
  // mark moves without the callback, since OnMenuSelet would ask for the same city again and each
  // reply would start another request.
  const int at = reply->CityIds.IndexOf(cityId);
  if (at >= 0 && cityMenu) cityMenu->SelectWithoutCallback(at);
}

void CityBetWindow::OnMenuSelet(std::string value) {
  // Before the first drawing there is no contest to choose from.
  if (!cityData) return;
  // The menu hands over a position as text: 2 picks the third id, and text that is no number
  // counts as 0, the first city.
  const int at = TryParseInt(value).value_or(0);
  if (at < 0 || at >= cityData->CityIds.Count()) return;
  SetDataById(cityData->CityIds[at]);
}

void CityBetWindow::SetRewardDefine(int32_t type) {
  const auto& global = TableLoader::GlobalConfig();
  rankRewards = New<RankRewards>(type == kPrefectureSeat ? global.CityScoreRankAward : global.CapitalScoreRankAward);
}

// ---- Drawing

void CityBetWindow::ShowData(const Ptr<SC_CityVieInfo>& data) {
  if (!data) return;
  cityData = data;
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<PlayerData> player =
      document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
  // Starts from the player's own guild, or 0 without player data. This has to come before
  // SetGangInfo, where marking a row can reach OnSelectGang and put another guild in its place.
  suportGangId = player ? player->GangId : 0;
  // The bands follow the kind of the city drawn, whichever way it was chosen.
  if (const Maybe<const MapCityDefine> row = ToMapCityDefine(data->CityId)) SetRewardDefine(row->Type);
  InitMenu();
  SetGangTitle();
  SetGangInfo();
  SetInfos();
  SetRank();
  SetBottonInfo();
  ShowCitys();
  if (buttonGroup) buttonGroup->Show(Fighting() ? kScorePhase : kPledgePhase);
  InitScoreBtns();
}

// Type 0 is pledging and any other value the fight; without a contest the answer is false.
bool CityBetWindow::Fighting() const { return cityData && cityData->Type != 0; }

void CityBetWindow::InitMenu() {
  citys.clear();
  List<std::string> names;
  // The menu speaks in positions, so it needs the order and length of CityIds. A city missing from
  // the table keeps an empty entry, or the later ones would point at the wrong city.
  for (const int32_t cityId : cityData->CityIds) {
    citys.push_back(cityId);
    names.push_back(CityName(cityId));
  }
  if (cityMenu) cityMenu->SetList(names);
}

void CityBetWindow::SetGangTitle() {
  if (gangListTitle) gangListTitle->SetText(ToLanguage(Fighting() ? kFightingGuilds : kPledgingGuilds));
}

void CityBetWindow::SetGangInfo() {
  if (!gangGrid) return;
  const bool fighting = Fighting();
  const std::string rowTitle = ToLanguage(fighting ? kSupportedTitle : kPledgedTitle);
  // The rows' toggle group sits on the grid unless the template names another.
  if (!gangToggles) gangToggles = gangGrid->node->Get<engine::ToggleGroup>();
  // Rows are cleared one by one below, so for a while none may be marked. The group allows that
  // until the end, where a fight requires a marked row again.
  if (gangToggles) gangToggles->allowSwitchOff = true;
  List<Ptr<GangVieInfo>> gangs;
  for (const Ptr<GangVieInfo>& gang : cityData->Gangs) {
    // Empty entries are dropped before the grid is filled, so that row i and gangs[i] stand for
    // the same guild in the loop below.
    if (gang) gangs.push_back(gang);
  }
  gangGrid->UpdateList(gangs);
  const int64_t supported = cityData->GangId;
  for (int i = 0; i < gangs.Count() && i < gangGrid->ui.list.Count(); ++i) {
    const Ref<CityBetGangItem> row = gangGrid->ui.list[i].As<CityBetGangItem>();
    if (!row) continue;
    const GangVieInfo& gang = *gangs[i];
    const int64_t g = gang.GangId;
    // During the fight any guild can be picked until one is supported; with supported at 42 only
    // the row of guild 42 stays open. While pledging, no row can be picked.
    row->EnableToggle(fighting && (supported < 1 || g == supported));
    std::string amount;
    if (gang.Gold > 0) {
      amount = UIUtils::ResourceFormat(gang.Gold);
    } else if (gang.Gold == 0) {
      amount = "0";
    }
    row->ShowData(gang, g == kNeutralGang ? ToLanguage(kCrownHeld) : rowTitle, amount,
                  {this, &CityBetWindow::OnSelectGang});
    // In a fight this marks the supported guild, or the first row when there is none yet. The mark
    // goes through Select to OnSelectGang, so SupportGang has a guild to ask about. It relies on
    // the gangId and callback that ShowData has just set.
    row->Toggle(fighting && (supported > 0 ? g == supported : i == 0));
    row->Surport(g == supported);
  }
  if (gangToggles) gangToggles->allowSwitchOff = !fighting;
}

void CityBetWindow::SetInfos() {
  if (!effectGrid) return;
  List<std::pair<std::string, std::string>> lines;
  for (const std::string& perk : UIUtils::GetFixPro(cityData->CityId)) lines.emplace_back(perk, std::string());
  for (const int32_t effect : cityData->Effects) {
    // An effect the tables do not know has no line.
    const Maybe<const AdditiveDefine> row = ToAdditiveDefine(effect);
    if (!row) continue;
    // Format is the divisor that turns the stored value into percent, with the fraction cut: 250
    // with Format 100 reads 2%. A Format of 0 skips the division and reads 0%.
    const int32_t value = row->Format == 0 ? 0 : row->Value / row->Format;
    lines.emplace_back(ToLanguage(row->DescId), fmt::format("{0}%", value));
  }
  // The grid has a row for every line: the template's last row is copied for those beyond its own.
  List<Ref<EasyGridItem>>& rows = effectGrid->ui.list;
  // With 3 rows and 5 lines this adds line4 and line5. A grid without rows has nothing to copy,
  // and a copy lacking CityBetInfoItem becomes an empty last row, which ends the loop.
  while (rows.Count() < lines.Count() && !rows.empty() && rows.back()) {
    const Ref<Node> copy = rows.back()->node->Instantiate(effectGrid->node);
    copy->SetName(fmt::format("line{}", rows.Count() + 1));
    rows.push_back(copy->Get<CityBetInfoItem>());
  }
  for (int i = 0; i < rows.Count(); ++i) {
    const Ref<CityBetInfoItem> row = rows[i].As<CityBetInfoItem>();
    if (!row) continue;
    row->SetActive(i < lines.Count());
    if (i < lines.Count()) row->ShowData(lines[i].first, lines[i].second);
  }
}

void CityBetWindow::SetRank() {
  if (!rankGrid || !rankRewards) return;
  const List<Ptr<RankReward>>& bands = rankRewards->rewards;
  for (int i = 0; i < rankGrid->ui.list.Count(); ++i) {
    const Ref<CityBetListItem> row = rankGrid->ui.list[i].As<CityBetListItem>();
    if (!row) continue;
    row->SetActive(i < bands.Count());
    if (i >= bands.Count()) continue;
    const bool last = i + 1 == bands.Count();
    // A band ends just before the next one starts, so that start is passed along; the last band
    // gets 0, which Show does not read.
    row->Show(*bands[i], last ? 0 : bands[i + 1]->rank, last);
  }
}

void CityBetWindow::SetBottonInfo() {
  if (bottomPanel) bottomPanel->Show(Fighting() ? kScorePhase : kPledgePhase);
  if (Fighting()) {
    SetScoreInfo();
  } else {
    SetBetInfo();
  }
}

void CityBetWindow::SetBetInfo() {
  if (!countDownText) return;
  const Ref<UITextTime> timer = countDownText->node->GetOrAdd<UITextTime>();
  if (ServerConnector::GameSvrTime().ClientTimeMillisecond() < cityData->EndTime) {
    timer->SetTimeWithTarMilliTimestamp(
        cityData->EndTime,
        {this, [this](int64_t t) {
           // t is the time left in milliseconds, so 65000 is formatted as 65 seconds. When it runs
           // out, UpdateData asks for the city again to pick up a change of phase.
           countDownText->SetText(FormatText(
               TextId{kTipsId}, Highlight(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(t / 1000), false))));
           if (t < 1) UpdateData();
         }});
  } else {
    // An earlier drawing may have left the timer running, and its next tick would write over the
    // zeros. No reload starts here, or a reply that still shows the ended pledging would cause one
    // after another.
    timer->Stop();
    countDownText->SetText(FormatText(TextId{kTipsId}, Highlight("00:00:00")));
  }
}

void CityBetWindow::SetScoreInfo() {
  if (myScoreText) myScoreText->SetText(fmt::format("{0}", cityData->MyScore));
  if (myRankText) {
    myRankText->SetText(cityData->MyScore < 1 ? ToLanguage(kUnranked) : fmt::format("{0}", cityData->MyRank));
  }
}

void CityBetWindow::ShowCitys() {
  if (cityGrid) {
    List<Ptr<CityVieAllInfo>> infos;
    for (const Ptr<CityVieAllInfo>& info : cityData->Infos) {
      if (info) infos.push_back(info);
    }
    cityGrid->UpdateList(infos);
    for (const Ref<EasyGridItem>& item : cityGrid->ui.list) {
      // The rows need this link for their clicks, and it can be set only once UpdateList has
      // filled the grid.
      if (const Ref<CityBetSelectItem> row = item.As<CityBetSelectItem>()) row->window = this;
    }
  }
  if (cityListPanel) cityListPanel->SetActive(false);
}

void CityBetWindow::InitScoreBtns() {
  if (!Fighting()) return;
  // GangId is the guild supported. Without one the support button shows; with one the join button
  // takes its place, and the call button needs CallBattle 1 as well.
  const bool call = cityData->GangId != 0 && cityData->CallBattle == 1;
  if (massBtn) massBtn->SetActive(call);
  if (joinBtn) joinBtn->SetActive(cityData->GangId != 0);
  if (supportBtn) supportBtn->SetActive(cityData->GangId == 0);
  const bool timed = call && cityData->CallInsTime > 0;
  if (callTimerPanel) callTimerPanel->SetActive(timed);
  if (!timed || !callTimerText) return;
  // CallInsTime is a time left, unlike EndTime in SetBetInfo, which is a moment. The panel hides
  // itself when t reaches 0.
  callTimerText->node->GetOrAdd<UITextTime>()->SetTimeWithRemainMillisecond(
      cityData->CallInsTime,
      {this, [this](int64_t t) {
         if (callTimerPanel) callTimerPanel->SetActive(t > 0);
         callTimerText->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(t / 1000), false));
       }});
}

// Only remembers the choice; nothing is sent before the player confirms in SupportGang.
void CityBetWindow::OnSelectGang(int64_t gangId) { suportGangId = gangId; }

Task<> CityBetWindow::UpdateData() {
  const Ref<CityBetWindow> self = this;
  co_await WaitSeconds(1, this);
  // id is read after the pause, so the city chosen by then is the one reloaded.
  if (self) SetDataById(id);
}

// ---- Buttons

Task<> CityBetWindow::ShowBetWindow() {
  if (cityData && cityData->Type == 1) {
    UIUtils::SimpleTips(ToLanguage(kPledgingOver));
    co_return;
  }
  const Ref<CityBetManager> manager = Contest();
  if (!manager) co_return;
  // Nothing of this window is touched after the wait, hence no test of self. Terms with a MinVie
  // of 0 or less open no window.
  const Ptr<SC_CityVieReady> terms = co_await manager->GetCityViewReady(id);
  if (!terms || terms->MinVie <= 0) co_return;
  if (const auto view = UIManager::Instance().OpenWindowReturnWin<CityBetViewWindow>({})) view->ShowData(terms);
}

Task<> CityBetWindow::ShowRecordWindow() {
  const Ref<CityBetManager> manager = Contest();
  if (!manager) co_return;
  const Ptr<SC_CityVieJL> records = co_await manager->CityViewRecord(id);
  // Opened even without a reply, as the view shows none as an empty list.
  if (const auto view = UIManager::Instance().OpenWindowReturnWin<CityBetRecordViewWindow>({})) view->ShowData(records);
}

Task<> CityBetWindow::ShowScoreWindow() {
  const Ref<CityBetManager> manager = Contest();
  if (!manager) co_return;
  const Ptr<SC_CityScoreJL> scores = co_await manager->CityScoreRecord(id);
  if (const auto view = UIManager::Instance().OpenWindowReturnWin<CityBetScoreViewWindow>({})) view->ShowData(scores);
}

void CityBetWindow::SupportGang() {
  if (!cityData) return;
  // suportGangId may be the player's own guild or 0, which need not be among the contenders; then
  // nothing is asked.
  const Ptr<GangVieInfo> gang =
      cityData->Gangs.Find([&](const Ptr<GangVieInfo>& g) { return g && g->GangId == suportGangId; });
  if (!gang) return;
  UIUtils::MsgWindowAsk(FormatText(kAskSupport, Highlight(UIUtils::PlayerTextInRich(gang->GangName) + "？")),
                        {this, [this] { Support(); }}, {});
}

Task<> CityBetWindow::Support() {
  const Ref<CityBetManager> manager = Contest();
  if (!manager) co_return;
  const Ref<CityBetWindow> self = this;
  // A success reads the city again, and the redraw then takes the supported guild from the
  // server's reply rather than from suportGangId.
  if (co_await manager->SupportGang(id, suportGangId) && self) SetDataById(id);
}

void CityBetWindow::MassBattle() {
  if (const Ref<CityBetManager> manager = Contest()) manager->MassBattle(id);
  // The call gives no result to wait for, so the city is read again at once.
  SetDataById(id);
}

void CityBetWindow::SetArmy() {
  DrillGroundWindow::OpenPicker({this, [this](int army) { ArmySubmit(army); }}, ToLanguage(kJoinButton), true, true);
}

Task<> CityBetWindow::ArmySubmit(int32_t army) {
  const Ref<CityBetManager> manager = Contest();
  const Maybe<const MapCityDefine> define = cityData ? ToMapCityDefine(cityData->CityId) : nullptr;
  if (!manager || !define) co_return;
  const Ref<CityBetWindow> self = this;
  const bool joined = co_await manager->JoinCityBattle(define->Type, define->Id, army);
  if (!joined) {
    UIUtils::SimpleTips(ToLanguage(kJoinFailed));
    co_return;
  }
  // The player is told of the success even when the window has gone; just the reload depends on
  // it.
  if (self) SetDataById(id);
  UIUtils::SimpleTips(ToLanguage(kJoined));
}

void CityBetWindow::ArmyCancel(int32_t /*army*/) {
  if (const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>()) picker->FinishWindow();
}

void CityBetWindow::ShowCitySelect() {
  if (!cityListPanel) return;
  cityListPanel->SetActive(true);
  UIUtils::OutBounce(cityListPanel);
}

void CityBetWindow::HideCitySelect() {
  if (cityListPanel) cityListPanel->SetActive(false);
}

void CityBetWindow::ShowPPTWindow() { UIUtils::ShowPPTTutorial(kContestSlides); }

void CityBetWindow::OnClick_Close() { FinishWindow(); }

}  // namespace game
