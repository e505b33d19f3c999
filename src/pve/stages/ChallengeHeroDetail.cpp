/*
 * Fills the hero window from one of three sources, tried in order: the enemy struct, the base row,
 * the player's own record. Whichever applies yields an attribute map, a main skill row and a
 * level, and the drawing below reads just these, without knowing the source. The layout follows
 * showBaseHero alone: it picks the four attribute keys and decides between the troop lines and
 * leadership. An unknown hero id closes the window before anything is drawn.
 */
#include "pve/stages/ChallengeHeroDetail.h"

#include "assets/AC_UI.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/value/Numbers.h"
#include "config/RowAssets.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/skills/Hero2SkillView.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ChallengeHeroDetail, WindowBase,
          FIELDS(skill, heroIcon, heroIconBg, heroTypeIcon, heroName, lv, soldierTypeText, soldierNumText,
                 heroDistanceTypeText, props),
          ACTIONS(OnClose));

namespace {

constexpr TextId kLevel{10603};
// Strength and intellect, which the main skill's numbers grow with, and leadership.
constexpr int kStrength = 1, kIntellect = 2, kLeader = 5;
// The order here is the order on screen, since row k of props shows key k. Both key lists need as
// many entries as the window has rows.
constexpr int kCombatKeys[] = {8, 6, 7, 9};  // magic attack, attack, defence, magic resistance
constexpr int kBaseKeys[] = {1, 2, 3, 4};    // strength, intellect, physique, endurance

// A key that the hero lacks reads as 0.
float Read(const OrderedMap<int, float>& map, int key) {
  // Falling back to 0 lets the window draw with an incomplete map, and the warning names the key
  // that was missing.
  if (const auto value = map.Find(key)) return *value;
  Log::Warning("no attribute {0}", key);
  return 0;
}

std::string PropertyName(int key) {
  const auto row = ToPropertyDefine(key);
  return row ? ToLanguage(row->NameId) : std::string();
}

}  // namespace

List<int> ChallengeHeroDetail::PropKeys(bool showBaseHero) {
  if (showBaseHero) return {std::begin(kBaseKeys), std::end(kBaseKeys)};
  return {std::begin(kCombatKeys), std::end(kCombatKeys)};
}

void ChallengeHeroDetail::Show(int heroId, std::optional<ArmyHeroStruct> heroStruct, int solderID, int solderNum,
                               bool showBaseHero) {
  const auto hero = ToHeroDefine(heroId);
  if (!hero) {
    Log::Error("no hero {0}", heroId);
    FinishWindow();
    return;
  }
  // These defaults stand when the chosen source has nothing: attributes read as 0, the skill panel
  // is hidden and the level is 1.
  OrderedMap<int, float> map;
  Maybe<const SkillConifgDefine> skillRow;
  int level = 1;
  // An enemy struct wins even when showBaseHero is set; the flag then affects the layout but not
  // the source.
  if (heroStruct) {
    map = heroStruct->GetProps();
    const auto able = ToArmyHeroAbleDefine(heroStruct->HeroAble);
    const auto types = ToArmyHeroTypeDefine(heroStruct->HeroType);
    const auto type = types && !types->empty() ? types->front() : nullptr;
    level = able ? able->Level : 1;
    // The skill is found in steps: the type's first skill ability names a skill row, whose first
    // value is a skill group, and the group together with the hero's level gives the final row. A
    // gap at any step leaves skillRow null. The level must therefore be settled before this.
    if (type && !type->SkillAble.empty()) {
      const auto sets = ToArmyHeroSkillDefine(type->SkillAble.front());
      if (sets && !sets->Value.empty()) skillRow = GetSkillDefineByGroupIdAndLv(sets->Value.front(), level);
    }
  } else if (showBaseHero) {
    for (const auto& prop : ParseExcelStringTool::ParseAttrStrToListParas(hero->Props)) map.Set(prop.key, prop.val);
    skillRow = Hero2SigleSkill::GetBaseSkillBySkillId(hero->Skill);
  } else {
    // A hero missing from the roster has no record here, so the defaults above are shown.
    const auto owned = GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId);
    const auto record = owned ? owned->dynamicData() : nullptr;
    if (record) {
      for (const auto& prop : record->Props) {
        if (prop) map.Set(prop->Key, prop->Value);
      }
      // The first skill entry that is not null is taken as the main skill, and the rest are
      // ignored.
      for (const auto& one : record->Skills) {
        if (!one) continue;
        skillRow = ToSkillConfig(one->SkillId);
        break;
      }
      level = record->Level;
    }
  }

  // The icon changes only if the atlas holds a sprite of that name; otherwise the one already in
  // place stays.
  if (const std::string kind = Hero::GetHeroTypeSprite(*hero); AC_UI::IsIn_AC_UI(kind)) {
    heroTypeIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(kind));
  }
  heroDistanceTypeText->SetText(Hero::GetHeroTypeString(*hero));
  heroName->SetText(HeroNameWithColor(*hero));
  heroIcon->SetSprite(UIUtils::GetHeroHeadIcon(hero->Id));
  heroIconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(hero->Grade, UIUtils::ItemIconType::Hero));
  // The panel is hidden without a row, and its numbers are filled only when there is one to read.
  skill->node->SetActive(skillRow != nullptr);
  if (skillRow) skill->ShowMainSkillProp(*hero, skillRow->Id, Read(map, kIntellect), Read(map, kStrength));

  // The parent is switched and not the text, so whatever else sits on that line disappears with
  // the number.
  soldierNumText->node->Parent()->SetActive(!showBaseHero);
  if (!showBaseHero) {
    soldierNumText->SetText(std::to_string(solderNum));
    const auto soldier = ToSoldierDefine(solderID);
    soldierTypeText->SetText(soldier ? ToLanguage(soldier->NameId) : std::string());
  } else {
    // The troop line names leadership instead.
    const Ref<Node> line = soldierTypeText->node->Parent();
    // Texts are gathered in child order: the first takes the attribute's name and the second its
    // value. A line with fewer than two texts is left as it is.
    List<Ref<engine::Text>> texts;
    for (int i = 0; i < line->ChildCount(); ++i) {
      if (const auto text = line->Child(i)->Get<engine::Text>()) texts.push_back(text);
    }
    if (texts.Count() >= 2) {
      texts[0]->SetText(PropertyName(kLeader));
      texts[1]->SetText(std::to_string(TruncateToInt(Read(map, kLeader))));
    }
  }

  const List<int> keys = PropKeys(showBaseHero);
  // The loop below indexes props by the keys' positions, so a prefab with too few rows would be
  // read past its end. The counts must match exactly.
  if (props.Count() != keys.Count()) {
    Log::Error("属性数量不对");
    return;
  }
  // Values lose their fraction here: 87.9 is shown as 87.
  for (int k = 0; k < keys.Count(); ++k) props[k]->Show(PropertyName(keys[k]), TruncateToInt(Read(map, keys[k])));
  lv->SetText(FormatText(kLevel, level));
}

}  // namespace game
