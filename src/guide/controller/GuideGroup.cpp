/*
 * Turns one table row into steps and condition lists and plays the steps in order. `Excute` waits
 * for each step, then looks at the stop conditions and the invalid conditions before it moves the
 * index on to the next. `Stop` may be called from outside while `Excute` is waiting; it empties
 * the row and the steps, and that emptiness is what the resumed coroutine tests. The progress is
 * saved at the end, through the same method the controller calls for a skipped group.
 */
#include "guide/controller/GuideGroup.h"

#include "config/guide/Guide.h"
#include "config/store/TableLoaderExtension.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "ui/helpers/GuideLogs.h"

namespace game {
namespace {

constexpr int32_t kMainChain = 1;

// An id of 0 is an empty cell and adds nothing, so a list of only zeros comes out empty.
GuideGroup::Conditions BuildConditions(const RepeatedField<int32_t>& ids) {
  GuideGroup::Conditions conditions;
  for (const int32_t id : ids) {
    if (id != 0) conditions.emplace_back(ToGuideConditionDefine(id));
  }
  return conditions;
}

}  // namespace

// Without a row the step list exists but is empty and there is no current step, so `Excute`
// returns false at once.
GuideGroup::GuideGroup(Maybe<const GuideGroupDefine> row) : define(row) {
  steps.emplace();
  if (define) {
    for (const int32_t id : define->Step) steps->push_back(New<GuideStep>(ToGuideStepDefine(id)));
    preAndCon = BuildConditions(define->AndConditionPre);
    preOrCon = BuildConditions(define->OrConditionPre);
    triggerAndCon = BuildConditions(define->AndTrigger);
    triggerOrCon = BuildConditions(define->OrTrigger);
    invalidAndCon = BuildConditions(define->AndInvalid);
    invalidOrCon = BuildConditions(define->OrInvalid);
    stopAndCon = BuildConditions(define->AndStop);
    stopOrCon = BuildConditions(define->OrStop);
  }
  currentIndex = 0;
  SetCurrentStep();
}

bool GuideGroup::IsAndConTrue(const Conditions& cons) {
  return std::ranges::all_of(cons, [](const GuideCondition& condition) { return condition.IsActive(); });
}

// `any_of` is false for an empty list, which would make a pair with only an and-list impossible to
// meet. The price is that a pair with both lists empty holds: a row without invalid conditions
// counts as no longer needed, and a side chain's row without stop conditions stops its chain.
bool GuideGroup::IsOrConTrue(const Conditions& cons) {
  return cons.empty() ||
         std::ranges::any_of(cons, [](const GuideCondition& condition) { return condition.IsActive(); });
}

bool GuideGroup::IsPreConTrue() const { return IsPreAndConTrue() && IsPreOrConTrue(); }
bool GuideGroup::IsTriggerConTrue() const { return IsTriggerAndConTrue() && IsTriggerOrConTrue(); }
bool GuideGroup::IsStopConTrue() const { return IsStopAndConTrue() && IsStopOrConTrue(); }

bool GuideGroup::IsInvalidConTrue() const {
  const bool invalid = IsInvalidAndConTrue() && IsInvalidOrConTrue();
  if (invalid && define) {
    UIUtils::GuideLog(fmt::format("GuideGroup InvalidCon:{0} ID:{1} Excute, and Invalid is {2} Start", define->Desc,
                                  define->Id, "True"));
  }
  return invalid;
}

bool GuideGroup::IsStop() const { return (define && define->Type != kMainChain && IsStopConTrue()) || stop; }

// An index past the end gives no step, which is the normal state after the last one: with three
// steps the index ends at 3.
void GuideGroup::SetCurrentStep() {
  currentStep = steps && currentIndex >= 0 && currentIndex < static_cast<int32_t>(steps->size())
                    ? (*steps)[static_cast<size_t>(currentIndex)]
                    : nullptr;
}

void GuideGroup::Release() {
  define = nullptr;
  for (Conditions* list :
       {&preAndCon, &preOrCon, &triggerAndCon, &triggerOrCon, &invalidAndCon, &invalidOrCon, &stopAndCon, &stopOrCon}) {
    list->clear();
  }
  steps.reset();
}

void GuideGroup::Stop() {
  stop = true;
  // Comes before `Release`, so that the step is told to stop while its group still has its row and
  // steps.
  if (currentStep) currentStep->Stop();
  Release();
  currentStep = nullptr;
}

Task<bool> GuideGroup::Excute(Ref<GuideMask> mask, Ref<GuideEvent> guideEvent, Ref<GuideOnPointDown> guidePointDown) {
  stop = false;
  bool invalid = IsInvalidConTrue();
  if (define) {
    UIUtils::GuideLog(fmt::format("GuideGroup:{0} ID:{1} Excute, and Invalid is {2} Start", define->Desc, define->Id,
                                  invalid ? "True" : "False"));
  }
  if (!steps || !currentStep) co_return false;
  while (steps && currentIndex < static_cast<int32_t>(steps->size()) && !invalid) {
    co_await currentStep->Excute(mask, guideEvent, guidePointDown, this);
    // Tested before any condition is read: `Release` leaves the lists empty, and empty lists hold.
    if (!define || !steps) co_return true;
    if (IsStop()) {
      Stop();
      co_return false;
    }
    ++currentIndex;
    SetCurrentStep();
    invalid = IsInvalidConTrue();
  }
  // Reached when the steps ran out and also when the group became invalid between two of them;
  // both save.
  if (stop || !define) co_return false;
  const bool saved = co_await SaveGuideToServer();
  // The row is tested again because the group may have been stopped during the save.
  if (define) UIUtils::GuideLog(fmt::format("GuideGroup:{0} ID:{1} End DDDDD", define->Desc, define->Id));
  co_return saved;
}

Task<bool> GuideGroup::SaveGuideToServer() {
  if (!define || define->SaveToServer != 1 || define->Type != kMainChain) co_return false;
  const Ref<GuideManager> manager = GameDocument::Instance()->GuideManager;
  co_return co_await manager->MustGuide(define->Id);
}

}  // namespace game
