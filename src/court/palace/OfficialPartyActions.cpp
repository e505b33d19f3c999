// What a player does in the royal court: the seat actions, the cup and egg effects and the gain pop-up.

#include "army/window/DrillGroundWindow.h"
#include "assets/AC_Audio.h"
#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/flow/ViewWaits.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/court/Offices.h"
#include "config/items/Items.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/CourtPopups.h"
#include "court/office/OfficialManager.h"
#include "court/palace/AppointmentWindows.h"
#include "court/palace/OfficialPartyWindow.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/court/Offices.h"
#include "ui/framework/CoverWhile.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/SmallDialogs.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

// Turns a click in the royal court into a window or a server request, and plays what follows. Seat
// actions work on the post in clickedRoleGuanzhiId, copied to a local before a wait or a callback
// so that a later click cannot change it. Congratulating, spurning and worshipping share one path:
// request, sound, for the first two a flight that lasts until its animation event clears a flag,
// and then a window with the gains. That window closes itself and passes the gains on as item
// tips.
COMPONENT(OfficialPartyGainItemWindow, WindowBase, FIELDS(itemMod, bgImg, tittleTxt), ACTIONS(Close));

namespace {

constexpr int32_t kKing = 32;
// Values of the Type column of a post's row; they select the sound, effect, background and title
// of an action.
constexpr int32_t kThroneType = 1, kHonourType = 2, kPunishmentType = 3;
constexpr int32_t kSucceeded = 1;
constexpr TextId kDismissed{15576}, kPardoned{15577}, kNoGift{10390}, kCongratulated{15859}, kSpurned{15860},
    kWorshipped{15861}, kRevoltWith{15044}, kAskAssembly{15624}, kKingOnly{15840}, kCourtHelp{15039},
    kCourtHelpTitle{12767};
constexpr float kPopupSeconds = 5, kGainSeconds = 3;
constexpr std::string_view kPlay = "play";

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), 0.6f, 1.2f); }

Ref<Sprite> UiSprite(std::string_view name) { return AC_UI::GetAssetFromUI<Sprite>(std::string(name)); }

// Text and picture are fetched first and captured by value, so the callback does not depend on
// this call's locals.
void Popup(TextId text, std::string_view sprite) {
  const std::string line = ToLanguage(text);
  const auto picture = UiSprite(sprite);
  UIManager::Instance().OpenWindow<ShowGiveWindow>(
      [line, picture](const Ref<ShowGiveWindow>& window) { window->ShowView(line, picture, true, kPopupSeconds); },
      kPopUp);
}

}  // namespace

// ---- Seat actions

void OfficialPartyWindow::On_cefengClick() {
  OnAfterRoleActionBtnClick();
  // Read after OnAfterRoleActionBtnClick, so that call has to leave clickedRoleGuanzhiId in place.
  const int32_t post = clickedRoleGuanzhiId;
  UIManager::Instance().OpenWindow<OfficialSelectPlayerWindow>(
      [post](const Ref<OfficialSelectPlayerWindow>& window) { window->Show(post); }, kPopUp);
}

void OfficialPartyWindow::On_pogetiba() { OnForceUoGuan(); }

void OfficialPartyWindow::On_pogebianchi() { OnForceUoGuan(); }

// Serves both buttons above: AppointmentWindow picks the honour or punishment wording from the
// post's Type, so only the post is passed.
void OfficialPartyWindow::OnForceUoGuan() {
  OnAfterRoleActionBtnClick();
  const int32_t post = clickedRoleGuanzhiId;
  UIManager::Instance().OpenWindow<AppointmentWindow>(
      [post](const Ref<AppointmentWindow>& window) { window->Show(post); }, kPopUp);
}

Task<> OfficialPartyWindow::On_bamianClick() {
  OnAfterRoleActionBtnClick();
  const int32_t post = clickedRoleGuanzhiId;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_DownGuan{.Id = post});
  if (!reply.IsSuccess() || reply.Result->State != kSucceeded) co_return;
  const auto row = ToGuanZhiDefine(post);
  // Lifting a punishment is good news and gets the sound and picture of an honour. Other types,
  // and a post without a row, count as a dismissal.
  if (row && row->Type == kPunishmentType) {
    AudioManagerExtension::PlaySound(AC_Audio::Items::GZ_fengshang);
    Popup(kPardoned, "fengguan");
  } else {
    AudioManagerExtension::PlaySound(AC_Audio::Items::GZ_bianchi);
    Popup(kDismissed, "baiguan");
  }
}

// Resigning asks nothing first; the next court message shows the seat empty.
Task<> OfficialPartyWindow::On_ciguanClick() {
  OnAfterRoleActionBtnClick();
  co_await SendWithAwaiter<SC_OperState>(this, CS_ByeGuan{});
}

void OfficialPartyWindow::On_zhuheClick() { ZhuHeTuoQi(); }

void OfficialPartyWindow::On_tuoqiClick() { ZhuHeTuoQi(); }

void OfficialPartyWindow::On_mobai() { ZhuHeTuoQi(); }

Task<> OfficialPartyWindow::ZhuHeTuoQi() {
  OnAfterRoleActionBtnClick();
  const int32_t post = clickedRoleGuanzhiId;
  const auto row = ToGuanZhiDefine(post);
  // The card only tells the effect where to fly and may be missing; the request does not depend on
  // it.
  const auto card = roles.Find([post](const auto& role) { return role && role->guanzhiId == post; });
  const auto reply = co_await SendWithAwaiter<SC_SayGuan>(this, CS_SayGuan{.Id = post});
  // A failed request and a Result other than 1 end alike, with the tip and no effect.
  if (!reply.IsSuccess() || reply.Result->Result != kSucceeded) {
    Tip(kNoGift);
    co_return;
  }
  // Without a row the type is unknown, so neither effect nor gain window can be chosen, though the
  // server has accepted the action.
  if (!row) co_return;
  {
    // The mask stands while the cup or the egg flies, and goes however the flight ends.
    const CoverWhile cover(maskImg);
    switch (row->Type) {
      case kHonourType:
        AudioManagerExtension::PlaySound(AC_Audio::Items::GZ_zhuhe);
        // The cup aims at the name picture, the egg at the card itself; without a card both go to
        // the zero position. Waiting here keeps the mask up until the flight is over.
        co_await Cup(card ? card->officialNameImg->node->Position() : Vec3{});
        break;
      case kPunishmentType:
        AudioManagerExtension::PlaySound(AC_Audio::Items::GZ_tuoqi);
        co_await Egg(card ? card->node->Position() : Vec3{});
        break;
      // Worship has a sound but no flight, so the block ends at once.
      case kThroneType: AudioManagerExtension::PlaySound(AC_Audio::Items::GZ_mobai); break;
      default: break;
    }
  }
  // The mask's block has ended by now, so the gain window does not open under it.
  std::string background;
  TextId title{0};
  switch (row->Type) {
    case kHonourType: background = "zhuheditu", title = kCongratulated; break;
    case kPunishmentType: background = "jidanBg03", title = kSpurned; break;
    case kThroneType: background = "dashang01", title = kWorshipped; break;
    default: co_return;
  }
  const auto gains = reply.Result;
  const std::string heading = ToLanguage(title);
  UIManager::Instance().OpenWindow<OfficialPartyGainItemWindow>(
      [gains, background, heading](const Ref<OfficialPartyGainItemWindow>& window) {
        window->Show(gains, background, heading);
      },
      kPopUp);
}

void OfficialPartyWindow::On_qiyiClick() {
  OnAfterRoleActionBtnClick();
  AudioManagerExtension::PlaySound(AC_Audio::Items::GZ_qiyi);
  // The revolt needs an army, so the request is not sent here but from QiYiMes, once the picker
  // calls back with the chosen army's id.
  if (const auto picker = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(kPopUp)) {
    picker->InitDefaultFight({this, &OfficialPartyWindow::QiYiMes}, ToLanguage(kRevoltWith), true, true);
  }
}

// Sent without waiting; no reply is handled here.
void OfficialPartyWindow::QiYiMes(int armyId) { ServerConnector::SendToGameSvr(CS_GuanZhiQiYi{.ArmyId = armyId}); }

void OfficialPartyWindow::On_dazhaohui() {
  OnAfterRoleActionBtnClick();
  // The price of an assembly stands in the king's own row, whichever seat was clicked. Without a
  // price nothing is asked and nothing is sent.
  const auto throne = ToGuanZhiDefine(kKing);
  const auto pairs = throne ? ParseExcelStringTool::GetIntVec2(throne->RmConsume, ',', ':') : nullptr;
  if (!pairs || pairs->empty()) return;
  const IntPair cost = pairs->front();
  // In the pair, x is the item id and y the amount: {7, 200} asks for 200 of item 7.
  const std::string question = FormatText(kAskAssembly, cost.y, ItemNameWithColor(ToItemDefine(cost.x)));
  if (const auto ask = UIManager::Instance().OpenWindowReturnWin<AskWithImgWindow>(kPopUp)) {
    ask->Show(question, {this, [this](bool yes) {
                           if (yes) SendShengzhi();
                         }});
  }
}

Task<> OfficialPartyWindow::SendShengzhi() { co_await SendWithAwaiter<SC_OperState>(this, CS_NoticeHuangGong{}); }

void OfficialPartyWindow::OnGuoCeClick() {
  const auto manager = _mgr();
  // A court message that has not come yet counts as not being king. GuoCeWindow tests the player's
  // own data instead, so the two checks rest on different sources.
  if (!manager || !manager->huanggongMes || manager->huanggongMes->Myrole != kKing) {
    Tip(kKingOnly);
    return;
  }
  UIManager::Instance().OpenWindow<GuoCeWindow>([](const Ref<GuoCeWindow>& window) { window->Show(); }, kPopUp);
}

void OfficialPartyWindow::OnHelpClick() {
  UIManager::Instance().OpenWindow<TipPanelColorWindow>(
      [](const Ref<TipPanelColorWindow>& window) { window->Show(ToLanguage(kCourtHelp), ToLanguage(kCourtHelpTitle)); },
      kPopUp);
}

// ---- Effects

Task<> OfficialPartyWindow::Cup(Vec3 pos) { co_await PlayEffect(cupAnimation, &isCupping, pos); }

Task<> OfficialPartyWindow::Egg(Vec3 pos) { co_await PlayEffect(eggAnimation, &isEgging, pos); }

// Runs until the effect's own end event clears the flag.
Task<> OfficialPartyWindow::PlayEffect(Ref<Animator> animator, bool* flag, Vec3 pos) {
  *flag = true;
  // Moved while still hidden, so the effect does not flash at its last target.
  animator->node->SetPosition(pos);
  animator->node->SetActive(true);
  animator->SetBool(std::string(kPlay), true);
  while (*flag) co_await WaitForUpdate(this);
  // Lowered again so that the next call changes the parameter and can start the animation anew.
  animator->SetBool(std::string(kPlay), false);
  animator->node->SetActive(false);
}

void OfficialPartyWindow::OnCupEnd() { isCupping = false; }

void OfficialPartyWindow::OnEggEnd() { isEgging = false; }

// Passes the animation's end event on to the window that waits in PlayEffect; without a window the
// event is dropped.
void CupAndEggAnimationEvent::OnCupEnd() {
  if (win) win->OnCupEnd();
}

void CupAndEggAnimationEvent::OnEggEnd() {
  if (win) win->OnEggEnd();
}

// Ends the egg just as OnEggEnd does. If both events fire in one flight, the second finds the flag
// already cleared and changes nothing.
void CupAndEggAnimationEvent::OnEggEnd2() {
  if (win) win->OnEggEnd();
}

// ---- Gains

Task<> OfficialPartyGainItemWindow::Show(Ptr<SC_SayGuan> reply, std::string bgImgName, std::string tittle) {
  // Kept as a member because Close builds the item tips from it later.
  data = std::move(reply);
  if (!_itemsPool) _itemsPool = GameObjectPool::CreateSetActivePool("ItemsPool", node);
  // Copies from an earlier showing return to the pool first, so old gains do not stand beside the
  // new ones.
  for (const auto& old : items_) _itemsPool->Release(old);
  items_.clear();
  for (const auto& item : data->Item) {
    const auto copy = _itemsPool->Get(itemMod->node, itemMod->node->Parent());
    copy->SetAsLastSibling();
    copy->SetActive(true);
    items_.push_back(copy);
    if (const auto view = copy->Get<ItemShowView>()) view->SetConfigId(item->ItemId, item->ItemNum, true);
  }
  bgImg->SetSprite(UiSprite(bgImgName));
  tittleTxt->SetText(std::move(tittle));
  co_await WaitForSeconds(this, kGainSeconds);
  // Goes through Close instead of finishing the window directly, so the item tips also appear when
  // the time runs out.
  Close();
}

void OfficialPartyGainItemWindow::Close() {
  List<IntPair> items;
  // Close is also a button action and may run before Show has stored a reply; the list of tips is
  // then empty.
  if (data) {
    for (const auto& item : data->Item) items.push_back({item->ItemId, item->ItemNum});
  }
  UIUtils::SimpleItemTipsList(items);
  FinishWindow();
}

}  // namespace game
