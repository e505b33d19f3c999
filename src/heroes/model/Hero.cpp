/*
 * Joins the server's record of a hero with its table row and derives level costs, attributes,
 * skill slots and growth checks from the two. Set is where data enters: it stores the record,
 * rebuilds the current attributes, parses the base ones a single time and then rebuilds the skill
 * slots, so a hero needs a record before its level, star, state or skills can be read. The row is
 * looked up on first need and then kept. The growth checks go through the managers in GameDocument
 * whenever they are asked, and IsNew combines several of them into one answer.
 */
#include "heroes/model/Hero.h"

#include <cmath>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "city/queues/FuncQueueManager.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "common/value/CommonUtils.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Player.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr TextId kKindWarrior{13089}, kKindStrategist{13090}, kKindGeneral{13091}, kKindOther{10465};
constexpr TextId kMelee{10413}, kRanged{10414};

// The experience a level asks for, in the table's 32-bit arithmetic; none for a level without a row.
std::optional<int32_t> LevelNeed(int level, int32_t expRate) {
  const auto row = ToHeroExpDefine(level);
  if (!row) return std::nullopt;
  // With ParmB 50, BaseExp 100 and a rate of 3, the level asks for 350.
  return row->ParmB + row->BaseExp * expRate;
}

constexpr int kHeroExpItemKind = 13, kBodyPositions = 6;

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

// Null while there is no document. The growth checks that use it then answer no instead of
// failing.
Ref<HeroTrainManager> Roster() {
  const auto document = GameDocument::Instance();
  return document ? document->HeroTrainManager : nullptr;
}

}  // namespace

int Hero::MaxLoyal() {
  const auto row = ToPropertyDefine(propKey::Loyalty);
  return row ? row->HeroMax : 0;
}

int Hero::ToCanLevelUpMaxLevel() {
  // Read at every call: the cap rises with the player. Before the player's record arrives the player counts as level 0.
  const auto document = GameDocument::Instance();
  const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  // The sum is made in 64 bits so that a large HeroOverPlayerLevel cannot overflow before the cut
  // to MaxLevel. Player level 30 with an allowance of 5 gives 35; player level 98 gives 103, cut
  // to 100.
  const int64_t level = int64_t{player ? player->PlayerLevel : 0} + TableLoader::GlobalConfig().HeroOverPlayerLevel;
  return static_cast<int>(std::min<int64_t>(level, MaxLevel));
}

int Hero::HeroLevelAndExp(int level, const HeroDefine& heroDef) {
  // Level 10 with a rate of 3 gives 300. The detour through float rounds products above 16,777,216
  // to the nearest value a float can hold.
  return static_cast<int>(static_cast<float>(static_cast<int32_t>(level * level * heroDef.ExpRate)));
}

int Hero::HeroAddLoyalGetMaxNum(float curr, int useNum, float oneItemExp) {
  // With nothing to use, the answer is still 1, so the result is never 0.
  if (useNum < 1) return 1;
  const auto cap = static_cast<float>(MaxLoyal());
  for (int i = 1; i <= useNum; ++i) {
    // With a cap of 100, a loyalty of 50 and 10 per item, the fifth item reaches the cap and 5 is
    // returned. If useNum is only 3, the loop runs out and the result is 4, which tells the caller
    // that the items fall short.
    if (curr + static_cast<float>(i) * oneItemExp >= cap) return i;
  }
  return useNum + 1;
}

std::string Hero::GetHeroTypeSprite(const HeroDefine& heroDef) {
  switch (heroDef.Kind) {
    case 1: return "TB0382_IconWu";
    case 3: return "TB0383_IconJun";
    // Kind 2 and unknown kinds share this icon, while GetHeroTypeString gives them different
    // words.
    default: return "TB0381_IconFa";
  }
}

std::string Hero::GetHeroTypeString(const HeroDefine& heroDef) {
  const TextId kind = heroDef.Kind == 1   ? kKindWarrior
                      : heroDef.Kind == 2 ? kKindStrategist
                      : heroDef.Kind == 3 ? kKindGeneral
                                          : kKindOther;
  // A space between the two words, which the English texts need.
  return ToLanguage(kind) + " " + ToLanguage(heroDef.Leixing == 1 ? kMelee : kRanged);
}

Hero::Hero() = default;

Hero::Hero(Ptr<HeroInfoOne> data) { Set(std::move(data)); }

void Hero::Set(Ptr<HeroInfoOne> data) {
  LastRefreshTime = DateTimeUtils::NowDateTimestampInSec();
  dynamicData_ = std::move(data);
  // Started afresh for each record, so a property that the new record no longer carries cannot
  // keep its old value.
  currAttrProps_ = CommonUtils::InitEnumDictionary<propKey, float>();
  for (const auto& prop : dynamicData_->Props) {
    // Zeros need no entry of their own: GetCurrAttrVal falls back to 0 for a key the map lacks.
    if (prop->Value != 0) currAttrProps_.Set(static_cast<propKey>(prop->Key), prop->Value);
  }
  // The base attributes depend on the row alone, so the first record settles them. Since the row
  // is kept as well, later records given to this object must belong to the same hero.
  if (!baseParsed_) {
    const auto row = staticData();
    baseAttrProps_ =
        row ? ParseExcelStringTool::ParseAttrToNewDic<propKey>(row->Props, Name()) : OrderedMap<propKey, float>();
    baseParsed_ = true;
  }
  // Called for its effect on skillList_, so that Skills() matches the new record. It reads the
  // star and the held skills, hence its place after the record is stored.
  GetPassivitySkills();
}

Maybe<const HeroDefine> Hero::staticData() {
  // A failed look-up is remembered too, so an id without a row is not searched for again. Without
  // a record nothing is marked, and the look-up still happens once one arrives.
  if (!lookedUp_ && dynamicData_) {
    staticData_ = ToHeroDefine(dynamicData_->HeroId);
    lookedUp_ = true;
  }
  return staticData_;
}

// Reads the row without a test, as do the name colour, the sprites and the star limit; call these
// only for a hero that has a row. Name() alone copes without one.
int Hero::Id() { return staticData()->Id; }

std::string Hero::Name() {
  const auto row = staticData();
  return row ? ToLanguage(row->NameId) : std::string();
}

std::string Hero::NameWithColor() { return ColorUtils::withColor(Name(), staticData()->Grade); }

std::string Hero::HeadSprite() { return staticData()->HeadIcon; }

std::string Hero::LongHeadSprite() { return staticData()->Icon; }

bool Hero::isMaxLevel() const { return dynamicData_->Level >= MaxLevel; }

bool Hero::isMaxStar() { return dynamicData_->Star >= staticData()->MaxStar; }

// Loyalty is rounded down first, so 99.6 does not yet count as a cap of 100.
bool Hero::isMaxLoyal() const { return GetCurrAttrVal(propKey::Loyalty) >= MaxLoyal(); }

int Hero::GetCurrAttrVal(propKey type) const { return static_cast<int>(std::floor(currAttrProps_.Get(type, 0.f))); }

int Hero::GetBaseAttrVal(propKey type) const { return static_cast<int>(std::floor(baseAttrProps_.Get(type, 0.f))); }

float Hero::HeroUpLevelExp(int level) {
  const auto need = LevelNeed(level, staticData()->ExpRate);
  return need ? static_cast<float>(*need) : 0.f;
}

float Hero::ToTargetLevelNeedExp(int currlevel, int target, float currExp) {
  // The experience already gained counts only against the current level. From level 3 with 40
  // gained to level 5, with needs of 100 and 150, the result is 60 + 150 = 210. The target level's
  // own need is left out.
  float need = HeroUpLevelExp(currlevel) - currExp;
  for (int level = currlevel + 1; level <= target - 1; ++level) need += HeroUpLevelExp(level);
  return need;
}

int Hero::HeroUpLevelToLevel(int currlevel, float currExp, float addExp) {
  int result = currlevel;
  for (int i = currlevel; i <= ToCanLevelUpMaxLevel(); ++i) {
    // A level with no row asks for nothing, so the scan stops there rather than running on for free.
    if (i > currlevel && !ToHeroExpDefine(i - 1)) break;
    // Each candidate is priced from the start, not from the previous one. At level 3 with 40
    // gained and needs of 100, 150 and 200 for levels 3 to 5, adding 210 pays for level 5 exactly;
    // level 6 would cost 410, so 5 is returned.
    if (addExp - ToTargetLevelNeedExp(currlevel, i, currExp) < 0) break;
    result = i;
  }
  return result;
}

int Hero::HeroUpLevelToTargetLevelNeedItemNum(int currlevel, int target, float currExp, float oneItemExp) {
  // Rounded up because items are used whole: 210 missing at 100 per item takes 3. oneItemExp must
  // be above 0.
  return static_cast<int>(std::ceil(ToTargetLevelNeedExp(currlevel, target, currExp) / oneItemExp));
}

const List<Hero::Skill>& Hero::GetPassivitySkills() {
  skillList_.clear();
  const auto row = staticData();
  if (!row) return skillList_;
  int highest = -1;
  for (const auto up : TableLoader::Config().HeroUp()) {
    // A slot is listed only when a row raises the slot number, so it takes its unlock star from
    // the first such row. Slots 1, 1, 2 at stars 1, 2, 3 give slot 1 at star 1 and slot 2 at star
    // 3. This relies on a hero's rows standing in rising star order.
    if (up->Id != row->Id || up->UnlockSkillGrid <= highest) continue;
    highest = up->UnlockSkillGrid;
    Skill skill{.pos = up->UnlockSkillGrid, .unlock = dynamicData_->Star >= up->Star, .unlockStar = up->Star};
    // The slot is listed in either case; with no skill held at its position, skillId stays 0.
    if (dynamicData_->Skills.empty()) {
      Log::Error("{}的技能数据没有推送", Name());
    } else {
      for (const auto& held : dynamicData_->Skills) {
        if (held->Pos == skill.pos) {
          skill.skillId = held->SkillId;
          break;
        }
      }
    }
    skillList_.push_back(skill);
  }
  std::ranges::stable_sort(skillList_, std::less<>(), &Skill::pos);
  return skillList_;
}

bool Hero::CanStar() {
  const auto roster = Roster();
  if (!roster || !roster->CanHeroGrow(*this)) return false;
  try {
    if (isMaxStar()) return false;
    Maybe<const HeroUpDefine> row;
    for (const auto up : TableLoader::Config().HeroUp()) {
      // The row of the current star, not of the next, holds the cost that is checked below.
      if (up->Id == Id() && up->Star == dynamicData_->Star) {
        row = up;
        break;
      }
    }
    if (!row) {
      Log::Error("HeroUp配置表配置错误:找不到对应星级的数据:  英雄ID:{}  星级:{}", dynamicData_->HeroId,
                 dynamicData_->Star);
      return false;
    }
    for (const auto& pair : ParseExcelStringTool::ParseItemStrToListParas(row->Consume)) {
      // One item in short supply is enough to refuse; the whole cost must be in stock.
      if (UIUtils::GetItemNumByConfigId(pair.key) < static_cast<int64_t>(pair.val)) return false;
    }
    return true;
  } catch (...) {
    // A failure while reading the tables or items becomes a logged no, so a caller such as IsNew
    // can carry on.
    Log::Warning(fmt::format("Hero::CanStar: {}", Describe(std::current_exception())));
    return false;
  }
}

bool Hero::CanExpUp() {
  try {
    if (isMaxLevel() || dynamicData_->Level >= ToCanLevelUpMaxLevel()) return false;
    const auto roster = Roster();
    if (!roster || !roster->CanHeroGrow(*this)) return false;
    // One experience item in the bag is enough; whether it would fill the level is not asked.
    return std::ranges::any_of(Items().GetItemsInBag(), [](const Ptr<ItemBase>& item) {
      return item->GetItemDefine()->Kind == kHeroExpItemKind;
    });
  } catch (...) {
    Log::Warning(fmt::format("Hero::CanExpUp: {}", Describe(std::current_exception())));
    return false;
  }
}

List<int> Hero::CanDress() {
  List<int> positions;
  try {
    const auto roster = Roster();
    if (!roster || !roster->CanDress(*this)) return positions;
    const List<Ptr<ItemBase>> worn = Items().GetItemOnHero(Id());
    if (worn.Count() == kBodyPositions) return positions;
    for (int position = 1; position <= kBodyPositions; ++position) {
      const bool bare = std::ranges::none_of(
          worn, [&](const Ptr<ItemBase>& item) { return item->GetItemDefine()->Position == position; });
      // A position counts only if nothing is worn there and GetItemByHeroPosition offers something
      // for it.
      if (bare && !Items().GetItemByHeroPosition(static_cast<ItemBase::BodyPart>(position)).empty()) {
        positions.push_back(position);
      }
    }
  } catch (...) {
    // Positions found before the failure are still returned.
    Log::Warning(fmt::format("Hero::CanDress: {}", Describe(std::current_exception())));
  }
  return positions;
}

// This and the two checks below look only at the items worn, not at the hero's state, and answer
// no when nothing is worn.
bool Hero::CanFumo() {
  return std::ranges::any_of(Items().GetItemOnHero(Id()), [](const Ptr<ItemBase>& item) { return item->CanMagic(); });
}

bool Hero::CanStrenthUp() {
  return std::ranges::any_of(Items().GetItemOnHero(Id()),
                             [](const Ptr<ItemBase>& item) { return item->CanIntensify(); });
}

// The lowest quality with sockets is the first with an EquipGem row whose Max is above 0, so the socket row says it.
bool Hero::CanGem() {
  return std::ranges::any_of(Items().GetItemOnHero(Id()), [](const Ptr<ItemBase>& item) { return item->CanGem(); });
}

bool Hero::IsRansom() const {
  return dynamicData_->State == HeroState::Ransom || dynamicData_->State == HeroState::Captured;
}

// The test stops at the first yes, so a ransomed or captured hero is marked without any look at
// items.
bool Hero::IsNew() { return IsRansom() || CanStar() || CanExpUp() || !CanDress().empty(); }

int Hero::IsInWar() {
  if (dynamicData_->State != HeroState::JoinWar) return 0;
  const auto document = GameDocument::Instance();
  if (!document || !document->DrillGroundManager) return 0;
  for (const auto& team : document->DrillGroundManager->GetTeams(TeamType::Regular)) {
    if (!team->Contain(dynamicData_->HeroId)) continue;
    // 1: its army is at home; 2: it is out on the map.
    const Ref<FuncQueueManager> queues = document->FuncQueueManager;
    // The first regular team that holds the hero decides. Without a queue manager the army counts
    // as being at home.
    return queues && !queues->ArmyIsIdle(team->GetTeamId()) ? 2 : 1;
  }
  return 0;
}

}  // namespace game
