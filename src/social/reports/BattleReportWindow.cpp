/*
 * Shows one battle mail, or one rally mail, in a view that is reused from mail to mail. ShowData
 * lets the base store the mail, picks the battle record that belongs to its kind and closes the
 * view if there is nothing to show; otherwise the Init methods fill the parts one after another
 * from the stored members. A rally has its own record and ShowData but shares most of these steps.
 * Because the view is reused, each step also has to undo what the previous mail left behind. The
 * engagement rows report back through a callback when they fold, so that the list around them is
 * refitted.
 */
#include "social/reports/BattleReportWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "social/chat/ReceivedText.h"
#include "social/mail/MailUtils.h"
#include "social/reports/BattleMailGroupItem.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/Fitters.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

// The record serves the battle view and the rally view alike. The heads and the arrow are filled
// by InitParticipants, which the rally does not call, while the mass and team count entries are
// filled by the rally alone, so these are optional.
RECORD(BattleReportWindow::Data,
       FIELDS(fightCordLbl, timeLbl, soldierNum, soldierLast, soldierHurtChange, soldierHurt, soldierDied,
              targetCountTxt, targetDiedCountTxt, catchTxt, becatchTxt, wallDefenceTxt, contentTxt, fightPosName,
              gridCount, groupGrid, scrollRect),
       OPTIONAL(fightCordBtn, selfHeadItem, targetHeadItem, arrowTrans, itemTitle, teamHeightFitter, infoHeightFitter,
                itemGridHeightFitter, itemHeightFitter, bottomBtnsObjs, massIcon, massName, selfTeamCount,
                tarTeamCount));
COMPONENT(BattleReportWindow, MailBaseWindow, FIELDS(data), ACTIONS(FightCordBtn));
COMPONENT(MassReportWindow, BattleReportWindow, OPTIONAL(self, tar));
// The ShowData of this view has an empty body and does not call the base's, so a mail passed to it
// is not stored or shown by that call.
COMPONENT(BattleReportOtherWindow, MailBaseWindow);

namespace {

constexpr TextId kFightSold{11072}, kFightSoldLast{11073}, kWall{11074}, kWallLast{11076}, kEnemyAll{11078},
    kEnemyLost{11080};
constexpr TextId kItemTitle{11085}, kItemsLost{11083}, kItemsWon{11084};
constexpr int kCaptured = 30401, kCapturedFromUs = 30402;
constexpr std::string_view kTimePattern = "yy-MM-dd HH:mm";
// The server writes this line itself for a wall that held: devices left, defences unbroken, nothing plundered.
constexpr std::string_view kWallHeld = "城墙器械剩余：{0}，尚未攻破敌方城防，未能掠夺到资源。";
constexpr int kWinLook = 1, kLoseLook = 2;
constexpr Vec3 kItemScale{0.7f, 0.7f, 1.f};

void Show(const Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// Takes components such as texts and buttons and switches the node they sit on. For a Ref<Node>
// the plain overload above is chosen, because a non-template function wins over an equally good
// template.
template <class T>
void Show(const Ref<T>& part, bool shown) {
  if (part) part->node->SetActive(shown);
}

void Refit(const Ref<UIContentHeightFitter>& fitter) {
  if (fitter) fitter->SetHeight();
}

std::string Number(int64_t value) { return Format("{0}", value); }

// Gives an empty name while the player's data is not there; IdentifySides then normally finds no
// own side and falls back to the order of the report.
std::string PlayerName() {
  const auto player = GameDocument::Instance()->PlayerManager;
  return player && player->mPlayerData ? player->mPlayerData->Name : std::string();
}

void ShowHead(const Ref<UIHeadItem>& head, const Ptr<FightObjectInfo>& side) {
  if (!head || !side) return;
  head->SetData(side->Head, side->Name, "", Number(side->Power), false);
  // SetData is handed the name too, so this call has to follow it for the player-text form to be
  // what the label ends up with.
  UIUtils::SetPlayerText(head->NameLbl, side->Name);
  head->SetCord(side->X, side->Y, true);
  head->SetHeadState(side->Win);
}

}  // namespace

// ---- Hooks

void BattleReportWindow::OnCreate() {
  MailBaseWindow::OnCreate();
  AddListener();
  FightSoldName = ToLanguage(kFightSold);
  FightSoldLastName = ToLanguage(kFightSoldLast);
  WallName = ToLanguage(kWall);
  WallLastName = ToLanguage(kWallLast);
  EnemyAllName = ToLanguage(kEnemyAll);
  EnemyLostName = ToLanguage(kEnemyLost);
  // The template's wording has to be taken here, before the first InitInfos, which writes over
  // this label.
  wallText_ = data.wallDefenceTxt->Value();
}

void BattleReportWindow::OnDestroy() {
  RemoveListener();
  MailBaseWindow::OnDestroy();
}

void BattleReportWindow::OnUpdate() {
  // SetScrollHeight stores the height it worked with, so this runs again just when the view's
  // height has changed. The stored value starts at -1, which no laid-out height equals.
  if (node->Size().y != viewHeight_) SetScrollHeight();
}

// ---- Actions

void BattleReportWindow::ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) {
  // Both pointers are moved away here, so the code below must read the members mailData and
  // specialMail and not the parameters.
  MailBaseWindow::ShowData(std::move(mailInfo), std::move(special), show);
  specialMailData = specialMail ? BattleOf(*specialMail) : nullptr;
  // The order of the tests matters: specialMail is dereferenced last, and a non-null
  // specialMailData proves that it is set.
  if (!specialMailData || !mailData || !MailUtils::IsReportShowable(*specialMail)) {
    // Without two sides there is no report to show; an earlier mail's must not stand in for it.
    if (mailData) Log::Warning("The battle report of mail {0} names fewer than two sides", mailData->Eid);
    FinishWindow();
    return;
  }
  // The sides must be known before InitParticipants, and the items parsed before InitItems.
  // InitItemDatas and InitInfos read mailData directly, which the check above has shown to be set.
  IdentifySides();
  InitHeightAndRecieveBtn();
  InitTop(specialMailData->Posx, specialMailData->Posy);
  InitParticipants();
  InitKeyStr();
  InitInfos(specialMailData->Fulu, specialMailData->BeiFulu, specialMailData->WallValue);
  InitItemDatas();
  InitItems();
  InitArmyGroup(specialMailData->ArmyFightInfo);
  data.fightPosName->SetText(MailUtils::GetScenceTypeName(specialMailData->ScType));
}

void BattleReportWindow::AddListener() {
  MailBaseWindow::AddListener();
  // The lambda calls the virtual method, so in a rally's view the same button leads to the place
  // held in massInfo.
  if (data.fightCordBtn) data.fightCordBtn->onClick.Add(this, [this] { FightCordBtn(); });
}

void BattleReportWindow::RemoveListener() {
  MailBaseWindow::RemoveListener();
  if (data.fightCordBtn) data.fightCordBtn->onClick.RemoveAll(this);
}

void BattleReportWindow::FightCordBtn() {
  // The button is wired when the view is created, so a click can arrive before a report is there.
  if (specialMailData) UIUtils::EnterWorldMap(specialMailData->Posx, specialMailData->Posy, true);
}

void BattleReportWindow::SetGroupHeight() { Refit(data.teamHeightFitter); }

// ---- Helpers

Ptr<FightMailInfo> BattleReportWindow::BattleOf(const SpecialMail& special) {
  Ptr<FightMailInfo> chosen;
  switch (static_cast<SpecialMailType>(special.Type)) {
    case SpecialMailType::FightMailcity: chosen = special.FightMailCity; break;
    case SpecialMailType::Gangcar: chosen = special.GangCar; break;
    case SpecialMailType::FightWall: chosen = special.FightWALL; break;
    default: chosen = special.FightMailInfo; break;
  }
  return chosen ? chosen : special.FightMailInfo;
}

std::string BattleReportWindow::CordText(int x, int y) {
  return x < 0 || y < 0 ? std::string(
                              "(???,??"
                              "?)")
                        : Format("({0},{1})", x, y);
}

void BattleReportWindow::IdentifySides() {
  // A view shows one mail after another: nothing of the previous mail's sides may remain.
  self = nullptr;
  target = nullptr;
  const std::string me = PlayerName();
  // A later entry replaces an earlier one on the same side. If both entries carry the player's
  // name, target stays null, just as self does when neither carries it.
  for (const Ptr<FightObjectInfo>& info : specialMailData->Infos) {
    if (!info) continue;
    (info->Name == me ? self : target) = info;
  }
  // Without one entry on each side the names decide nothing, so both sides are taken again by
  // position, the first entry as self and the second as target. An entry can itself be null, which
  // InitParticipants and ShowHead allow for.
  if (!self || !target) {
    const auto& infos = specialMailData->Infos;
    self = infos.Count() > 0 ? infos[0] : nullptr;
    target = infos.Count() > 1 ? infos[1] : nullptr;
  }
}

void BattleReportWindow::InitHeightAndRecieveBtn() {
  // A minus sign anywhere in the item string means that something was lost, so a report with even
  // one loss offers nothing to receive.
  const bool receivable = !mailData->Items.empty() && mailData->Items.find('-') == std::string::npos;
  const bool open = mailData->Receive == 0;
  SetRecieveBtnState(receivable && open);
  // Has to be set before SetScrollHeight, which chooses the bottom margin by it. The member keeps
  // the choice for later calls from OnUpdate.
  bottomShown_ = showBtn && receivable && open;
  Show(recieveBtn, bottomShown_);
  Show(data.bottomBtnsObjs, bottomShown_);
  SetScrollHeight();
}

void BattleReportWindow::SetScrollHeight() {
  viewHeight_ = node->Size().y;
  const float bottom = bottomShown_ ? BottomHeight : NoBtnBottomHeight;
  // A view 800 high leaves 800 - 163.54 - 83.44 = 553.02 with the bottom button and 800 - 163.54 -
  // 13.8 = 622.66 without. At 200 with the button the result would be -46.98, so it is raised to
  // 0.
  data.scrollRect->SetHeight(std::max(viewHeight_ - TopHeight - bottom, 0.f));
}

void BattleReportWindow::InitTop(int posx, int posy) {
  data.fightCordLbl->SetText(CordText(posx, posy));
  data.timeLbl->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(mailData->Time, kTimePattern));
}

void BattleReportWindow::InitParticipants() {
  // A scale of -1 on x mirrors the arrow when AttOrdef is 0. Both cases write the scale, so a
  // mirrored arrow does not carry over to the next mail.
  if (data.arrowTrans && self) data.arrowTrans->SetLocalScale(self->AttOrdef != 0 ? Vec3{1, 1, 1} : Vec3{-1, 1, 1});
  ShowHead(data.selfHeadItem, self);
  ShowHead(data.targetHeadItem, target);
}

// HurtP splits a wall battle in two: 35 titles the target rows with the wall's names, 0 counts as
// a wall that held. Outside a wall battle both flags are false whatever HurtP is, and the ordinary
// titles apply.
void BattleReportWindow::InitKeyStr() {
  const FightMailInfo& fight = *specialMailData;
  const bool wall = static_cast<SpecialMailType>(specialMail->Type) == SpecialMailType::FightWall;
  const bool wallHurt = wall && fight.HurtP > 0;
  const bool wallHeld = wall && fight.HurtP <= 0;
  data.targetCountTxt->ShowData(wallHurt ? WallName : EnemyAllName, Number(fight.OtherAllSold));
  data.targetDiedCountTxt->ShowData(wallHurt ? WallLastName : EnemyLostName, Number(fight.OtherDieSold));
  data.soldierNum->ShowData(wallHeld ? EnemyAllName : FightSoldName, Number(fight.AllSold));
  data.soldierDied->ShowData(wallHeld ? EnemyLostName : FightSoldLastName, Number(fight.DieSold));
  data.soldierLast->ShowData("", Number(fight.SoldNum));
  data.soldierHurtChange->ShowData("", Format("{0}%", fight.HurtP));
  data.soldierHurt->ShowData("", Number(fight.HurtSold));
  // These rows are switched in both directions, since a wall that held may have hidden them for
  // the mail before.
  for (const auto& row : {data.soldierLast, data.soldierHurtChange, data.soldierHurt}) Show(row, !wallHeld);
}

void BattleReportWindow::InitInfos(int fulu, int beiFulu, int wallValue) {
  Show(data.catchTxt, fulu > 0);
  Show(data.becatchTxt, beiFulu > 0);
  Show(data.wallDefenceTxt, wallValue != 0);
  // specialMailData is null for a rally, which then takes the branch for ordinary battles. Testing
  // it first also keeps specialMail from being read in that case.
  const bool wall = specialMailData && static_cast<SpecialMailType>(specialMail->Type) == SpecialMailType::FightWall;
  if (wall) {
    Show(data.contentTxt, specialMailData->HurtP > 0);
    data.wallDefenceTxt->SetText(Format(kWallHeld, specialMailData->OtherAllSold));
  } else {
    Show(data.contentTxt, false);
    // Outside a wall battle the line says what its template says, never an earlier report's words.
    data.wallDefenceTxt->SetText(wallText_);
  }
  data.contentTxt->SetText(WithoutStyleTags(mailData->Content));
  data.catchTxt->SetText(Format(UIUtils::GetTipsById(kCaptured), fulu));
  data.becatchTxt->SetText(Format(UIUtils::GetTipsById(kCapturedFromUs), beiFulu));
  Refit(data.infoHeightFitter);
}

// Replaces the previous mail's list as a whole. The result can be null, which InitItems treats as
// no items.
void BattleReportWindow::InitItemDatas() { itemDatas = ParseExcelStringTool::GetIntVec2(mailData->Items, ';', '#'); }

void BattleReportWindow::InitItems() {
  const int count = itemDatas ? itemDatas->Count() : 0;
  // The count is set even when it is 0, so that cells of an earlier mail do not stay.
  data.gridCount->SetCount(count);
  if (data.itemHeightFitter) data.itemHeightFitter->node->SetActive(count > 0);
  if (data.itemTitle) {
    // One negative amount is enough to title the whole list as lost: amounts 5 and -3 give the
    // lost title, 5 and 3 the won title.
    const bool lost = itemDatas && std::ranges::any_of(*itemDatas, [](const IntPair& pair) { return pair.y < 0; });
    data.itemTitle->SetText(Format(ToLanguage(kItemTitle), ToLanguage(lost ? kItemsLost : kItemsWon)));
  }
  if (!itemDatas) return;
  for (int i = 0; i < count && i < data.gridCount->ItemUsed.Count(); ++i) {
    const IntPair& pair = (*itemDatas)[i];
    const Ref<Node> cell = data.gridCount->ItemUsed[i];
    cell->SetLocalScale(kItemScale);
    const Ref<ItemShowView> view = cell->Get<ItemShowView>();
    if (!view) continue;
    view->SetConfigId(pair.x, pair.y, true);
    if (view->vNum) {
      // Written after SetConfigId, which receives the amount as well, so that the coloured number
      // is the one that remains.
      view->vNum->SetText(ColorUtils::withColor(Number(pair.y), pair.y < 1 ? ColorUtils::RED : ColorUtils::WHITE));
    }
  }
  Refit(data.itemGridHeightFitter);
  // Follows the grid's own fitter because the item section's height builds on the grid's.
  Refit(data.itemHeightFitter);
}

// The callbacks are attached after the fill, so folding done while a new row is being filled does
// not reach this window; the direct Refit accounts for it. From then on a click on a row's fold
// button runs SetGroupHeight. The callback is assigned rather than added, so a reused row does not
// collect several.
void BattleReportWindow::InitArmyGroup(const List<Ptr<ArmyFightInfo>>& groups) {
  data.groupGrid->SetCount(AC_UI::Items::BattleMailGroupItem, groups);
  Refit(data.teamHeightFitter);
  for (const Ref<Node>& row : data.groupGrid->ItemUsed) {
    if (const auto group = row->Get<BattleMailGroupItem>())
      group->OnHeightChange = {this, &BattleReportWindow::SetGroupHeight};
  }
}

// ---- A rally

void MassReportWindow::ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): the rally shares the base mail view, not the battle's fill
  MailBaseWindow::ShowData(std::move(mailInfo), std::move(special), show);
  massInfo = specialMail ? specialMail->FightMass : nullptr;
  if (!massInfo || !mailData) {
    FinishWindow();
    return;
  }
  // The shared steps use this member to recognise a wall battle; null keeps InitInfos on its
  // ordinary branch.
  specialMailData = nullptr;
  InitHeightAndRecieveBtn();
  InitTop(massInfo->Posx, massInfo->Posy);
  UIUtils::SetPlayerText(data.massName, massInfo->Name);
  if (data.massIcon) {
    if (const Ref<Sprite> sprite = AC_UI::GetAssetFromUI<Sprite>(massInfo->Head)) data.massIcon->SetSprite(sprite);
  }
  if (data.selfTeamCount) data.selfTeamCount->SetText(Number(massInfo->MyArmyNum));
  if (data.tarTeamCount) data.tarTeamCount->SetText(Number(massInfo->OtherArmyNum));
  data.targetCountTxt->ShowData("", Number(massInfo->OtherAllSold));
  data.targetDiedCountTxt->ShowData("", Number(massInfo->OtherDieSold));
  data.soldierNum->ShowData("", Number(massInfo->AllSold));
  data.soldierDied->ShowData("", Number(massInfo->DieSold));
  data.soldierLast->ShowData("", Number(massInfo->SoldNum));
  data.soldierHurtChange->ShowData("", Format("{0}%", massInfo->HurtP));
  data.soldierHurt->ShowData("", Number(massInfo->HurtSold));
  // Three zeros hide both capture lines and the wall line, and the ordinary branch hides the
  // content line.
  InitInfos(0, 0, 0);
  InitItemDatas();
  InitItems();
  InitArmyGroup(massInfo->ArmyFightInfo);
  // Here self is this class's own win mark, which hides the base's member of the same name. The
  // two marks are opposites: a win gives self the winning look and tar the losing one.
  if (self) self->Show(massInfo->Win ? kWinLook : kLoseLook);
  if (tar) tar->Show(massInfo->Win ? kLoseLook : kWinLook);
  data.fightPosName->SetText(MailUtils::GetScenceTypeName(massInfo->ScType));
}

void MassReportWindow::FightCordBtn() {
  if (massInfo) UIUtils::EnterWorldMap(massInfo->Posx, massInfo->Posy, true);
}

// ---- Nothing of its own

void BattleReportOtherWindow::ShowData(Ptr<MailInfo>, Ptr<SpecialMail>, bool) {}

}  // namespace game
