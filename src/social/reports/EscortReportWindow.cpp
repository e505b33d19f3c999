/*
 * Fills an escort report from two sources: place, target, outcome and losses come from the Escort
 * part of the special mail, the remaining items from the Items text of the mail itself. ShowData
 * finishes the window if either object is missing, so the Init methods read them untested. The
 * fitters run last, when the grids have their cells. Both coordinate buttons open the same point,
 * which is why both labels get one text.
 */
#include "social/reports/EscortReportWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "social/mail/MailUtils.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/Fitters.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(EscortReportWindow, MailBaseWindow,
          FIELDS(fightCordBtn, targetCordBtn, fightCordLbl, targetCordLbl, timeLbl, tarName, tarImg, win, robTitle,
                 robCount, lastTitle, lastCount),
          OPTIONAL(lostWarning, fitters), ACTIONS(FightCordBtn, TargetCordBtn));

namespace {
constexpr std::string_view kTimePattern = "yy-MM-dd HH:mm";
constexpr std::string_view kUnknown = "???";
constexpr int kGoodLook = 1, kBadLook = 2;

void ShowItem(const Ref<Node>& cell, int id, int num) {
  const Ref<ItemShowView> view = cell->Get<ItemShowView>();
  if (view) view->SetConfigId(id, num, true);
}
}  // namespace

void EscortReportWindow::OnCreate() {
  MailBaseWindow::OnCreate();
  AddListener();
  fightCordBtn->onClick.Add(this, &EscortReportWindow::FightCordBtn);
  targetCordBtn->onClick.Add(this, &EscortReportWindow::TargetCordBtn);
}

void EscortReportWindow::OnDestroy() {
  RemoveListener();
  fightCordBtn->onClick.Remove(this, &EscortReportWindow::FightCordBtn);
  targetCordBtn->onClick.Remove(this, &EscortReportWindow::TargetCordBtn);
  MailBaseWindow::OnDestroy();
}

void EscortReportWindow::ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) {
  MailBaseWindow::ShowData(std::move(mailInfo), std::move(special), show);
  specialMailData = specialMail ? specialMail->Escort : nullptr;
  if (!specialMailData || !mailData) {
    FinishWindow();
    return;
  }
  SetRecieveBtnState(MailUtils::CanMailRecieve(mailData));
  InitTop();
  InitItems();
  InitLeftItems();
  for (const Ref<UIContentHeightFitter>& fitter : fitters) {
    if (fitter) fitter->SetHeight();
  }
}

void EscortReportWindow::AddListener() { MailBaseWindow::AddListener(); }

void EscortReportWindow::RemoveListener() { MailBaseWindow::RemoveListener(); }

void EscortReportWindow::FightCordBtn() {
  if (specialMailData) UIUtils::EnterWorldMap(specialMailData->PosX, specialMailData->PosY, true);
}

void EscortReportWindow::TargetCordBtn() { FightCordBtn(); }

void EscortReportWindow::FightReplay() {}

void EscortReportWindow::InitTop() {
  const EscortMailInfo& escort = *specialMailData;
  const std::string place =
      escort.PosX < 0 || escort.PosY < 0 ? std::string(kUnknown) : Format("({0},{1})", escort.PosX, escort.PosY);
  fightCordLbl->SetText(place);
  targetCordLbl->SetText(place);
  timeLbl->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(mailData->Time, kTimePattern));
  const Maybe<const MapCityDefine> city = ToMapCityDefine(escort.SpriteId);
  tarImg->SetSprite(city ? AC_UI::GetAssetFromUI<Sprite>(city->Icon) : nullptr);
  tarName->SetText(city ? ToLanguage(city->NameId) : std::string(kUnknown));
  // Result 1 is the one good ending; 0, 2 or any other value takes the bad look and turns the
  // optional warning on.
  win->Show(escort.Result == 1 ? kGoodLook : kBadLook);
  if (lostWarning) lostWarning->SetActive(escort.Result != 1);
}

void EscortReportWindow::InitItems() {
  const auto& lost = specialMailData->LoseReward;
  robCount->SetCount(lost.Count());
  robTitle->SetActive(!lost.empty());
  for (int i = 0; i < lost.Count() && i < robCount->ItemUsed.Count(); ++i) {
    const Ref<Node> cell = robCount->ItemUsed[i];
    // A null entry or an id below 1 hides its cell but keeps its place, so an index means the same
    // in both lists: with a bad second entry of three, cells 0 and 2 are filled.
    if (!lost[i] || lost[i]->Id < 1) {
      cell->SetActive(false);
      continue;
    }
    ShowItem(cell, lost[i]->Id, lost[i]->Num);
    // Comes after ShowItem so that this colored text is the one that stays; an amount of 0 is red,
    // 1 or more is white.
    if (const Ref<ItemShowView> view = cell->Get<ItemShowView>(); view && view->vNum) {
      const int num = lost[i]->Num;
      view->vNum->SetText(ColorUtils::withColor(Format("{0}", num), num < 1 ? ColorUtils::RED : ColorUtils::WHITE));
    }
  }
}

void EscortReportWindow::InitLeftItems() {
  // "101#5;102#0" gives the pairs (101, 5) and (102, 0), id first and amount second. A null list
  // counts as 0, which empties the grid and hides the title.
  const Ptr<List<IntPair>> left = ParseExcelStringTool::GetIntVec2(mailData->Items, ';', '#');
  const int count = left ? left->Count() : 0;
  lastCount->SetCount(count);
  lastTitle->SetActive(count > 0);
  for (int i = 0; i < count && i < lastCount->ItemUsed.Count(); ++i) {
    const IntPair& pair = (*left)[i];
    ShowItem(lastCount->ItemUsed[i], pair.x, pair.y);
    if (const Ref<ItemShowView> view = lastCount->ItemUsed[i]->Get<ItemShowView>(); view && view->vNum) {
      // Only the color is set here; the number stays as ShowItem left it.
      view->vNum->SetColor(pair.y < 1 ? ColorUtils::RED : ColorUtils::WHITE);
    }
  }
}

}  // namespace game
