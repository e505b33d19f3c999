/*
 * Fills the panels that show a technology's bonus and what its next level requires. Requirement
 * rows go through ScienceScrollInfo, which hands them one by one to reusable ScienceScrollItem
 * views; the row's type picks the icon, text and state, and later what the button opens. The list
 * stores its rows, so a resource event can send them down the same path again with fresh amounts.
 * Prerequisite rows also read the manager's currentData, which has to be set before the list is
 * filled. ScienceTopInfo works apart from the list, on the two level rows passed to it.
 */
#include "city/research/ScienceInfoPanels.h"

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceWindow.h"
#include "city/windows/CityWindowOpeners.h"
#include "common/text/Format.h"
#include "common/time/Timer.h"
#include "config/city/Buildings.h"
#include "config/city/Science.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

RECORD(ScienceTopInfo::TransformData, FIELDS(iconImg, nameLbl, levelLbl, propertyLbl, propertyNumLbl, propertyAddLbl,
                                             fightNumLbl, fightAddLbl, arrows, propertyObj));
COMPONENT(ScienceTopInfo, Component, FIELDS(data));
RECORD(ScienceScrollItem::TransformData, FIELDS(iconImg, descriptionLbl, completeObj, uncompleteObj, gotBtn));
COMPONENT(ScienceScrollItem, Component, FIELDS(data));
RECORD(ScienceScrollInfo::TransformData, FIELDS(itemObj, scorllRect, scrollContent));
COMPONENT(ScienceScrollInfo, Component, FIELDS(data));

namespace {
constexpr int32_t kCollege = 1003;
constexpr std::string_view kBuildingIcon = "TB0048_IconJianzhu01";
constexpr TextId kCollegeLevel{10795};
constexpr TextId kAllOf{10797}, kAnyOf{10799};
constexpr TextId kPrerequisite{10801};
constexpr TextId kOtherLearning{10802};

ScienceManager& Research() { return *GameDocument::Instance()->ScienceManager; }
PlayerManager& Player() { return *GameDocument::Instance()->PlayerManager; }

// A type with no entry, or with a null one, counts as 0 held.
int32_t Held(int32_t type) {
  const auto entry = Player().ResourceDataDic.Find(static_cast<ItemResType>(type));
  return entry && *entry ? (*entry)->Num() : 0;
}

// Null means that the level row itself supplies the text and power. An Additiveid of 0 gives null
// in both modes; a negative one is looked up unless onlyPositive is set.
Maybe<const AdditiveDefine> BonusOf(Maybe<const ScienceLevelDefine> row, bool onlyPositive) {
  if (!row || (onlyPositive && row->Additiveid < 1)) return nullptr;
  return row->Additiveid == 0 ? nullptr : ToAdditiveDefine(row->Additiveid);
}
}  // namespace

// Top information.

void ScienceTopInfo::SetData(const Ptr<ScienceBlockData>& item, Maybe<const ScienceLevelDefine> current,
                             Maybe<const ScienceLevelDefine> next) {
  scienceData = item;
  currentLevelDefine = current;
  nextLevelDefine = next;
  InitData();
}

void ScienceTopInfo::InitData() {
  if (!scienceData) return;
  const auto& row = *scienceData->scienceDefine;
  data.nameLbl->SetText(ToLanguage(row.DesId));
  data.levelLbl->SetText(Format("{0}/{1}", scienceData->level(), row.MaxLevel));
  data.iconImg->SetSprite(UIUtils::GetIconByString(row.Icon));
  // With neither level row there is nothing to compare, so just the name, level and icon are
  // refreshed.
  if (!currentLevelDefine && !nextLevelDefine) return;
  // Switched on again at each fill, because the highest-level branch of SpecialScience hides all
  // three and the same panel may then be given another technology.
  data.arrows->SetActive(true);
  data.fightNumLbl->node->SetActive(true);
  data.propertyNumLbl->node->SetActive(true);
  SpecialScience();
}

// Chooses what stands on each side of the arrows. Level 0 shows 0 against the next row, the
// highest level shows its own row alone, and a level between, say 3 with the rows of 3 and 4
// passed in, shows row 3 in the Num labels and row 4 in the Add labels.
void ScienceTopInfo::SpecialScience() {
  const int level = scienceData->level();
  if (level == 0) {
    const auto bonus = BonusOf(nextLevelDefine, false);
    data.propertyNumLbl->SetText("0");
    data.fightNumLbl->SetText("0");
    data.propertyObj->SetActive(bonus != nullptr);
    if (nextLevelDefine) SetPropertyAndFightAdd(bonus, *nextLevelDefine);
  } else if (scienceData->isMaxLevel()) {
    // The current row goes into the Add labels here, since the Num labels and the arrows are
    // hidden below.
    const auto bonus = BonusOf(currentLevelDefine, false);
    data.propertyObj->SetActive(bonus != nullptr);
    if (currentLevelDefine) SetPropertyAndFightAdd(bonus, *currentLevelDefine);
    data.arrows->SetActive(false);
    data.fightNumLbl->node->SetActive(false);
    data.propertyNumLbl->node->SetActive(false);
  } else {
    const auto current = BonusOf(currentLevelDefine, true);
    const auto next = BonusOf(nextLevelDefine, true);
    // The order matters: both calls write propertyLbl, so the description of the current level is
    // the one that stays.
    if (nextLevelDefine) SetPropertyAndFightAdd(next, *nextLevelDefine);
    if (currentLevelDefine) SetPropertyAndFight(current, *currentLevelDefine);
  }
}

// A bonus supplies value, power and description; without one, the level row supplies just the
// description and power.
void ScienceTopInfo::SetPropertyAndFightAdd(Maybe<const AdditiveDefine> bonus, const ScienceLevelDefine& row) {
  if (bonus) {
    data.propertyAddLbl->SetText(ToAdditiveValueString(bonus->Id));
    data.fightAddLbl->SetText(std::to_string(bonus->Power));
    data.propertyLbl->SetText(ToLanguage(bonus->DescId));
  } else {
    data.propertyLbl->SetText(ToLanguage(row.ExplainId));
    data.fightAddLbl->SetText(std::to_string(row.Power));
  }
}

void ScienceTopInfo::SetPropertyAndFight(Maybe<const AdditiveDefine> bonus, const ScienceLevelDefine& row) {
  if (bonus) {
    data.propertyNumLbl->SetText(ToAdditiveValueString(bonus->Id));
    data.fightNumLbl->SetText(std::to_string(bonus->Power));
    data.propertyLbl->SetText(ToLanguage(bonus->DescId));
  } else {
    data.propertyLbl->SetText(ToLanguage(row.ExplainId));
    data.fightNumLbl->SetText(std::to_string(row.Power));
  }
}

// One requirement.

void ScienceScrollItem::OnCreate() {
  if (data.gotBtn) data.gotBtn->onClick.Add(this, &ScienceScrollItem::GotBtn);
}

// Ends the count-down together with the row, so that its handlers do not go on writing to a view
// that waits for reuse.
void ScienceScrollItem::OnDisable() { TryKill(countDownTimer); }

void ScienceScrollItem::SetData(const Ptr<ScienceScrollItemData>& row, bool finished) {
  if (!row) return node->SetActive(false);
  // A reused view may still run the count-down of its former row, which would write over the new
  // text and finally hide the view.
  TryKill(countDownTimer);
  itemData = row;
  finish = finished;
  InitData();
}

// The button goes with the unmet mark: a met requirement offers no way to act on it.
void ScienceScrollItem::ShowComplete(bool done) {
  data.completeObj->SetActive(done);
  data.uncompleteObj->SetActive(!done);
  data.gotBtn->node->SetActive(!done);
}

// Fills the view by row type and keeps the looked-up object (build, preData or otherData) for the
// button handlers. With finish set, as for a research under way, requirements show as met without
// being checked, and the row about another research is hidden.
void ScienceScrollItem::InitData() {
  using Type = ScienceScrollItemData::Type;
  const auto document = GameDocument::Instance();
  switch (itemData->type) {
    case Type::BuildLevel: {
      build = document->BuildingManager->GetBuildingDataById(kCollege, false);
      data.iconImg->SetSprite(UIUtils::GetIconByString(kBuildingIcon));
      const auto college = ToBuildingConfigDefine(kCollege);
      data.descriptionLbl->SetText(
          FormatText(kCollegeLevel, college ? ToLanguage(college->NameId) : std::string(), itemData->needCount));
      // A building that is not found, or has no data, leaves the requirement unmet unless finish
      // is set.
      ShowComplete(finish || (build && build->buildingData && build->buildingData->Level >= itemData->needCount));
      break;
    }
    case Type::PreCondition: {
      preData = Research().GetDataById(itemData->id);
      if (!preData) return node->SetActive(false);
      data.iconImg->SetSprite(UIUtils::GetIconByString(preData->scienceDefine->Icon));
      // The row does not carry the and/or rule, so it is taken from the technology in currentData.
      // With none there, the list reads as any-of.
      const auto current = Research().currentData;
      const bool allOf = current && current->conditionLevel.IsAnd;
      // "Requires" leads every row of an all-of list; the joining word of an any-of list leads every alternative
      // but the first, so that the first (or only) one does not begin with it.
      const std::string lead = allOf ? ToLanguage(kAllOf) : firstPrerequisite ? std::string() : ToLanguage(kAnyOf);
      std::string line =
          FormatText(kPrerequisite, lead, ToLanguage(preData->scienceDefine->DesId), itemData->needCount);
      // Without a leading word the text could begin with the spaces that followed its place in the
      // format, so these are cut.
      if (lead.empty()) line.erase(0, line.find_first_not_of(' '));
      data.descriptionLbl->SetText(line);
      ShowComplete(finish || preData->level() >= itemData->needCount);
      break;
    }
    case Type::OtherLearning: {
      // Kept in a member because WriteOtherLearning needs it at each tick and OtherLearningBtn
      // needs it on a click.
      otherData = finish ? nullptr : Research().learningData();
      const int seconds =
          otherData && otherData->underWay() ? static_cast<int>(std::max(0.0f, otherData->needTime())) : 0;
      // The time is cut to whole seconds, so 12.7 starts at 12, while 0.9 becomes 0 and hides the
      // row at once.
      if (seconds <= 0) return node->SetActive(false);
      data.iconImg->SetSprite(UIUtils::GetIconByString(otherData->scienceDefine->Icon));
      WriteOtherLearning(seconds);
      // The count is shared with the handler because it must outlive this call. It is lowered
      // before writing: from 12, the first tick shows 11. The second handler hides the row at the
      // end.
      auto left = New<int>(seconds);
      countDownTimer = Timer::Repeat(static_cast<float>(seconds), 1,
                                     Timer::Handler(this, [this, left](Timer&) { WriteOtherLearning(--*left); }),
                                     Timer::Handler(this, [this](Timer&) { node->SetActive(false); }));
      ShowComplete(false);
      break;
    }
    case Type::Resource: {
      const int32_t type = itemData->id;
      data.iconImg->SetSprite(UIUtils::GetItemIconByConfigID(type));
      // The configured cost passes through the research-cost bonus first, and this adjusted need
      // is both displayed and compared.
      const int need = GameDocument::Instance()->BuffManager->GetCurrentValueByType(
          itemData->needCount, AdditiveTypeDefine::UseScience, false);
      const auto item = ToItemDefine(type);
      const std::string name = item ? ToLanguage(item->NameId) : std::string();
      // A finished row names just the cost, since the amount held no longer decides anything.
      if (finish) {
        data.descriptionLbl->SetText(name + "  " + UIUtils::ResourceFormatByInt(need));
        ShowComplete(true);
      } else {
        const int held = Held(type);
        data.descriptionLbl->SetText(name + "  " + UIUtils::ResourceFormatByInt(held) + "/" +
                                     UIUtils::ResourceFormatByInt(need));
        // Holding exactly the need is enough: 500 held meets a need of 500.
        ShowComplete(need <= held);
      }
      break;
    }
  }
}

// Used for the first text and for each tick. The level shown is the one being researched, so a
// technology at level 4 reads 5; a negative count is written as 0.
void ScienceScrollItem::WriteOtherLearning(int seconds) {
  if (!otherData) return;
  data.descriptionLbl->SetText(FormatText(kOtherLearning, ToLanguage(otherData->scienceDefine->DesId),
                                          otherData->level() + 1,
                                          UIUtils::ToTimespanFormatStrInShort(std::max(seconds, 0), true)));
}

void ScienceScrollItem::GotBtn() {
  using Type = ScienceScrollItemData::Type;
  // A click before the first SetData finds no row and does nothing.
  if (!itemData) return;
  switch (itemData->type) {
    case Type::BuildLevel: return BuildBtn();
    case Type::PreCondition: return PreConditionBtn();
    case Type::OtherLearning: return OtherLearningBtn();
    case Type::Resource: return ResourceBtn();
  }
}

void ScienceScrollItem::BuildBtn() {
  // InitData looked the building up when it filled this row, so null means that none was found and
  // the click has no effect.
  if (build) UIUtils::OpenBuildingLevelUpWindow(build);
}

void ScienceScrollItem::PreConditionBtn() {
  const auto window = UIManager::Instance().FindWindow<ScienceWindow>();
  if (!window || !preData) return;
  const auto running = Research().learningData();
  // A prerequisite that is itself being researched opens the view of the running research; another
  // one opens the view where it can be started.
  if (running && running->Id == preData->Id) {
    window->ShowResearching(preData);
  } else {
    window->ShowResearch(preData);
  }
}

void ScienceScrollItem::OtherLearningBtn() {
  const auto window = UIManager::Instance().FindWindow<ScienceWindow>();
  if (window && otherData) window->ShowResearching(otherData);
}

// The target is the row's amount before the research-cost bonus.
void ScienceScrollItem::ResourceBtn() {
  UIUtils::OpenResourceSupplyWindow(itemData->needCount, static_cast<ItemResType>(itemData->id),
                                    Callback<void(bool)>(this, [](bool) {
                                      // The window is looked up when the callback runs, not when
                                      // the button is pressed, because it may have closed in
                                      // between.
                                      if (const auto window = UIManager::Instance().FindWindow<ScienceWindow>())
                                        window->UpdateData();
                                    }));
}

// The list of requirements.

void ScienceScrollInfo::OnEnable() {
  // Paired with the removal in OnDisable, so that enabling again does not leave two subscriptions.
  Player().resourceEvent.Add(this, [this](const auto&) { UpdateData(); });
  // The scroll position is set here and not in SetData, so a refresh after a resource change does
  // not move the list under the player.
  if (data.scorllRect) data.scorllRect->SetNormalizedPosition({0, 1});
}

void ScienceScrollInfo::OnDisable() {
  HideAll();
  // Checks the document and manager itself, because Player() would dereference a null document if
  // the panel is disabled after it is gone.
  if (const auto document = GameDocument::Instance(); document && document->PlayerManager) {
    document->PlayerManager->resourceEvent.RemoveAll(this);
  }
}

void ScienceScrollInfo::SetData(const List<Ptr<ScienceScrollItemData>>& rows, bool finished) {
  // CreateItem takes views that are inactive, so the old rows have to be hidden first; otherwise
  // new views would be added below them.
  HideAll();
  datas = rows;
  finish = finished;
  // Marks one row at most. A resource followed by prerequisites A and B gives false, true, false.
  bool firstPrerequisite = true;
  for (const auto& row : datas) {
    const bool prerequisite = row && row->type == ScienceScrollItemData::Type::PreCondition;
    CreateItem(row, prerequisite && firstPrerequisite);
    if (prerequisite) firstPrerequisite = false;
  }
}

// Passes a copy, because SetData assigns to datas while its parameter still refers to the list it
// was given.
void ScienceScrollInfo::UpdateData() { SetData(List<Ptr<ScienceScrollItemData>>(datas), finish); }

void ScienceScrollInfo::CreateItem(const Ptr<ScienceScrollItemData>& row, bool firstPrerequisite) {
  // Takes a hidden view before making a new one, including a view that hid itself earlier in the
  // same pass because its row had nothing to show.
  Ref<ScienceScrollItem> view =
      items.Find([](const Ref<ScienceScrollItem>& item) { return item && !item->node->ActiveSelf(); });
  if (!view) {
    view = data.itemObj->Instantiate(data.scrollContent)->Get<ScienceScrollItem>();
    items.push_back(view);
  }
  // Activated before SetData, which may switch the view off again; the other way round, rows meant
  // to be hidden would reappear.
  view->node->SetActive(true);
  // Has to be set before SetData, which already builds the text from it.
  view->firstPrerequisite = firstPrerequisite;
  view->SetData(row, finish);
  // A reused view can sit anywhere among its siblings; moving each one to the end makes the
  // display follow the order of the rows.
  view->node->SetAsLastSibling();
}

// The views stay in items, ready for CreateItem to use again.
void ScienceScrollInfo::HideAll() {
  for (const auto& item : items) {
    if (item) item->node->SetActive(false);
  }
}

}  // namespace game
