// The stage page's two armies: the player's chosen army and the stage's enemy, each on its board with its formation
// and power.
#include "army/ArmyFormation.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/pve/Challenge.h"
#include "config/records/ArmyStruct.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "pve/stages/ArmyFormationUI.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kNoFormation{1835};
// A hero type's soldier range is written in ten-thousandths of the ability's base count, and the enemy fields the
// middle of it.
constexpr float kSoldRangeScale = 20000;

std::string FormationName(const Ptr<ArmyInfoOne>& army) {
  const auto effect = army ? ArmyFormation(army).FormationEffect() : nullptr;
  return ToLanguage(effect ? effect->NameId : static_cast<int>(kNoFormation));
}

}  // namespace

// Builds the enemy's army out of table rows, in the same shape as a player's army, so one board
// and one formation lookup serve both. Each hero of the stage gives one group, even when its type
// row is missing: such a group keeps its position, and its hero, soldier and count stay at their
// defaults.
Ptr<ArmyInfoOne> BreakThroughWindow::EnemyArmy(const ArmyStruct& armyStruct) {
  const auto army = New<ArmyInfoOne>();
  for (const ArmyHeroStruct& hero : armyStruct.Heros) {
    const auto types = ToArmyHeroTypeDefine(hero.HeroType);
    const auto type = types && !types->empty() ? types->front() : nullptr;
    const auto able = ToArmyHeroAbleDefine(hero.HeroAble);
    const auto group = New<GroupInfo>(GroupInfo{.Pos = hero.pos});
    if (type) {
      group->HeroId = type->HeroId;
      if (!type->SoldId.empty()) group->SoldId = type->SoldId.front();
      if (able) {
        // The count needs the ability row as well as the type row. Dividing by 20000 halves the
        // sum and removes the ten-thousandths in one step: a range of 12000 to 18000 with a base
        // of 300 gives 30000 / 20000 * 300 = 450.
        group->SoldNum = TruncateToInt(static_cast<float>(type->SoldMin + type->SoldMax) / kSoldRangeScale *
                                       static_cast<float>(able->Sold));
      }
    }
    army->ArmyInfo.push_back(group);
  }
  return army;
}

// Redraws both sides. A stage without data or without an army row still draws an enemy side: an
// empty army, the fallback formation name and a power of 0.
void BreakThroughWindow::RefreshTwoArmyInfo(const Ptr<StageData>& data) {
  const auto armyStruct = data && data->Define ? GetArmyStructById(data->Define->Army) : nullptr;
  ShowMyArmyInfo(GameDocument::Instance()->BreakThroughManager->Army());
  ShowEnamyArnyInfo(armyStruct ? EnemyArmy(*armyStruct) : New<ArmyInfoOne>(), armyStruct);
}

void BreakThroughWindow::ShowMyArmyInfo(Ptr<ArmyInfoOne> army) {
  // Everything below reads the checked army and not the argument, so board, button, formation and
  // power agree with each other. The later null tests cover a check that returns none.
  const auto cleaned = army ? UIUtils::CheckArmy(army) : New<ArmyInfoOne>();
  myArmy->Show(cleaned, nullptr);
  encourageBtn->SetActive(cleaned && !cleaned->ArmyInfo.empty());
  ShowInspireCost();
  myFormationText->SetText(FormationName(cleaned));
  myPowerText->SetText(cleaned ? ArmyFormation(cleaned).ActualPower() : std::string("0"));
}

// The enemy's power is the army row's own figure plus soldier power times count for each group.
// With 1000 from the row and 450 soldiers of power 2.5 it shows 1000 + 1125 = 2125. A group
// without a soldier row adds nothing.
void BreakThroughWindow::ShowEnamyArnyInfo(Ptr<ArmyInfoOne> army, Maybe<const ArmyStruct> armyStruct) {
  enamyArmy->Show(army, armyStruct);
  enamyFormationText->SetText(FormationName(army));
  float power = armyStruct ? armyStruct->GetPower() : 0;
  for (const auto& group : army ? army->ArmyInfo : List<Ptr<GroupInfo>>{}) {
    const auto soldier = group ? ToSoldierDefine(group->SoldId) : nullptr;
    if (soldier) power += soldier->Power * static_cast<float>(group->SoldNum);
  }
  // Truncated once, after the sum, so the fractions of single groups still count together.
  enamyPowerText->SetText(std::to_string(TruncateToInt(power)));
}

}  // namespace game
