/*
 * Builds display text and bonus-adjusted numbers from config rows and the player's state. Skill
 * text goes to the hotfix domain when it offers the method, and otherwise through the local
 * formula renderer. Additive rows share one scaling step before their value is formatted. The
 * bonus functions add a player part, read from the BuffManager, to a building part, read from the
 * BuildingManager. Both managers are reached through the current GameDocument, and a missing
 * document or manager counts as no bonus, so these calls also work before the city is loaded.
 */
#include "ui/helpers/Descriptions.h"
#include "ui/widgets/ColorUtils.h"

#include <cmath>

#include "city/buildings/BuildingManager.h"
#include "city/hud/BuffManager.h"
#include "common/formula/Met.h"
#include "common/formula/VoidLisp.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/shop/Market.h"
#include "config/store/RowList.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "hotfix/HotMgr.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {
namespace {

constexpr TextId kMarketGood{10610}, kScore{10612}, kAwardTime{10614}, kAwardCount{10615}, kGuildAward{10617};
constexpr int kGradeGreen = 3;
constexpr int kCityMarket = 2;

// A positive Format is a divisor in whole-number arithmetic, so the fraction is cut toward zero:
// Value 250 with Format 100 gives 2, and -250 gives -2. Formats 0 and -1 are handled first, since
// 0 could not divide.
int Scaled(const AdditiveDefine& define) {
  switch (define.Format) {
    case 0: return define.Value;
    case -1: return -define.Value;
    default: return define.Value / define.Format;
  }
}

}  // namespace

// One pass over the text, collecting what stands between braces and evaluating it at the closing
// one. The three numbers are bound once and shared by all formulas of the text: `dam` is read as
// "sh", the others under their own names. A closing brace outside a formula is copied as plain
// text.
std::string RenderSkillLisp(std::string_view skillDes, float dam, float zl, float nl) {
  VoidLisp lisp;
  lisp.AddValueNumber("zl", zl);
  lisp.AddValueNumber("sh", dam);
  lisp.AddValueNumber("nl", nl);
  std::string output, formula;
  bool inFormula = false;
  for (const char c : skillDes) {
    if (c == '{') {
      inFormula = true;
      formula.clear();
    } else if (c == '}' && inFormula) {
      inFormula = false;
      const Ptr<Met> value = lisp.Eval(formula);
      // A formula may also yield something other than a number, which is then written in its own
      // text form without rounding.
      output += value->Type == MetType::Number ? ToText(std::round(value->Num)) : value->ToString();
    } else if (inFormula) {
      formula += c;
    } else {
      output += c;
    }
  }
  return output;
}

std::string GetSkillDes(const SkillConifgDefine& skillDef, const HeroDefine& heroDef, float wuli, float zhili,
                        Callback<void(std::string)> OnExeption) {
  const hotfix::Domain domain = HotMgr::Appdomain();
  // The patch is looked up at each call, so a method that appears later is picked up. `OnExeption`
  // goes to the patch alone; the fallback below does not use it and binds "nl" to 0.
  if (domain.Has("hot.HotUtils", "GetSkillDes")) {
    return hotfix::TextResult(domain.Invoke("hot.HotUtils", "GetSkillDes", Maybe<const SkillConifgDefine>(&skillDef),
                                            Maybe<const HeroDefine>(&heroDef), wuli, zhili, std::move(OnExeption)));
  }
  return RenderSkillLisp(ToLanguage(skillDef.DescriptionId), wuli, zhili, 0);
}

// An owned hero answers with its current value. When the hero is not found among the owned ones,
// even with `isHeroHave` set, the lookup falls through to the configured value instead of failing.
int GetHeroPropById(propKey prop, int id, bool isHeroHave) {
  if (isHeroHave) {
    const auto document = GameDocument::Instance();
    const auto owned = document && document->HeroTrainManager ? document->HeroTrainManager->GetHeroById(id) : nullptr;
    if (owned) return owned->GetCurrAttrVal(prop);
  }
  const Maybe<const HeroDefine> hero = ToHeroDefine(id);
  if (!hero) return 0;
  const auto values = ParseExcelStringTool::ParseAttrToNewDic<propKey>(hero->Props, ToLanguage(hero->NameId));
  if (const auto value = values.Find(prop)) return static_cast<int>(*value);
  // Both an unknown hero and a missing property give 0, but only the missing property is logged.
  Log::Warning("The hero {} has no property {}", id, std::to_underlying(prop));
  return 0;
}

std::string GetAdditiveDes(const AdditiveDefine& define) {
  return ToLanguage(define.DescId) + Format(define.ValueFormat, Scaled(define));
}

std::string GetAdditiveDes(const AdditiveDefine& define, int color) {
  return ToLanguage(define.DescId) + ColorUtils::withColor(Format(define.ValueFormat, Scaled(define)), color);
}

std::string GetAdditiveDes(const AdditiveDefine& define, Color color) {
  return ToLanguage(define.DescId) + ColorUtils::withColor(Format(define.ValueFormat, Scaled(define)), color);
}

std::string GetAdditiveValueDes(const AdditiveDefine& define) {
  // Stricter than GetAdditiveDes, which prints the unscaled value of such a row. The check has to
  // stand here because Scaled accepts 0.
  if (define.Format == 0) throw FormatError(Format("id:{0} Additive config format为0。请检查配置", define.Id));
  return Format(define.ValueFormat, Scaled(define));
}

float GetValueByID(int type) {
  // The ids 10 to 16 are the ones that have a worth here; for others the item table is not even
  // asked. An id in the range without a row also gives 0.
  if (type < 10 || type > 16) return 0;
  const Maybe<const ItemDefine> row = ToItemDefine(type);
  return row ? row->Cost : 0;
}

int GetValueByTimeToResOrMoney(float time, int returnType) {
  const float worth = GetValueByID(returnType);
  // The worth is the divisor below, so an item without one is refused before the division.
  if (worth == 0) throw ArgumentError(Format("The item {0} has no worth to measure time by", returnType));
  // Rounded up, so that a started unit counts in full: with TimeToWorth 2, a time of 10 and a
  // worth of 3, 20 / 3 becomes 7. The cast clamps a result too large for an int.
  return SaturateCast<int>(std::ceil(TableLoader::GlobalConfig().TimeToWorth * time / worth));
}

// The arithmetic of ToTimeWithBuffAndBuild.
int ToTimeWithBonuses(int oldValue, float buildingBonus, float playerValuePer) {
  // In single precision, as the bonuses are kept.
  const float b = std::abs(buildingBonus);
  // The player's bonus arrives in ten-thousandths and the building's as a fraction, so only this
  // one is divided. The sign is dropped on both, so a bonus stored as a negative number shortens
  // the time as well.
  const float p = std::abs(playerValuePer / 10000.f);
  // The bonuses add up in the divisor rather than being applied one after the other: 100 with a
  // building bonus of 0.25 and a player value of 2500 gives 100 / 1.5, cut to 66. The divisor is
  // at least 1, so a duration is not lengthened.
  return static_cast<int>(static_cast<float>(oldValue) / (1 + b + p));
}

namespace {

// The bonus of the building on a land slot, a fraction; 0 before the city is known.
float LandBonus(int landId) {
  const auto document = GameDocument::Instance();
  return document && document->BuildingManager ? document->BuildingManager->GetBuffByLandID(landId) : 0.f;
}

// The resource fields' slots take their building's bonus as a flat step, not a share of the value.
bool IsFlatBonusLand(int landId) { return landId == 111 || landId == 112; }

}  // namespace

int ToBuffValue(int oldValue, int type, bool add) {
  const auto document = GameDocument::Instance();
  return document && document->BuffManager ? document->BuffManager->GetCurrentValueByType(oldValue, type, add)
                                           : oldValue;
}

int ToBuffAndBuildBuffValue(int oldValue, int type, int landId, bool add) {
  const float b = LandBonus(landId);
  const float s = add ? 1.f : -1.f;
  const float building = IsFlatBonusLand(landId) ? s * b + 1 : s * b * static_cast<float>(oldValue);
  // The building's share is taken from `oldValue`, not from the value that the player's bonus has
  // already changed, so the two do not compound. It is cut to a whole number before the sum: 10%
  // off 1005 takes away 100.
  return ToBuffValue(oldValue, type, add) + static_cast<int>(building);
}

int ToTimeWithBuffAndBuild(int oldValue, int type, int landId) {
  const auto document = GameDocument::Instance();
  // Scaled up to ten-thousandths because ToTimeWithBonuses divides by 10000 again.
  const float player =
      document && document->BuffManager ? document->BuffManager->GetBuffPairByType(type).ValuePer * 10000.f : 0.f;
  return ToTimeWithBonuses(oldValue, LandBonus(landId), player);
}

// The lines come in a fixed order: goods that the city unlocks, its score, its award time, then
// the guild awards. A city without a row still gets the goods.
List<std::string> GetFixPro(int cityId) {
  List<std::string> lines;
  if (const auto goods = ToMarketGoodsTypeDefine(kCityMarket)) {
    for (const auto row : *goods) {
      const List<std::string> unlock = Split(row->Unlock, ':');
      // The unlock condition reads "2:15" for the city 15. A condition of another kind, with too
      // few parts or with an id that is not a number, does not match and the row is passed over.
      if (unlock.Count() < 2 || unlock[0] != "2" || TryParseInt(unlock[1]) != cityId) continue;
      if (const Maybe<const ItemDefine> item = IsItemExsists(row->Id) ? ToItemDefine(row->Id) : nullptr) {
        lines.push_back(FormatText(kMarketGood, ColorUtils::withColor(ToLanguage(item->NameId), item->Grade)));
      }
    }
  }
  const Maybe<const MapCityDefine> city = ToMapCityDefine(cityId);
  if (!city) return lines;
  lines.push_back(FormatText(kScore, ColorUtils::withColor(ToText(city->Score), kGradeGreen)));
  lines.push_back(FormatText(kAwardTime, ColorUtils::withColor(ToText(city->AwardTime), kGradeGreen)));
  if (city->GangAward.empty()) return lines;
  for (const std::string& part : Split(city->GangAward, ',')) {
    List<std::string> pieces = Split(part, ':');
    // The full-width colon is tried when the plain one did not split the entry, so "5:3" and "5：3"
    // are read alike.
    if (pieces.Count() == 1) pieces = Split(part, "：");
    const std::optional<int> id = TryParseInt(pieces[0]);
    // An unreadable entry or an unknown item is left out, and the remaining awards are still
    // listed.
    if (!id || pieces.Count() < 2) continue;
    const Maybe<const ItemDefine> item = IsItemExsists(*id) ? ToItemDefine(*id) : nullptr;
    if (!item) continue;
    lines.push_back(FormatText(kGuildAward, ColorUtils::withColor(ToLanguage(item->NameId), item->Grade),
                               ColorUtils::withColor(FormatText(kAwardCount, pieces[1]), kGradeGreen)));
  }
  return lines;
}

}  // namespace game::UIUtils
