/*
 * Keeps the player's roster of heroes in step with the server's messages and answers questions
 * about it. Both listeners refuse unknown records, update a listed hero in place or append a new
 * one, and then sort the list again; the single-hero message also raises an event. The state
 * checks here and the growth checks in Hero call each other, so a change to one side affects the
 * other. For the level-up pop-up, a snapshot taken by SetStartLvupHeroId is later compared with
 * the live record and then dropped.
 */
#include "heroes/model/HeroTrainManager.h"

#include "common/text/ParseExcelStringTool.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "guide/progress/GuideManager.h"
#include "heroes/model/Hero.h"
#include "network/GameDocument.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

REGISTER_MANAGER(HeroTrainManager);

namespace {

// How long the level-up's power pop-up stays: shorter while the tutorial leads the player on.
constexpr float kPowerShownAfterGuide = 3.5f, kPowerShownInGuide = 2.0f;

bool Before(Hero& a, Hero& b) {
  // A hero without a row counts as grade 0 and so comes after the higher grades.
  const int gradeA = a.staticData() ? a.staticData()->Grade : 0, gradeB = b.staticData() ? b.staticData()->Grade : 0;
  if (gradeA != gradeB) return gradeA > gradeB;
  const int powerA = a.GetCurrAttrVal(propKey::CombatPower), powerB = b.GetCurrAttrVal(propKey::CombatPower);
  if (powerA != powerB) return powerA > powerB;
  // The id settles ties. The sort used is not stable, so without it heroes of equal grade and
  // power could change places at each message.
  return a.dynamicData()->HeroId < b.dynamicData()->HeroId;
}

// A record of a hero that the tables lack would give the roster a hero with no name, grade or growth, which every
// window that lists the heroes trips over: it is refused at the door.
bool KnownHero(const Ptr<HeroInfoOne>& record, std::string_view message) {
  if (!record) {
    Log::Error("{}: a hero record is missing; it is skipped", message);
    return false;
  }
  if (ToHeroDefine(record->HeroId)) return true;
  Log::Error("{}: hero {} has no row; the record is skipped", message, record->HeroId);
  return false;
}

}  // namespace

HeroTrainManager::HeroTrainManager() = default;

void HeroTrainManager::AddListener(MessageDispatcher& d) {
  d.On<SC_HeroInfoOne>(this, &HeroTrainManager::SC_HeroInfoOne_Listen);
  d.On<SC_HerosInfo>(this, &HeroTrainManager::SC_HeroesInfo_Listen);
}

void HeroTrainManager::SC_HeroesInfo_Listen(const Ptr<SC_HerosInfo>& data) {
  for (const auto& record : data->Props) {
    if (!KnownHero(record, "SC_HerosInfo")) continue;
    // Heroes already listed keep their object, so views holding a pointer see the new record.
    // Heroes that the message does not name stay in the list.
    if (const auto hero = GetHeroById(record->HeroId)) {
      hero->Set(record);
    } else {
      heroList.push_back(New<Hero>(record));
    }
  }
  SortHeroList();
}

void HeroTrainManager::SC_HeroInfoOne_Listen(const Ptr<SC_HeroInfoOne>& data) {
  const Ptr<HeroInfoOne> record = data->HeroInfoOne;
  if (!KnownHero(record, "SC_HeroInfoOne")) return;
  Ptr<Hero> hero = GetHeroById(record->HeroId);
  if (hero) {
    hero->Set(record);
  } else {
    hero = New<Hero>(record);
    heroList.push_back(hero);
  }
  // Sorted before the event, so listeners that read the roster find it in its final order.
  SortHeroList();
  oneHeroEvent.Raise(hero);
}

Ptr<Hero> HeroTrainManager::GetHeroById(int heroId) const {
  for (const auto& hero : heroList) {
    // Records are read without a test here: an entry joins the list only after KnownHero has
    // accepted its record.
    if (hero->dynamicData()->HeroId == heroId) return hero;
  }
  return nullptr;
}

void HeroTrainManager::SortHeroList() {
  std::ranges::sort(heroList, [](const Ptr<Hero>& a, const Ptr<Hero>& b) { return Before(*a, *b); });
}

bool HeroTrainManager::CanHeroGrow(Hero& hero) const {
  switch (hero.dynamicData()->State) {
    case HeroState::Idle:
    case HeroState::Dispatch:
    case HeroState::Visiting:
    case HeroState::Waididef:
    case HeroState::Gangcitydef: return true;
    // IsInWar gives 1 only for a hero in a regular army at home. Heroes out on the map, ransomed
    // or captured therefore end here with a no.
    default: return hero.IsInWar() == 1;
  }
}

bool HeroTrainManager::CanEquipGrow(Hero& hero) const { return CanHeroGrow(hero); }

bool HeroTrainManager::CanDress(Hero& hero) const {
  // Stricter than CanHeroGrow: a hero in the Dispatch, Visiting, Waididef or Gangcitydef state may
  // grow but not change equipment.
  return hero.dynamicData()->State == HeroState::Idle || hero.IsInWar() == 1;
}

bool HeroTrainManager::IsNewInHero() const {
  return std::ranges::any_of(heroList, [](const Ptr<Hero>& hero) { return hero->IsNew(); });
}

bool HeroTrainManager::HasHeroCanStar() const {
  return std::ranges::any_of(heroList, [](const Ptr<Hero>& hero) { return hero->CanStar(); });
}

bool HeroTrainManager::HasHeroCanDress() const {
  return std::ranges::any_of(heroList, [](const Ptr<Hero>& hero) { return !hero->CanDress().empty(); });
}

std::set<int> HeroTrainManager::GetAllNewHero() const {
  std::set<int> ids;
  for (const auto& hero : heroList) {
    if (hero->IsNew()) ids.insert(hero->dynamicData()->HeroId);
  }
  return ids;
}

int HeroTrainManager::GetBaseAttrVal(const HeroDefine& hero, propKey type) const {
  // Parses the row's text at every call, so take the whole map from GetAllAttrVal when several
  // values are needed.
  const auto values = ParseExcelStringTool::ParseAttrToNewDic<propKey>(hero.Props, ToLanguage(hero.NameId));
  return static_cast<int>(std::floor(values.Get(type, 0.f)));
}

OrderedMap<propKey, float> HeroTrainManager::GetAllAttrVal(const HeroDefine& heroDef, const Ptr<Hero>& hero) const {
  // An owned hero gives its current values, while a hero known only by its row gives the base
  // ones.
  if (hero) return hero->CurrAttrProps();
  return ParseExcelStringTool::ParseAttrToNewDic<propKey>(heroDef.Props, ToLanguage(heroDef.NameId));
}

int HeroTrainManager::GetFight(const HeroDefine& heroDef, const Ptr<Hero>& hero) const {
  if (hero) return hero->GetCurrAttrVal(propKey::CombatPower);
  float sum = 0;
  // Null is passed on purpose, to get the row's values. Attributes of 100 and 50 with ratios of 2
  // and 0.5 add up to 225; a fraction in the total is cut off.
  for (const auto& [key, value] : GetAllAttrVal(heroDef, nullptr)) {
    // An attribute without a row adds nothing to the power (the look-up has warned of it).
    if (const auto row = ToPropertyDefine(key)) sum += value * row->CombatRatio;
  }
  return static_cast<int>(sum);
}

void HeroTrainManager::SetStartLvupHeroId(int heroId) {
  const auto hero = GetHeroById(heroId);
  // A copy, so that the values from before the level-up stay fixed whatever happens to the live
  // record. An unknown id leaves no snapshot, and TryShowHeroLvAttriPanale then does nothing.
  // startLvupHeroLv is not set here.
  startLvupHeroData = hero ? hero->dynamicData()->Clone() : nullptr;
  startLvupHeroId_ = heroId;
}

float HeroTrainManager::GetPropOfHero(const HeroInfoOne& hifo, int propKey) {
  for (const auto& prop : hifo.Props) {
    if (prop->Key == propKey) return prop->Value;
  }
  // A property missing from the record counts as 0, so one that first appears after the level-up
  // shows its full value as the gain.
  return 0;
}

void HeroTrainManager::TryShowHeroLvAttriPanale(int heroId) {
  const auto hero = GetHeroById(heroId);
  if (heroId != startLvupHeroId_ || !hero || !startLvupHeroData) return;
  const HeroInfoOne& now = *hero->dynamicData();
  // While the level has not risen, the snapshot is kept, so a later call can still show the
  // change.
  if (startLvupHeroLv >= now.Level) return;
  List<std::pair<int, std::string>> changes;
  for (const propKey key :
       {propKey::Strength, propKey::Intellect, propKey::Physical, propKey::Endurance, propKey::Leader}) {
    // The difference is taken first and then cut toward zero: 10.75 to 12.5 shows +1, and a loss
    // of 0.5 shows as a green +0.
    const int d = static_cast<int>(GetPropOfHero(now, static_cast<int>(key)) -
                                   GetPropOfHero(*startLvupHeroData, static_cast<int>(key)));
    changes.emplace_back(static_cast<int>(key), d >= 0 ? ColorUtils::withColor(fmt::format("+{}", d), ColorUtils::GREEN)
                                                       : ColorUtils::withColor(fmt::format("{}", d), ColorUtils::RED));
  }
  const int power = static_cast<int>(GetPropOfHero(now, static_cast<int>(propKey::CombatPower)) -
                                     GetPropOfHero(*startLvupHeroData, static_cast<int>(propKey::CombatPower)));
  const auto document = GameDocument::Instance();
  // Without a document or guide manager the tutorial counts as unfinished, which picks the shorter
  // time.
  const bool guideEnd = document && document->GuideManager && document->GuideManager->IsGuideEnd();
  UIUtils::OpenPowerChangeWindow(std::move(changes), power, guideEnd ? kPowerShownAfterGuide : kPowerShownInGuide,
                                 true);
  // Clears the snapshot once the window has its figures, so the same level-up is not shown twice.
  // It must stay after the last use of startLvupHeroData.
  SetStartLvupHeroId(-1);
  startLvupHeroLv = 0;
}

}  // namespace game
