/*
 * Compares a hero's base attributes at two levels. GetLvPropByLv works out the configured values
 * for a level from the hero's row, and Show calls it for both levels, then takes the difference
 * off the hero's actual value to get the earlier one. The rows come from a pool made on the first
 * Show and reused afterwards.
 */
#include "heroes/window/HeroLvAttrsWindow.h"

#include <algorithm>

#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/value/Numbers.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Bounce.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(HeroLvAttribute, Component, FIELDS(Name, cur, add));
COMPONENT(HeroLvAttrsWindow, WindowBase, FIELDS(mod), ACTIONS(OnClose));

namespace {

// Attribute keys outside this range are left out, though the hero's row may list them.
constexpr int kFirstBase = 1, kLastBase = 5;

}  // namespace

void HeroLvAttrsWindow::DoEnable() {
  WindowBase::DoEnable();
  UIUtils::OutBounce(node);
}

OrderedMap<int, float> HeroLvAttrsWindow::GetLvPropByLv(int lv, Hero& hero) {
  const auto row = hero.staticData();
  OrderedMap<int, float> values;
  if (!row) return values;
  OrderedMap<int, float> growth;
  for (const auto& pair : ParseExcelStringTool::ParseAttrStrToListParas(row->PropsUp)) growth.Add(pair.key, pair.val);
  for (const auto& pair : ParseExcelStringTool::ParseAttrStrToListParas(row->Props)) {
    if (pair.key < kFirstBase || pair.key > kLastBase) continue;
    // Growth counts from level 1, where the base value stands alone. A base of 50 growing by 2.5
    // gives 2.5 * 10 + 50 = 75 at level 11. An attribute without growth keeps its base value.
    const auto up = growth.Find(pair.key);
    values.Add(pair.key, up ? *up * static_cast<float>(lv - 1) + pair.val : pair.val);
  }
  return values;
}

void HeroLvAttrsWindow::Show(Ptr<Hero> hero, int thisLv, int startLv) {
  const auto start = GetLvPropByLv(startLv, *hero), now = GetLvPropByLv(thisLv, *hero);
  if (!_pool) _pool = std::make_unique<GoPool<HeroLvAttribute>>(mod);
  _pool->RecycleAll();
  for (const auto& [key, value] : now) {
    const auto row = _pool->Get(true);
    const float from = start.Get(key, 0.f);
    const int current = hero->GetCurrAttrVal(static_cast<propKey>(key));
    // Only the configured growth is taken away, so whatever else the hero gains stays in both
    // figures. With 90 now and configured values of 75 and 50, the earlier value is 90 - 25 = 65.
    // Halves go to the even number: 64.5 becomes 64.
    const double before = RoundHalfEven(static_cast<double>(static_cast<float>(current) - (value - from)));
    const auto property = ToPropertyDefine(static_cast<propKey>(key));
    // A key unknown to the property table is logged and shown as its number, and its values are
    // still filled in.
    if (!property) {
      Log::Error(Format("HeroLv表中的属性配置错误:英雄:{0} , 属性:{1}", hero->Id(), key));
      row->Name->SetText(std::to_string(key));
    } else {
      row->Name->SetText(ToLanguage(property->NameId));
    }
    row->cur->SetText(std::to_string(current));
    row->add->SetText(ToText(before));
  }
}

void HeroLvAttrsWindow::OnClose() { FinishWindow(); }

List<Ref<HeroLvAttribute>> HeroLvAttrsWindow::Rows() const {
  if (!_pool) return {};
  auto rows = _pool->GetInUseList();
  std::ranges::sort(rows, {}, [](const auto& row) { return row->node->SiblingIndex(); });
  return rows;
}

}  // namespace game
