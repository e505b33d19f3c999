/*
 * Runs the royal court window: seat cards, the officials list, the policy's bonuses, a seat's
 * action menu and the talk bubble. DynamicCall leads to Show, which starts the talk loop, clears
 * the visitors and asks to enter; the visitor loop starts only once entry is granted. The court's
 * data is drawn when the shared OfficialManager raises OnHuangGongMesAction, which reaches
 * Resfresh; cards and rows then look up their holders in that manager's dictionary. Loops remember
 * showGeneration_ and stop after a wait if a newer Show has raised it. A timer that lives from
 * DoEnable to DoDisable moves the visitors every frame.
 */
#include "court/palace/OfficialPartyWindow.h"

#include "assets/AC_Audio.h"
#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/flow/ViewWaits.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "common/time/Timer.h"
#include "common/value/RandomUtils.h"
#include "config/court/Offices.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/OfficialManager.h"
#include "court/palace/AppointmentWindows.h"
#include "engine/anim/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/court/Offices.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(OfficialPartyRole, Component,
          FIELDS(guanzhiId, officialNameTxt, playerNameTxt, officialNameImg, optionPos, window), ACTIONS(OnClick));
COMPONENT(OfficialPartyLeftListItem, Component, FIELDS(officialNameTxt, flowerNumTxt, officialNameBgImg, buffTxts, id));
COMPONENT(HuangGongFly, Component, FIELDS(nameTxt), OPTIONAL(scaleAnim));
COMPONENT(CupAndEggAnimationEvent, Component, FIELDS(win), ACTIONS(OnCupEnd, OnEggEnd, OnEggEnd2));
COMPONENT(OfficialPartyWindow, WindowBase,
          FIELDS(roles, kingBuffNameTxt, leftListItems, buffItemMod, buffEmpty, kingFllowerTxt, roleBtns, bamian,
                 shemian, cefeng, cefengBtnTxt, cefengBtnImg, ciguan, zhuhe, qiyi, tuoqi, mobai, dachaohui, pogetiba,
                 pogebianchi, maskImg, cupAnimation, eggAnimation, talk, talkTxt, flyMod),
          OPTIONAL(talkDuration, askTime, testNum, isTest, maxQueueCount, flySpeed, flyOneTime),
          ACTIONS(OnBgClicked, On_cefengClick, On_pogetiba, On_pogebianchi, On_bamianClick, On_ciguanClick,
                  On_zhuheClick, On_tuoqiClick, On_mobai, On_qiyiClick, On_dazhaohui, OnGuoCeClick, OnHelpClick,
                  OnClose));

namespace {

// A post id, compared both with the tapped seat and with the player's own Myrole.
constexpr int32_t kKing = 32;
constexpr int32_t kHonourType = 2, kPunishmentType = 3;
constexpr TextId kVacant{1835}, kConfer{15134}, kDenounce{15135}, kVacantSeat{15366};
constexpr std::string_view kNoPost = "未指定", kNoName = "未定义";

// A text made only of spaces and carriage returns counts as missing. Otherwise the text is
// returned untrimmed.
std::string NameOr(int32_t textId) {
  const std::string text = ToLanguage(textId);
  return Trim(text, " \r").empty() ? std::string(kNoName) : text;
}

// A post's seat in the last court message; none for a vacant one.
Ptr<HuangGongPlayerData> Holder(const Ref<OfficialManager>& manager, int32_t post) {
  if (!manager) return nullptr;
  const auto at = manager->officialRolesDataDic.find(post);
  return at == manager->officialRolesDataDic.end() ? nullptr : at->second;
}

// An entry in the dictionary is not enough: it may carry PlayerId 0, which means nobody holds the
// post.
bool Occupied(const Ref<OfficialManager>& manager, int32_t post) {
  const auto seat = Holder(manager, post);
  return seat && seat->PlayerId != 0;
}

}  // namespace

// ---- Seat cards

void OfficialPartyRole::OnEnable() {
  if (const auto button = node->Get<Button>()) {
    // Clearing first keeps one handler on the button however often the card is enabled; otherwise
    // one tap would call the window several times.
    button->onClick.Clear();
    button->onClick.Add(this, &OfficialPartyRole::Tapped);
  }
}

void OfficialPartyRole::Tapped() {
  if (window) window->OnRoleClicked(guanzhiId);
}

void OfficialPartyRole::OnClick() {}

void OfficialPartyRole::Show(OfficialPartyWindow*) {
  // Returning before anything is activated leaves the plate and the player's name hidden, as the
  // window's Show set them.
  if (guanzhiId == 0) {
    officialNameTxt->SetText(std::string(kNoPost));
    return;
  }
  officialNameImg->SetActive(true);
  playerNameTxt->node->Parent()->SetActive(true);
  ShowGuanzhiToCard(guanzhiId, officialNameTxt, officialNameImg);
  const auto document = GameDocument::Instance();
  // Without a document the manager is null, Holder finds nothing and the card reads as vacant.
  const auto seat = Holder(document ? document->OfficialManager : Ref<OfficialManager>(), guanzhiId);
  if (seat && seat->PlayerId != 0) {
    UIUtils::SetPlayerText(playerNameTxt, seat->Name);
  } else {
    playerNameTxt->SetText(ToLanguage(kVacant));
  }
}

// A post without a row leaves the text and plate untouched. NameColor is put after the '#', so it
// must hold the bare digits: "FF0000" gives "<color=#FF0000>".
void OfficialPartyRole::ShowGuanzhiToCard(int32_t guanzhiId, const Ref<Text>& txt, const Ref<Image>& guanzhiBg) {
  const auto row = ToGuanZhiDefine(guanzhiId);
  if (!row) return;
  txt->SetText("<color=#" + row->NameColor + ">" + NameOr(row->NameId) + "</color>");
  guanzhiBg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->NameBgImg));
  // The size is taken from the current sprite, so this has to follow SetSprite.
  guanzhiBg->SetNativeSize();
  // Until then the plate stands hidden, never as a blank box.
  guanzhiBg->node->SetActive(true);
}

// ---- Officials list

void OfficialPartyLeftListItem::Show(const GuanZhiDefine& def, const Ptr<HuangGongPlayerData>& data) {
  // ShowGuanzhiToCard at the end replaces this plain name with the coloured one when it finds the
  // post's row.
  officialNameTxt->SetText(ToLanguage(def.NameId));
  // Rows are refilled at every court message, so old lines are wiped first; a post with fewer
  // bonuses would otherwise keep some of the last ones.
  for (const auto& line : buffTxts) line->SetText(std::string());
  if (data) {
    flowerNumTxt->SetText("x" + std::to_string(data->Time));
    const List<std::string> lines = GetBuffStringOfOfficial(data->Guan);
    // The shorter list sets the limit: four bonuses over three texts show the first three, and two
    // bonuses leave the third text empty.
    for (int i = 0; i < std::min(lines.Count(), buffTxts.Count()); ++i) buffTxts[i]->SetText(lines[i]);
  } else {
    flowerNumTxt->SetText(std::string());
  }
  OfficialPartyRole::ShowGuanzhiToCard(def.Id, officialNameTxt, officialNameBgImg);
}

List<std::string> OfficialPartyLeftListItem::GetBuffStringOfOfficial(int32_t officialId) {
  List<std::string> lines;
  const auto row = ToGuanZhiDefine(officialId);
  if (!row) return lines;
  for (const int32_t id : row->Buff) {
    // Ids without a row are skipped, so the result can be shorter than the post's Buff list.
    if (const auto additive = ToAdditiveDefine(id)) lines.push_back(GuoCeItem::GetAddtiveText(*additive));
  }
  return lines;
}

// ---- The window

Ref<OfficialManager> OfficialPartyWindow::_mgr() const {
  const auto document = GameDocument::Instance();
  return document ? document->OfficialManager : Ref<OfficialManager>();
}

void OfficialPartyWindow::DoEnable() {
  WindowBase::DoEnable();
  AddListenMes();
  // Gains are shown by the court's own pop-up; the tips of items gained wait.
  UIUtils::PauseItemTips(true);
  frames_ = Timer::UpdateInEveryFrame({this, [this](Timer&) { FlyUpdate(); }})->BindHost(this);
}

// Undoes what DoEnable set up. Without the resume, item tips would stay paused after the court is
// closed, and the frame timer has to be killed before its handle is dropped.
void OfficialPartyWindow::DoDisable() {
  WindowBase::DoDisable();
  RemoveListenMes();
  UIUtils::ResumeItemTips();
  if (frames_) frames_->Kill();
  frames_ = nullptr;
}

void OfficialPartyWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  Show();
}

void OfficialPartyWindow::AddListenMes() {
  // DoEnable and Show both come here. The flag keeps the handler from being added twice, which
  // would redraw the court twice for each message.
  if (mesListened) return;
  if (const auto manager = _mgr()) manager->OnHuangGongMesAction.Add(this, &OfficialPartyWindow::OnHuangGongMes);
  mesListened = true;
}

void OfficialPartyWindow::RemoveListenMes() {
  if (!mesListened) return;
  if (const auto manager = _mgr()) manager->OnHuangGongMesAction.Remove(this, &OfficialPartyWindow::OnHuangGongMes);
  mesListened = false;
}

Task<> OfficialPartyWindow::Show() {
  // The loops of an earlier Show end here: an edict's jump into an open court starts them afresh.
  ++showGeneration_;
  // Read again it asks for the visitors only: entering the court again would log the lord's visit once more, and the
  // court's seats come by its own push.
  AsksOnOpening({this, [this] { AskAndShowFly(false); }});
  // Started after the generation was raised, so the loop remembers the new number. It is not
  // awaited: the talk runs on beside the request below.
  StartTalk();
  InitFlys();
  roleBtns->SetActive(false);
  for (const auto& role : roles) {
    // Plates and names stay hidden until a court message arrives; the card's own Show brings them
    // back for seats with a post.
    role->officialNameImg->SetActive(false);
    role->playerNameTxt->node->Parent()->SetActive(false);
  }
  // Has to come before the request, so that a push arriving around the reply finds its listener.
  AddListenMes();
  // Resfresh uses this pool without checking it, so it is made before the court is asked for.
  if (!buffPool) buffPool = GameObjectPool::CreateSetActivePool("BuffPool", node);
  const auto reply = co_await SendWithAwaiter<SC_HuangGong>(this, CS_HuangGong{});
  // A failed request and a refused entry end alike: the window closes and no visitor polling
  // starts.
  if (!reply.IsSuccess() || reply.Result->CanEnter != 1) {
    FinishWindow();
    co_return;
  }
  ShowFlys();
}

void OfficialPartyWindow::OnHuangGongMes(Ptr<SC_HuangGong> mes) { Resfresh(std::move(mes)); }

Task<> OfficialPartyWindow::Resfresh(Ptr<SC_HuangGong> mes) {
  const auto manager = _mgr();
  // The order matches GiftTime: entry 0 belongs to mobai, 1 to zhuhe and 2 to tuoqi.
  const Ref<Node> gifts[] = {mobai, zhuhe, tuoqi};
  for (int i = 0; i < 3; ++i) {
    // A missing entry counts as zero. With GiftTime holding 1 and 0, the first button is
    // available, the second is not, and neither is the third, which has no entry.
    const bool none = i >= mes->GiftTime.Count() || mes->GiftTime[i] == 0;
    if (const auto effect = gifts[i]->Get<ButtonEffect>()) effect->SetStatus(none, none);
  }
  for (const auto& row : leftListItems) {
    const auto def = ToGuanZhiDefine(row->id);
    if (def) row->Show(*def, Holder(manager, row->id));
  }
  for (const auto& role : roles) role->Show(this);
  const auto king = Holder(manager, kKing);
  kingFllowerTxt->SetText(king ? "x" + std::to_string(king->Time) : std::string("0"));

  // Last time's lines go back to the pool before new ones are taken; otherwise the list would grow
  // with every message.
  for (const auto& line : buffLines_) buffPool->Release(line);
  buffLines_.clear();
  // A Guoce without a row gives no lines and an empty name, and buffEmpty is shown in their place.
  const auto policy = ToKingBuff(mes->Guoce);
  const List<std::string> lines = policy ? GuoCeItem::GetBuffText(*policy) : List<std::string>{};
  for (const auto& line : lines) {
    const auto copy = buffPool->Get(buffItemMod->node, buffItemMod->node->Parent());
    // A pooled copy keeps its old place among its siblings; moving it last puts the lines in the
    // policy's order.
    copy->SetAsLastSibling();
    copy->SetActive(true);
    buffLines_.push_back(copy);
    if (const auto view = copy->Get<EquipAttrNameAndNum>()) view->Name->SetText(line);
  }
  kingBuffNameTxt->SetText(policy ? ToLanguage(policy->NameId) : std::string());
  buffEmpty->SetActive(lines.empty());
  // The name is laid out over its new lines in this frame's layout pass; hiding it for a frame would blink it at
  // every change of the court.
  co_return;
}

void OfficialPartyWindow::HideAllBtns() {
  roleBtns->SetActive(false);
  for (const auto& button :
       {bamian, shemian, cefeng, ciguan, zhuhe, qiyi, tuoqi, mobai, dachaohui, pogetiba, pogebianchi}) {
    button->SetActive(false);
  }
}

void OfficialPartyWindow::OnBgClicked() { roleBtns->SetActive(false); }

void OfficialPartyWindow::OnAfterRoleActionBtnClick() { roleBtns->SetActive(false); }

// Builds the menu for the tapped seat from three things: the post's type, whether it is held, and
// the player's own post. The menu is closed first and opened only at the end, so each early return
// leaves it shut.
void OfficialPartyWindow::OnRoleClicked(int32_t guanzhiId) {
  clickedRoleGuanzhiId = guanzhiId;
  const auto card = roles.Find([guanzhiId](const auto& role) { return role && role->guanzhiId == guanzhiId; });
  // Without a card or an option point, the menu keeps its last position and pivot.
  if (card && card->optionPos) {
    roleBtns->SetPosition(card->optionPos->Position());
    // The point's pivot says which edge of the menu it holds: a low seat's menu rises, a high one's hangs.
    roleBtns->SetPivot(card->optionPos->Pivot());
  }
  HideAllBtns();
  const auto manager = _mgr();
  const bool occupied = Occupied(manager, guanzhiId);
  const auto row = ToGuanZhiDefine(guanzhiId);
  if (!row) return;
  // One button serves both types, so its label and icon are changed here. Other types leave them
  // as they were.
  if (row->Type == kHonourType) {
    cefengBtnTxt->SetText(ToLanguage(kConfer));
    cefengBtnImg->SetSprite(AC_UI::GetAssetFromUI<Sprite>("TB0387_Iconcefeng"));
  } else if (row->Type == kPunishmentType) {
    cefengBtnTxt->SetText(ToLanguage(kDenounce));
    cefengBtnImg->SetSprite(AC_UI::GetAssetFromUI<Sprite>("TB0392_Iconbianchi"));
  }
  const int32_t myrole = manager && manager->huanggongMes ? manager->huanggongMes->Myrole : 0;
  const bool king = myrole == kKing;
  // An empty seat offers others nothing but a tip. The king goes on, since he still gets the
  // buttons for a vacant post.
  if (!occupied && !king) {
    UIUtils::SimpleTips(ToLanguage(kVacantSeat), 0.6f, 1.2f);
    return;
  }
  List<Ref<Node>> shown;
  // The king's own choices come first, and the general ones below are added to them. On another
  // player's honour seat he gets cefeng, pogetiba and bamian, then zhuhe; if it is empty, only
  // cefeng and pogetiba.
  if (king) {
    if (guanzhiId == kKing) {
      shown.push_back(dachaohui);
    } else if (row->Type == kHonourType) {
      shown.push_back(cefeng);
      shown.push_back(pogetiba);
      if (occupied) shown.push_back(bamian);
    } else {
      shown.push_back(cefeng);
      shown.push_back(pogebianchi);
      if (occupied) shown.push_back(shemian);
    }
  }
  // On the player's own seat the post can be laid down, but the holder gets neither zhuhe nor
  // tuoqi for himself.
  if (myrole == guanzhiId) {
    if (row->Type == kHonourType) shown.push_back(ciguan);
    if (row->Type == kPunishmentType) shown.push_back(qiyi);
  } else if (occupied) {
    if (row->Type == kHonourType) shown.push_back(zhuhe);
    if (row->Type == kPunishmentType) shown.push_back(tuoqi);
  }
  // An empty throne has already returned above for anyone but the king, so there is a holder here.
  if (!king && guanzhiId == kKing) shown.push_back(mobai);
  if (shown.empty()) return;
  for (const auto& button : shown) button->SetActive(true);
  roleBtns->SetActive(true);
  UIUtils::OutBounce(roleBtns);
  // What a seat says is not left under the menu that opens over it.
  talk->SetActive(false);
}

// A seat's menu is drawn over the hall's bubble: a seat whose bubble it would cover keeps quiet while it is open.
bool OfficialPartyWindow::BubbleUnderMenu() const {
  // A closed menu covers nothing. The test is on the bubble child's screen rectangle, and without
  // such a child the seat may speak.
  if (!roleBtns->ActiveInHierarchy()) return false;
  const Ref<Node> bubble = talk->Find("bubble");
  return bubble && engine::CanvasSpace::ScreenRect(bubble).Overlaps(engine::CanvasSpace::ScreenRect(roleBtns));
}

Task<> OfficialPartyWindow::StartTalk() {
  const int generation = showGeneration_;
  talk->SetActive(false);
  // Without this check the search below would never end in a court where no card has a post.
  if (std::ranges::none_of(roles, [](const auto& role) { return role && role->guanzhiId != 0; })) co_return;
  while (generation == showGeneration_) {
    Ref<OfficialPartyRole> card;
    while (!card || card->guanzhiId == 0) {
      card = roles[RandomUtils::RandomInt(0, roles.Count())];
      // A miss waits for the next frame, so the search does not spin within one.
      if (!card || card->guanzhiId == 0) co_await WaitForUpdate(this);
    }
    // A round is this pause of 1 to 3 seconds plus talkDuration + 1. With a talkDuration of 2 that
    // makes 4 to 6 seconds.
    co_await WaitForSeconds(this, RandomUtils::Range(1.f, 3.f));
    if (generation != showGeneration_) co_return;
    const auto row = ToGuanZhiDefine(card->guanzhiId);
    // The bubble is moved before the test, because BubbleUnderMenu measures it where it stands. A
    // seat kept quiet still uses up its round.
    talk->SetPosition(card->node->Position());
    if (row && !row->Talk.empty() && !BubbleUnderMenu()) {
      talkTxt->SetText(ToLanguage(row->Talk[RandomUtils::RandomInt(0, static_cast<int>(row->Talk.size()))]));
      talk->SetActive(true);
    }
    co_await WaitForSeconds(this, talkDuration + 1);
    talk->SetActive(false);
  }
}

void OfficialPartyWindow::OnClose() { FinishWindow(); }

}  // namespace game
