/*
 * Lets the player choose a ransom price and sends it as an order to the captive manager. `Show`
 * must come first: it works out the two price bounds from the prison's level and the hero's grade,
 * sets up the slider and fills the display. The slider then reports each new price, the button
 * sends the last one, and the manager's answer returns through `Tell`, which closes the window on
 * success.
 */
#include "court/captive/CaptiveRansonWindow.h"

#include <cmath>

#include "common/formula/Met.h"
#include "common/formula/VoidLisp.h"
#include "config/city/Facilities.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "court/captive/CaptiveManager.h"
#include "court/captive/CaptiveWindow.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/city/Captives.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(CaptiveRansonWindow, WindowBase, FIELDS(ExpMin, ExpMax, Heroinfo, Slider, LevelAddNum, HeroStarNum),
          ACTIONS(OnRansomButtonClicked, OnCancel, OnClose));

namespace {

constexpr TextId kOffered{10489}, kTryAgain{10940};

// A price bound: the formula's value taken whole, toward zero.
int Bound(VoidLisp& lisp, std::string_view formula) {
  // Cuts off the fraction, so a formula giving 1234.9 yields 1234. A formula without a numeric
  // result throws, which stops `Show` before the slider is set.
  const Ptr<Met> value = lisp.Eval(formula);
  if (!value || value->Type != MetType::Number) throw FormatError("A ransom formula gives no number.");
  return static_cast<int>(std::trunc(value->Num));
}

}  // namespace

void CaptiveRansonWindow::Show(Ptr<CaptiveHeroListData> data) {
  const CaptiveData& record = *data->CaptiveDataEntity->CaptiveData;
  // Without a prison window behind the data, the bounds are those of level 1.
  const int level = data->Window ? data->Window->CellBuildingLevel : 1;
  const auto cell = ToCellDefine(level);
  const auto hero = ToHeroDefine(record.EnemyHeroId);
  const auto grade = ToHeroStarDefine(hero->Grade);
  // `record` stays valid after the move, since the member now keeps the same data alive.
  _data = std::move(data);
  VoidLisp lisp;
  // The names must match those written in the `ExpMin` and `ExpMax` formulas, and both values must
  // be in place before either is evaluated.
  lisp.AddValueNumber("cellLevelMoney", cell->Money);
  lisp.AddValueNumber("heroStarMoney", grade->Shujin);
  const int min = Bound(lisp, ExpMin);
  const int max = Bound(lisp, ExpMax);
  // The highest price is the starting offer, sent as it stands if the slider is never moved.
  _money = max;
  Slider->Set(min, max, this, max, 1);
  Heroinfo->Show(*_data->CaptiveDataEntity);
  LevelAddNum->SetText(std::to_string(cell->Level));
  HeroStarNum->SetText(std::to_string(grade->Shujin) + "%");
}

void CaptiveRansonWindow::OnDataChanged(int newNum) { _money = newNum; }

void CaptiveRansonWindow::OnRansomButtonClicked() {
  const auto document = GameDocument::Instance();
  if (!_data || !document || !document->CaptiveManager) return;
  // Passing this window as the sender brings the answer here and not to the prison window.
  document->CaptiveManager->Tell(CS_Captive{.CtrlType = static_cast<int32_t>(CaptiveMethod::Ransom),
                                            .GenerateId = _data->CaptiveDataEntity->CaptiveData->GenerateId,
                                            .Money = _money},
                                 this);
}

void CaptiveRansonWindow::Tell(const std::any& mes, ISimActor*) {
  const auto* back = std::any_cast<CaptiveMethodBack>(&mes);
  if (!back) return;
  // On a refusal, a missing reply or another order still waiting, the window stays open with its
  // price for a new try.
  if (!back->IsSuc) return UIUtils::SimpleTips(ToLanguage(kTryAgain));
  UIUtils::SimpleTips(ToLanguage(kOffered));
  FinishWindow();
}

void CaptiveRansonWindow::OnCancel() { FinishWindow(); }

void CaptiveRansonWindow::OnClose() { FinishWindow(); }

}  // namespace game
