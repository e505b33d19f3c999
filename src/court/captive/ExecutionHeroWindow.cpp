/*
 * Fills one pop-up that has two modes, chosen by the flag given to Show: an order to execute a
 * captive, or the running count-down with an order to cancel it. Show must come first, since it
 * stores the data that the count-down and the orders read. While an execution runs, OnUpdate feeds
 * the seconds left into _timeCoutDown, whose change event drives ShowCountDown; a negative value
 * there closes the window. Both order buttons go through Order, which sends and then closes.
 */
#include "court/captive/ExecutionHeroWindow.h"

#include <cmath>

#include "common/formula/Met.h"
#include "common/formula/VoidLisp.h"
#include "config/city/Facilities.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "court/captive/CaptiveManager.h"
#include "court/captive/CaptiveWindow.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/city/Captives.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ExecutionHeroWindow, WindowBase,
          FIELDS(Exp, HeroIfo, CaptiveTime, HeroLvTime, ExcutTimeToCut, ExcutTime, TimeCountDownSlider, CutButton,
                 CancelCutButton, BuffText, BackButton),
          ACTIONS(OnCutButtonClick, OnCutCancelButtonClicked, OnCancelButtonClick, OnClose));

namespace {

// A group is the node directly above the named element.
void ShowGroupOf(const Ref<Node>& element, bool shown) {
  // A null element, or a root node with no parent, is passed over silently.
  if (element && element->Parent()) element->Parent()->SetActive(shown);
}
void ShowGroupOf(const Ref<Component>& element, bool shown) {
  if (element) ShowGroupOf(element->node, shown);
}

}  // namespace

void ExecutionHeroWindow::Show(Ptr<CaptiveHeroListData> data, bool isInCutting) {
  _isCutting = isInCutting;
  _data = std::move(data);
  // Each mode sets every group, so a window shown again in the other mode keeps nothing of the
  // earlier one.
  ShowGroupOf(CutButton, !_isCutting);
  ShowGroupOf(Ref<Component>(ExcutTimeToCut), !_isCutting);
  BackButton->SetActive(!_isCutting);
  ShowGroupOf(CancelCutButton, _isCutting);
  ShowGroupOf(Ref<Component>(TimeCountDownSlider), _isCutting);
  // Removing before adding keeps a single subscription when Show runs twice, and drops it when the
  // new mode has no count-down.
  _timeCoutDown.OnValueChanged.Remove(this, &ExecutionHeroWindow::ShowCountDown);
  if (_isCutting) _timeCoutDown.OnValueChanged.Add(this, &ExecutionHeroWindow::ShowCountDown);

  const CaptivDataEntity& entity = *_data->CaptiveDataEntity;
  HeroIfo->Show(entity);
  // Without a prison window the times are those of building level 1.
  const int level = _data->Window ? _data->Window->CellBuildingLevel : 1;
  // The first prison row of that level, in the file's order.
  Maybe<const BuildingCellDefine> cell;
  for (const auto row : TableLoader::Config().BuildingCell()) {
    if (row->Level == level) {
      cell = row;
      break;
    }
  }
  // The captive's hero id leads to its hero row, and that row's grade to the kill time and the
  // buff used below.
  const auto grade = ToHeroStarDefine(ToHeroDefine(entity.CaptiveData->EnemyHeroId)->Grade);
  CaptiveTime->SetText(UIUtils::ToTimespanFormatStrInShort(cell->CutheadTime, false));
  HeroLvTime->SetText(UIUtils::ToTimespanFormatStrInShort(grade->Killtime, false));
  const auto buff = grade->ZhantouBuff ? ToCommonBuffDefines(grade->ZhantouBuff) : nullptr;
  BuffText->SetText(buff ? ToLanguage(buff->PsId) : std::string());
  // A grade that grants no buff leaves no label standing beside an empty text.
  ShowGroupOf(Ref<Component>(BuffText), buff != nullptr);
  VoidLisp lisp;
  lisp.AddValueNumber("cellLevelTime", cell->CutheadTime);
  lisp.AddValueNumber("heroStarTime", grade->Killtime);
  const Ptr<Met> time = lisp.Eval(Exp);
  if (!time || time->Type != MetType::Number) throw FormatError("The execution formula gives no number.");
  // The fraction is cut off, not rounded: a result of 90.9 is shown as 90 seconds.
  ExcutTimeToCut->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(std::trunc(time->Num)), false));
  if (_isCutting) {
    _timeCoutDown.SetValue(entity.CutHeadSecondsLeft());
    _timeCoutDown.invokeThisValue();
  }
}

void ExecutionHeroWindow::DoDisable() {
  _timeCoutDown.OnValueChanged.Remove(this, &ExecutionHeroWindow::ShowCountDown);
  WindowBase::DoDisable();
}

void ExecutionHeroWindow::OnUpdate() {
  if (_isCutting && _data) _timeCoutDown.SetValue(_data->CaptiveDataEntity->CutHeadSecondsLeft());
}

void ExecutionHeroWindow::ShowCountDown(int, int seconds) {
  // Zero is still drawn, as a full bar; only a value below it ends the window.
  if (seconds < 0) return FinishWindow();
  ExcutTime->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, false));
  const int whole = _data->CaptiveDataEntity->CaptiveData->CtrlWholeTime;
  // The 0.01 keeps the divisor above zero when the whole time is 0. With 100 seconds in all and 25
  // left the bar stands at 75.01 / 100.01, about 0.75; with 0 left it is exactly 1.
  TimeCountDownSlider->SetFillAmount(static_cast<float>((whole + 0.01 - seconds) / (whole + 0.01)));
}

void ExecutionHeroWindow::OnCutButtonClick() { Order(static_cast<int32_t>(CaptiveMethod::Excut)); }

void ExecutionHeroWindow::OnCutCancelButtonClicked() { Order(static_cast<int32_t>(CaptiveMethod::CancelCutHead)); }

// The window closes even when the data, the document or the manager is absent, in which case
// nothing was sent.
void ExecutionHeroWindow::Order(int32_t method) {
  const auto document = GameDocument::Instance();
  if (_data && document && document->CaptiveManager) {
    // The prison window hears the answer: this window is gone by then.
    ISimActor* sender = _data->Window.Get();
    document->CaptiveManager->Tell(
        CS_Captive{.CtrlType = method, .GenerateId = _data->CaptiveDataEntity->CaptiveData->GenerateId}, sender);
  }
  FinishWindow();
}

void ExecutionHeroWindow::OnCancelButtonClick() { FinishWindow(); }

void ExecutionHeroWindow::OnClose() { FinishWindow(); }

}  // namespace game
