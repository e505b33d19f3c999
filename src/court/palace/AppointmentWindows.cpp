// The king's own windows of the royal court: filling a post, from the ranking or by name, and the national policy.

#include "court/palace/AppointmentWindows.h"

#include <algorithm>

#include "assets/AC_Audio.h"
#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/time/Timer.h"
#include "config/app/Global.h"
#include "config/court/Offices.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/CourtPopups.h"
#include "court/office/OfficialManager.h"
#include "court/palace/OfficialPartyWindow.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/court/Offices.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

// Serves two ways of filling a court post, and the choice of a national policy. The ranking window
// and the search by name each store the post in Show, and both end in the same static UpGuan,
// which sends the request and announces an accepted appointment. The policy window keeps only the
// king's selection of its own; the policy in force and its end time come from the court message
// held by OfficialManager. It redraws its whole list when that message fires or the selection
// changes, and a timer running each frame keeps its countdown current.
COMPONENT(OfficialSelectPlayerItem, BaseListViewItem, FIELDS(indexTxt, nameTxt, scoreTxt, btnTxt, roleTxt, win),
          OPTIONAL(upBtn, downBtn), ACTIONS(OnBtnClick));
COMPONENT(OfficialSelectPlayerWindow, WindowBase,
          FIELDS(listView, bgImg, guanziNameTxt, inThisRoleNameTxt, tittleTxt, numTxt, emptyObj), OPTIONAL(tittleTxt2),
          ACTIONS(OnClose));
COMPONENT(AppointmentWindow, WindowBase,
          FIELDS(input, avatarImg, goldImg, nameTxt, goldTxt, tittleTxt, desTxt, btnTxt, playerEmptyObj,
                 playerNotEmptyObj),
          ACTIONS(OnSearch, OnAppointment, OnClose));
COMPONENT(GuoCeItem, Component, FIELDS(nameTxt, selectedObj, checkedObj, buffs, icon, window), ACTIONS(OnClick));
COMPONENT(GuoCeWindow, WindowBase, FIELDS(itemMod, timeTxt, button), ACTIONS(OnGuoCeChangeClick, OnClose));

namespace {

constexpr int32_t kKing = 32;
// Values of the Type column of a post's row. They decide the titles, the sound, the pop-up and
// whether the kill minimum applies.
constexpr int32_t kHonourType = 2, kPunishmentType = 3;
constexpr int32_t kSucceeded = 1;
constexpr TextId kVacant{1835}, kConfer{15134}, kDenounce{15135}, kHonourTitle{14996}, kPunishmentTitle{15137},
    kConferred{15574}, kDenounced{15575}, kForceHonour{15632}, kForcePunishment{15633}, kForceHonourNote{15648},
    kForcePunishmentNote{15647}, kNoNameGiven{15636}, kNobodyFound{15650}, kPolicyLeft{15578}, kAskPolicy{15017};

Ref<OfficialManager> Manager() {
  const auto document = GameDocument::Instance();
  return document ? document->OfficialManager : Ref<OfficialManager>();
}

// Gives 0 while the player's data is not loaded, so callers that compare ids then match no real
// player.
int64_t OwnId() {
  const auto document = GameDocument::Instance();
  const auto player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  return player ? player->Id : 0;
}

// Only the first pair of a price cell counts: x is the item id, y the amount. A blank cell or one
// that yields no pairs gives nullopt, which callers treat as having no price.
std::optional<IntPair> FirstPrice(std::string_view cell) {
  if (Trim(cell).empty()) return std::nullopt;
  const auto pairs = ParseExcelStringTool::GetIntVec2(cell, ',', ':');
  if (!pairs || pairs->empty()) return std::nullopt;
  return pairs->front();
}

}  // namespace

// ---- From the ranking

void OfficialSelectPlayerItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  // The list's payload is an index into win->datas. The pointer form of any_cast gives null for
  // another type instead of throwing, so such a row is left as it was.
  if (const auto* at = std::any_cast<int>(&data)) SetData(*at);
}

void OfficialSelectPlayerItem::SetData(int at) {
  index = at;
  const auto& candidate = win->datas[at];
  indexTxt->SetText(std::to_string(at + 1));
  UIUtils::SetPlayerText(nameTxt, candidate->PlayerName);
  scoreTxt->SetText(std::to_string(candidate->KillScore));
  btnTxt->SetText(ToLanguage(win->isUp ? kConfer : kDenounce));
  // The post held now comes from the map the window builds in Show. A candidate without a post
  // gets an empty text, which also wipes what the row showed before.
  const auto held = win->playerGuanzhiId.find(candidate->PlayerId);
  const auto post = held == win->playerGuanzhiId.end() ? Maybe<const GuanZhiDefine>() : ToGuanZhiDefine(held->second);
  roleTxt->SetText(post ? ToLanguage(post->NameId) : std::string());
}

void OfficialSelectPlayerItem::OnBtnClick() {
  // The index is checked again at the click, because a repeated Show empties and refills datas.
  if (win && index < win->datas.Count()) win->CefengPlayer(win->datas[index]->PlayerId);
}

Task<> OfficialSelectPlayerWindow::Show(int32_t guanzhiId) {
  guanId = guanzhiId;
  // The callback reads guanId when it runs, so the post has to be stored before this line.
  AsksOnOpening({this, [this] { Show(guanId); }});
  const auto manager = Manager();
  const auto seat = manager && manager->officialRolesDataDic.contains(guanzhiId)
                        ? manager->officialRolesDataDic.at(guanzhiId)
                        : Ptr<HuangGongPlayerData>();
  numTxt->SetText(std::to_string(seat ? seat->CanChangeTime : 0));
  // Maps each seated player to his post, for the rows to look up. Vacant seats carry player id 0
  // and are left out.
  playerGuanzhiId.clear();
  std::string holder = ToLanguage(kVacant);
  if (manager) {
    for (const auto& [post, record] : manager->officialRolesDataDic) {
      if (record->PlayerId != 0) playerGuanzhiId[record->PlayerId] = record->Guan;
    }
    if (manager->huanggongMes) {
      // The holder's name is taken from the court message, not from the seat records used above.
      // With no match, or with player id 0, the text stays at vacant.
      const auto first =
          manager->huanggongMes->Role.Find([guanzhiId](const auto& r) { return r && r->Guan == guanzhiId; });
      if (first && first->PlayerId != 0) holder = UIUtils::CleanPlayerText(first->Name);
    }
  }
  UIUtils::SetPlayerText(inThisRoleNameTxt, holder);
  OfficialPartyRole::ShowGuanzhiToCard(guanzhiId, guanziNameTxt, bgImg);
  const auto reply = co_await SendWithAwaiter<SC_GetPlayerLevelRank>(this, CS_GetPlayerLevelRank{});
  // The heading is already filled in before the wait; without a ranking there is nothing to choose
  // from, so the window closes.
  if (!reply.IsSuccess()) {
    FinishWindow();
    co_return;
  }
  datas.clear();
  const auto row = ToGuanZhiDefine(guanzhiId);
  if (row && row->Type == kHonourType) {
    tittleTxt->SetText(ToLanguage(kHonourTitle));
    if (tittleTxt2) tittleTxt2->SetText(ToLanguage(kHonourTitle));
  } else if (row && row->Type == kPunishmentType) {
    tittleTxt->SetText(ToLanguage(kPunishmentTitle));
    if (tittleTxt2) tittleTxt2->SetText(ToLanguage(kPunishmentTitle));
  }
  // Must be set before the list is updated: the rows read it for their button text, and UpGuan
  // later for its sound and pop-up.
  isUp = row && row->Type == kHonourType;
  const int64_t own = OwnId();
  const int32_t minimum = TableLoader::GlobalConfig().UpGuanNeedDayKill;
  for (const auto& candidate : reply.Result->Datas) {
    if (!candidate || candidate->PlayerId == own) continue;
    // The minimum binds honour posts only. With a minimum of 100, a lord with 99 kills is dropped
    // for an honour post but kept for a punishment, and one with exactly 100 passes both.
    if (isUp && candidate->KillScore < minimum) continue;
    datas.push_back(candidate);
  }
  emptyObj->SetActive(datas.empty());
  // The list receives positions instead of candidates, so datas must stay in step with it: each
  // row looks its candidate up there.
  List<int> rows;
  for (int i = 0; i < datas.Count(); ++i) rows.push_back(i);
  listView->UpdateList(rows);
}

Task<> OfficialSelectPlayerWindow::CefengPlayer(int64_t playerId) {
  // A refused request leaves the list open, so the king can pick somebody else.
  if (co_await UpGuan(playerId, guanId, isUp, false)) FinishWindow();
}

// Not tied to a window: the pop-up still comes when the window closed meanwhile.
Task<bool> OfficialSelectPlayerWindow::UpGuan(int64_t playerId, int32_t guanID, bool isUp, bool isForce) {
  // Type 1 marks an appointment by exception, 0 one from the ranking.
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_UpGuan{.PlayerId = playerId, .GuanId = guanID, .Type = isForce ? 1 : 0})
                         .WithAwaiter<SC_OperState>(true);
  // A reply alone is not enough: its State must also be 1, otherwise no sound or pop-up follows
  // and the caller keeps its window.
  if (!reply.IsSuccess() || reply.Result->State != kSucceeded) co_return false;
  AudioManagerExtension::PlaySound(isUp ? AC_Audio::Items::GZ_fengshang : AC_Audio::Items::GZ_bianchi);
  const std::string text = ToLanguage(isUp ? kConferred : kDenounced);
  const auto picture = AC_UI::GetAssetFromUI<Sprite>(isUp ? "fengguan" : "baiguan");
  UIManager::Instance().OpenWindow<ShowGiveWindow>(
      [text, picture](const Ref<ShowGiveWindow>& window) { window->ShowView(text, picture, true, 5); }, kPopUp);
  co_return true;
}

void OfficialSelectPlayerWindow::OnClose() { FinishWindow(); }

// ---- By name

void AppointmentWindow::Show(int32_t post) {
  guanzhiId = post;
  const auto row = ToGuanZhiDefine(post);
  // The picture and amount are written only when the post has a price; otherwise both keep their
  // present content.
  if (const auto price = row ? FirstPrice(row->RmConsume) : std::nullopt) {
    const auto item = ToItemDefine(price->x);
    goldImg->SetSprite(item ? AC_UI::GetAssetFromUI<Sprite>(item->IconName) : Ref<Sprite>());
    goldTxt->SetText(std::to_string(price->y));
  }
  const bool honour = row && row->Type == kHonourType;
  tittleTxt->SetText(ToLanguage(honour ? kForceHonour : kForcePunishment));
  btnTxt->SetText(ToLanguage(honour ? kForceHonour : kForcePunishment));
  desTxt->SetText(ToLanguage(honour ? kForceHonourNote : kForcePunishmentNote));
  // Starts with nobody chosen and without the tip, so a lord found for an earlier post cannot be
  // appointed to this one.
  RefreshPlayer(nullptr, false);
}

Task<> AppointmentWindow::OnSearch() {
  const std::string name = input->Text();
  // Trimming serves this check only: a name made of spaces and carriage returns is turned away,
  // while the request carries the text as typed.
  if (Trim(name, " \r").empty()) {
    UIUtils::SimpleTips(ToLanguage(kNoNameGiven), 0.6f, 1.2f);
    co_return;
  }
  const auto reply = co_await SendWithAwaiter<SC_SearchNamePlayer>(this, CS_SearchNamePlayer{.Name = name});
  // When the request fails, the lord found before stays chosen.
  if (reply.IsSuccess()) RefreshPlayer(reply.Result, true);
}

void AppointmentWindow::RefreshPlayer(Ptr<SC_SearchNamePlayer> data, bool showTip) {
  // No data, player id 0 and the king himself all count as nobody found. Clearing playerData below
  // is what makes the appointment button do nothing.
  const bool empty = !data || data->PlayerId == 0 || data->PlayerId == OwnId();
  playerEmptyObj->SetActive(empty);
  playerNotEmptyObj->SetActive(!empty);
  if (empty) {
    playerData = nullptr;
    if (showTip) UIUtils::SimpleTips(ToLanguage(kNobodyFound), 0.6f, 1.2f);
    return;
  }
  playerData = data;
  UIUtils::SetPlayerText(nameTxt, data->Name);
  if (const auto head = AC_UI::GetAssetFromUI<Sprite>(data->Head)) avatarImg->SetSprite(head);
}

Task<> AppointmentWindow::OnAppointment() {
  if (!playerData) co_return;
  const auto row = ToGuanZhiDefine(guanzhiId);
  // Sends the id of the lord last found, not the text in the input, so typing after a search
  // changes nothing until the next one.
  if (co_await OfficialSelectPlayerWindow::UpGuan(playerData->PlayerId, guanzhiId, row && row->Type == kHonourType,
                                                  true)) {
    FinishWindow();
  }
}

void AppointmentWindow::OnClose() { FinishWindow(); }

// ---- The national policy

List<std::string> GuoCeItem::GetBuffText(const KingBuffDefine& def) {
  List<std::string> lines;
  // The bonuses are two lookups away: the policy names a common buff, whose Addid lists the
  // additives. Ids without a row are skipped, so there may be fewer lines than ids.
  const auto buff = ToCommonBuffDefines(def.Buff);
  if (!buff) return lines;
  for (const int32_t id : buff->Addid) {
    if (const auto additive = ToAdditiveDefine(id)) lines.push_back(GetAddtiveText(*additive));
  }
  return lines;
}

std::string GuoCeItem::GetAddtiveText(const AdditiveDefine& addtive) {
  // Format is a divisor, and 0 means the value is used as it is, which also avoids dividing by
  // zero. The division drops the fraction: Value 1550 with Format 100 gives 15, shown as a green
  // "+15".
  const int value = addtive.Format != 0 ? addtive.Value / addtive.Format : addtive.Value;
  const std::string shown = value >= 0 ? "+" + std::to_string(value) : std::to_string(value);
  const std::string_view colour = value < 0 ? "#ff0000" : "#00ff00";
  return FormatText(TextId{addtive.DescId}, value) + " <color=" + std::string(colour) + ">" +
         Format(addtive.ValueFormat, shown) + "</color>";
}

void GuoCeItem::Show(const KingBuffDefine& row) {
  def = ToKingBuff(row.Id);
  nameTxt->SetText(ToLanguage(row.NameId));
  icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row.Icon));
  // Entries come back from a pool, so lines left by another policy are hidden before the new ones
  // are filled in.
  for (const auto& line : buffs) line->SetActive(false);
  const List<std::string> lines = GetBuffText(row);
  // Stops at the shorter of the two lists: five bonuses on three line objects show the first
  // three. Num is blanked because the value is already inside the text.
  for (int i = 0; i < std::min(lines.Count(), buffs.Count()); ++i) {
    buffs[i]->Name->SetText(lines[i]);
    buffs[i]->Num->SetText(std::string());
    buffs[i]->SetActive(true);
  }
}

void GuoCeItem::OnClick() {
  if (window && def) window->SelectGuoce(def->Id);
}

void GuoCeWindow::DoEnable() {
  WindowBase::DoEnable();
  // Paired with the removal in DoDisable, so a disabled window is not redrawn by court messages.
  if (const auto manager = Manager()) manager->OnHuangGongMesAction.Add(this, &GuoCeWindow::OnMes);
  frames_ = Timer::UpdateInEveryFrame({this, [this](Timer&) { UpdateTime(); }})->BindHost(this);
}

void GuoCeWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const auto manager = Manager()) manager->OnHuangGongMesAction.Remove(this, &GuoCeWindow::OnMes);
  if (frames_) frames_->Kill();
  frames_ = nullptr;
}

void GuoCeWindow::Show() {
  // With -1 no policy is marked and the change button stays hidden. Refresh alone keeps the
  // selection.
  selectedGuoCeId = -1;
  Refresh();
}

void GuoCeWindow::Refresh() {
  if (!_pool) _pool = GameObjectPool::CreateSetActivePool("GuoCePool", node);
  // The old copies go back before the loop asks for new ones, so a redraw reuses them instead of
  // adding to the list.
  for (const auto& old : entries_) _pool->Release(old);
  entries_.clear();
  const auto manager = Manager();
  const int32_t current = manager && manager->huanggongMes ? manager->huanggongMes->Guoce : 0;
  for (const auto row : TableLoader::Config().KingBuff()) {
    const auto copy = _pool->Get(itemMod->node, itemMod->node->Parent());
    // A pooled copy may sit anywhere among its siblings; moving each to the end keeps the entries
    // in table order.
    copy->SetAsLastSibling();
    copy->SetActive(true);
    entries_.push_back(copy);
    const auto entry = copy->Get<GuoCeItem>();
    entry->window = this;
    entry->Show(*row);
    entry->checkedObj->SetActive(row->Id == current);
    entry->selectedObj->SetActive(row->Id == selectedGuoCeId);
  }
  button->SetActive(AmIKing() && selectedGuoCeId >= 0);
  timeTxt->SetActive(current > 0);
  // The count kept so far is shown, and at once replaced by a new term's, so an old count never stays for a frame.
  ShowCountDown();
  UpdateTime();
}

bool GuoCeWindow::AmIKing() {
  const auto document = GameDocument::Instance();
  const auto player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  return player && player->Guanzhi == kKing;
}

void GuoCeWindow::SelectGuoce(int32_t guoceId) {
  // For other players the list is for reading only. The king's click redraws all entries, which
  // moves the mark from the old choice to the new.
  if (!AmIKing()) return;
  selectedGuoCeId = guoceId;
  Refresh();
}

Task<> GuoCeWindow::OnGuoCeChangeClick() {
  const auto row = ToKingBuff(selectedGuoCeId);
  // A priced policy is asked about first, and a refusal ends here; one without a price is sent at
  // once. The reply is not used: the check mark moves when the court message redraws the list.
  if (const auto price = row ? FirstPrice(row->Consume) : std::nullopt) {
    const std::string question =
        FormatText(kAskPolicy, UIUtils::ResourceFormatByInt(price->y), ItemNameWithColor(ToItemDefine(price->x)));
    if (!co_await UIUtils::MsgWindowAskAwait(question)) co_return;
  }
  co_await SendWithAwaiter<SC_OperState>(this, CS_GuoCe{.Id = selectedGuoCeId});
}

void GuoCeWindow::UpdateTime() {
  const auto manager = Manager();
  // The end time is cut from thousandths to whole seconds before the clock is subtracted: 90500
  // becomes 90, and at clock 60 that leaves 30.
  const int64_t end = manager && manager->huanggongMes ? manager->huanggongMes->GuoceTime / 1000 : 0;
  const int64_t left = end - ServerConnector::GameSvrTime().ClientTime();
  // Called each frame, but the text is rebuilt only when the number of seconds changes.
  if (left == timeCountDown) return;
  timeCountDown = left;
  ShowCountDown();
}

void GuoCeWindow::ShowCountDown() {
  const auto manager = Manager();
  const auto current = manager && manager->huanggongMes ? ToKingBuff(manager->huanggongMes->Guoce) : nullptr;
  if (!current) return;
  // The count can fall below zero before a new court message comes, so -5 is shown as 0.
  timeTxt->SetText(
      FormatText(kPolicyLeft, ToLanguage(current->NameId),
                 UIUtils::ToTimespanFormatStr(static_cast<int>(std::max<int64_t>(timeCountDown, 0)), true)));
}

// The argument is ignored, as Refresh reads the message from the manager. The king's selection
// survives the redraw.
void GuoCeWindow::OnMes(Ptr<SC_HuangGong>) { Refresh(); }

void GuoCeWindow::OnClose() { FinishWindow(); }

}  // namespace game
