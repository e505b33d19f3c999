/*
 * Shows one soldier kind with a strip of all levels of its type, and provides the two pop-ups that
 * dismiss or promote part of the stack. SoldierDetails::Init fills the window and builds the strip
 * on its first run that finds a table row; choosing an entry runs Init again with that entry's
 * soldier. Each pop-up receives the soldier and a done action, and sends its request through
 * DrillGroundManager with a callback that refreshes the details window and then closes the pop-up.
 * RefreshUI rebuilds the strip from the idle soldiers and shows the same kind again.
 */
#include "city/troops/window/SoldierDetails.h"

#include "army/DrillGroundManager.h"
#include "assets/AC_UI.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierManager.h"
#include "city/troops/window/SoldierAttrPanel.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "city/troops/window/SoldierListItem.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/lists/ScrollHelpers.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ModelStage.h"
#include "ui/widgets/ProgressBars.h"
#include "ui/widgets/Sliders.h"

namespace game {

RECORD(SoldierDetails::UI,
       FIELDS(soldierName, soldierDesc, soldierCount, renderTextureTool, soldierAttrPanel, mainPropers,
              mainPropersSlider, otherPropers, soldierItem, soldierItemPoolParent, levelUpBtn, dismissBtn),
       OPTIONAL(centerOnChild));
COMPONENT(SoldierDetails, WindowBase, FIELDS(ui),
          ACTIONS(OnClick_Close, OnClick_Dismiss, OnClick_LevelUp, OnClick_OpenAttrPanel));
RECORD(SoldierDismiss::UI, FIELDS(icon, iconBg, name, slider));
COMPONENT(SoldierDismiss, WindowBase, FIELDS(ui), ACTIONS(OnClick_Confirm, OnClick_Close));
RECORD(SoldierLevelUp::UI, FIELDS(left, right, rigthCount, power, atk, def, bag, hp, speed, nextPower, nextAtk, nextDef,
                                  nextBag, nextHp, nextSpeed, slider));
COMPONENT(SoldierLevelUp, WindowBase, FIELDS(ui), ACTIONS(OnClick_LevelUp, OnClick_Close, OnChange_UseCount));

namespace {

constexpr TextId kCount{11107};
constexpr TextId kUpkeepPerHour{10738};
constexpr TextId kNothingChosen{11108};
constexpr TextId kNoHigherLevel{19790};
constexpr TextId kNoneHeld{19796};
constexpr std::string_view kModelStage = "SoldierModelStage";
// The value texts, the bars and the maxima from SoldierPropMaxList are matched to these keys by
// index, so a change of order here has to be made in all of them.
constexpr propKey propKeys[] = {propKey::Attack, propKey::MagicAttack, propKey::Defense, propKey::MagicResistance,
                                propKey::Hp};

float Prop(const Soldier& soldier, propKey key) { return soldier.baseAttrProps.Get(key, 0.0f); }

}  // namespace

// ---- Details

void SoldierDetails::OnAwake() {
  WindowBase::OnAwake();
  soldierItemPool = GameObjectPool::CreateSetActivePool("soldierItemPool", node);
  stage_ = OpenModelStage(kModelStage, ui.renderTextureTool);
}

void SoldierDetails::OnDestroy() {
  // The stage was opened by this window in OnAwake, so it is taken down together with it.
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

void SoldierDetails::Init(Ptr<Soldier> soldier) {
  currSoldier = std::move(soldier);
  const auto row = currSoldier->staticData();
  // Without a table row nothing is drawn and inited stays false, so a later Init still builds the
  // strip.
  if (!row) return;
  ui.soldierName->SetText(ToLanguage(row->NameId));
  ui.soldierDesc->SetText(row->SolStr);
  ui.soldierCount->SetText(ToLanguage(kCount) + Format(":<color=#ffffff>      {0}</color>", currSoldier->num));
  ui.renderTextureTool->SetModelAsync(row->Model, 1, true, false);
  // Init runs again for each level chosen in the strip. Building only once keeps the entries and
  // their positions; after a dismissal or promotion RefreshUI rebuilds them itself.
  if (!inited) {
    BuildLevels();
    if (const auto list = ParseExcelStringTool::ToIntList(TableLoader::GlobalConfig().SoldierPropMaxList, ',')) {
      maxValue = *list;
    }
    inited = true;
  }
  for (int i = 0; i < std::min<int>(ui.mainPropers.Count(), std::size(propKeys)); ++i) {
    const float value = Prop(*currSoldier, propKeys[i]);
    ui.mainPropers[i]->SetText(Format("{0}", value));
    // A value of 150 against a maximum of 600 fills a quarter of the bar. A maximum that is 0 or
    // absent from the list leaves it empty instead of dividing by 0.
    const int maximum = i < maxValue.Count() ? maxValue[i] : 0;
    if (i < ui.mainPropersSlider.Count()) {
      ui.mainPropersSlider[i]->SetPercent(maximum == 0 ? 0.0f : value / static_cast<float>(maximum));
    }
  }
  // The order has to match otherPropers. The first two come from the soldier's attributes, the
  // last two from its table row.
  const std::string others[] = {Format("{0}", Prop(*currSoldier, propKey::SoldierBroke)),
                                Format("{0}", Prop(*currSoldier, propKey::SoldierWeight)), Format("{0}", row->SpeedMap),
                                Format("{0}", row->Wages) + ToLanguage(kUpkeepPerHour)};
  for (int i = 0; i < std::min<int>(ui.otherPropers.Count(), std::size(others)); ++i)
    ui.otherPropers[i]->SetText(others[i]);
  // With none held, both flags are set, so unlike the promotion button this one does not answer a
  // tap with a reason.
  ui.dismissBtn->SetStatus(currSoldier->num < 1, currSoldier->num < 1);
  // Greyed but still answering with the reason.
  ui.levelUpBtn->SetStatus(!CanPromote(), false);
}

// Makes one entry for each table row of the shown type, in table order. A level the player holds
// uses the stack from the idle soldiers; any other gets a new Soldier with a count of 0, so it can
// be looked at too.
void SoldierDetails::BuildLevels() {
  const auto shown = currSoldier->staticData();
  if (!shown) return;
  const auto& idle = GameDocument::Instance()->SoldierManager->GetIdleSoldier();
  soldierList.clear();
  for (const auto row : TableLoader::Config().Soldier()) {
    if (row->Type != shown->Type) continue;
    const auto held = idle.Find([&](const Ptr<Soldier>& soldier) { return soldier->soldierId == row->Id; });
    soldierList.push_back(held ? held : New<Soldier>(row->Id, 0));
  }
  const Ref<SoldierDetails> self = this;
  listGo = soldierItemPool->ConstrainAndGetList<SoldierUIItem>(
      ui.soldierItem, ui.soldierItemPoolParent, soldierList.Count(), [&](Ref<SoldierUIItem> entry, int i) {
        entry->node->SetActive(true);
        entry->Set(soldierList[i], Callback<void(Ref<SoldierUIItem>)>(self, &SoldierDetails::SelectSoldier), -1);
      });
  // The entry is found by position, which relies on the table listing the levels of a type from 1
  // upwards without gaps: level 3 is entry 2. The range check only keeps the index inside the
  // list.
  const int at = shown->Level - 1;
  if (at >= 0 && at < listGo.Count()) {
    listGo[at]->SelectState();
    if (ui.centerOnChild) {
      // The entries just made are placed by the layout, which the centring measures.
      Layout::RebuildNow(node);
      ui.centerOnChild->Center(at);
    }
  }
}

void SoldierDetails::SelectSoldier(Ref<SoldierUIItem> soldierItem) {
  // Choosing the kind already shown would only redraw the same data.
  if (currSoldier && soldierItem->currSoldier->soldierId == currSoldier->soldierId) return;
  // The window does not remember which entry was marked, so all are reset.
  for (const auto& entry : listGo) entry->ResetState();
  if (const int at = listGo.IndexOf(soldierItem); at >= 0 && ui.centerOnChild) ui.centerOnChild->Center(at);
  Init(soldierItem->currSoldier);
}

// currSoldier may still be the stack from before the change, so only its id is kept. BuildLevels
// collects the current stacks, and the one with that id goes to Init. If the whole stack is gone,
// the entry found has a count of 0 and the window stays on that kind.
void SoldierDetails::RefreshUI() {
  const int shown = currSoldier->soldierId;
  BuildLevels();
  if (const auto entry = soldierList.Find([&](const Ptr<Soldier>& s) { return s->soldierId == shown; })) Init(entry);
}

void SoldierDetails::OnClick_Close() { FinishWindow(); }

void SoldierDetails::OnClick_Dismiss() {
  // The lambda holds this soldier itself, so the pop-up gets the kind shown at the tap even if
  // another is chosen before it opens.
  const auto soldier = currSoldier;
  const Ref<SoldierDetails> self = this;
  UIManager::Instance().OpenWindow<SoldierDismiss>(
      [soldier, self](Ref<SoldierDismiss> window) {
        window->Init(soldier, Action(self, [self] { self->RefreshUI(); }));
      },
      kPopUp);
}

// Whether a level above the shown one can be trained, which a promotion turns the soldiers into.
bool SoldierDetails::CanPromote() const { return currSoldier && currSoldier->num >= 1 && HasHigherLevel(); }

// Searches soldierList, so BuildLevels must have filled it. OnClick_LevelUp asks this before it
// opens the pop-up, because SoldierLevelUp::Target does not compare with the shown level; once a
// higher trainable level exists, the highest trainable one is surely above it.
bool SoldierDetails::HasHigherLevel() const {
  const auto shown = currSoldier ? currSoldier->staticData() : nullptr;
  if (!shown) return false;
  return soldierList.Find([&](const Ptr<Soldier>& s) {
    const auto row = s->staticData();
    return row && row->Level > shown->Level && s->CanTraining();
  }) != nullptr;
}

void SoldierDetails::OnClick_LevelUp() {
  // The reason told is the one that holds: none of the kind to promote, or nothing higher to promote them into.
  if (!currSoldier || currSoldier->num < 1) return UIUtils::SimpleTips(ToLanguage(kNoneHeld));
  if (!HasHigherLevel()) return UIUtils::SimpleTips(ToLanguage(kNoHigherLevel));
  const auto soldier = currSoldier;
  const auto levels = soldierList;
  const Ref<SoldierDetails> self = this;
  UIManager::Instance().OpenWindow<SoldierLevelUp>(
      [soldier, levels, self](Ref<SoldierLevelUp> window) {
        window->Init(soldier, levels, Action(self, [self] { self->RefreshUI(); }));
      },
      kPopUp);
}

void SoldierDetails::OnClick_OpenAttrPanel() {
  if (currSoldier) ui.soldierAttrPanel->Show(currSoldier);
}

// ---- Dismissal

void SoldierDismiss::Init(Ptr<Soldier> soldier, Action onDone) {
  data = std::move(soldier);
  const Ref<SoldierDismiss> self = this;
  // The details window is refreshed first and the pop-up closed last.
  callback = Action(this, [onDone, self] {
    if (onDone) onDone();
    self->FinishWindow();
  });
  ui.slider->Init(1, 0, static_cast<float>(data->num));
  ui.icon->SetSprite(data->HeadIcon());
  const auto row = data->staticData();
  ui.name->SetText(row ? ToLanguage(row->NameId) : std::string());
}

void SoldierDismiss::OnClick_Confirm() {
  const int n = static_cast<int>(ui.slider->GetValue());
  // The slider goes down to 0, so an empty choice is turned away here before a message is built.
  if (n <= 0) return UIUtils::SimpleTips(ToLanguage(kNothingChosen));
  CS_SoldCastOff message;
  message.CastOff.push_back(New<SoldBean>(SoldBean{.SoldId = data->soldierId, .SoldNum = n}));
  // The pop-up is not closed here; the callback does that.
  GameDocument::Instance()->DrillGroundManager->Send_SoldierDismiss(message, callback);
}

void SoldierDismiss::OnClick_Close() { FinishWindow(); }

// ---- Level-up

void SoldierLevelUp::Init(Ptr<Soldier> soldier, List<Ptr<Soldier>> soldierList, Action onDone) {
  data = std::move(soldier);
  soldiers = std::move(soldierList);
  const Ref<SoldierLevelUp> self = this;
  callback = Action(this, [onDone, self] {
    if (onDone) onDone();
    self->FinishWindow();
  });
  // Promotion starts with the whole stack chosen, while dismissal starts at 1.
  ui.slider->Init(static_cast<float>(data->num), 0, static_cast<float>(data->num));
  ui.slider->SetValue(data->num, false);
  const auto target = Target();
  // Without a trainable level the target side shows the soldier itself.
  const auto right = target ? target : data;
  // One lambda fills both sides, so each figure is read from the same source left and right. Power
  // and bag come from the table row and are empty without one; the others are attributes.
  const auto fill = [](const Ptr<Soldier>& s, Ref<Text> power, Ref<Text> atk, Ref<Text> def, Ref<Text> bag,
                       Ref<Text> hp, Ref<Text> speed) {
    const auto row = s->staticData();
    power->SetText(row ? ToText(row->Power) : std::string());
    atk->SetText(ToText(Prop(*s, propKey::Attack)));
    def->SetText(ToText(Prop(*s, propKey::Defense)));
    bag->SetText(row ? std::to_string(row->Weight) : std::string());
    hp->SetText(ToText(Prop(*s, propKey::Hp)));
    speed->SetText(ToText(Prop(*s, propKey::MoveSpeed)));
  };
  ui.left->SetData(data, {});
  ui.right->SetData(right, {});
  fill(data, ui.power, ui.atk, ui.def, ui.bag, ui.hp, ui.speed);
  fill(right, ui.nextPower, ui.nextAtk, ui.nextDef, ui.nextBag, ui.nextHp, ui.nextSpeed);
  // Shows the target count for the starting value; later slider changes come through the same
  // method.
  OnChange_UseCount();
}

Ptr<Soldier> SoldierLevelUp::Target() const {
  List<Ptr<Soldier>> byLevel = soldiers;
  // Sorted from the highest level down, the first trainable entry is the answer: of levels 1 to 5
  // with 4 and 5 not trainable, it is 3. Soldiers without a table row count as level 0 and go to
  // the end.
  std::ranges::stable_sort(byLevel, std::greater{}, [](const Ptr<Soldier>& s) {
    const auto row = s->staticData();
    return row ? row->Level : 0;
  });
  return byLevel.Find([](const Ptr<Soldier>& s) { return s->CanTraining(); });
}

// Converts by worth and rounds down: 10 soldiers of value 2 are worth 20, which gives 6 of value
// 3. Without a target both values are the same, so the number stays as it is.
int SoldierLevelUp::TargetCount(int n) const {
  const auto target = Target();
  const auto from = data->staticData();
  const auto to = target ? target->staticData() : from;
  // A target worth 0 converts nothing.
  if (!from || !to || to->Value == 0) return 0;
  return static_cast<int>(
      std::floor(static_cast<float>(n) * static_cast<float>(from->Value) / static_cast<float>(to->Value)));
}

void SoldierLevelUp::OnChange_UseCount() {
  ui.rigthCount->SetText(std::to_string(TargetCount(static_cast<int>(ui.slider->GetValue()))));
}

void SoldierLevelUp::OnClick_LevelUp() {
  CS_SoldUpLevel message;
  // The server judges the count, 0 included.
  message.SoldUp.push_back(
      New<SoldBean>(SoldBean{.SoldId = data->soldierId, .SoldNum = static_cast<int>(ui.slider->GetValue())}));
  // The message names only the kind given up and how many. The target level is not sent, so the
  // count shown on the right is a preview.
  GameDocument::Instance()->DrillGroundManager->Send_SoldierLevelUp(message, callback);
}

void SoldierLevelUp::OnClick_Close() { FinishWindow(); }

}  // namespace game
