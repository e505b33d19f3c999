/*
 * Shows a hero's bonds, one at a time. Show makes a tab for each relation that lists the hero on
 * its own side and selects the first; choosing a tab stores its relation in the view and calls
 * ShowJiban. That fills the portraits, the description and the bonuses, then starts ShowLines,
 * which waits for the layout before it joins the portraits with lines. ShowJiban reads both the
 * hero and the chosen relation from fields, so both must be set before it is called.
 */
#include "heroes/bonds/Hero2JibanView.h"

#include <algorithm>
#include <limits>

#include "common/flow/ViewWaits.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/records/HeroRelation.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2StarView.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(Hero2JibanView, Component,
          FIELDS(ThisHero, OtherHeroMod, EnemyHeroLable, ThisHeroLable, Toggles, NoJibanObg, HaveJibanObg, DexTxt,
                 AtrrAddViews, TopLayOut, midPoint, _lines),
          OPTIONAL(uiScale, ThisColor, EnemyColor, lineW, shortLineLenth));

namespace {

std::string PropertyName(int key) {
  // A property without a row shows its key as a number, so the bonus still has a label.
  const auto row = ToPropertyDefine(static_cast<propKey>(key));
  return row ? ToLanguage(row->NameId) : std::to_string(key);
}

}  // namespace

std::string Hero2JibanView::ToggleData::Name() { return ToLanguage(heroRelation->define->NameId); }

bool Hero2JibanView::ToggleData::Selected() {
  if (!view) return false;
  // The relation goes in first because ShowJiban takes it from the view.
  view->SetSelectedJiban(heroRelation);
  view->ShowJiban();
  return true;
}

void Hero2JibanView::Show(Ptr<Hero> hero) {
  _h = hero->staticData();
  List<Ptr<IToggleListData>> tabs;
  if (const auto all = JiBanDatasLists()) {
    for (const auto& relation : *all) {
      // Only the relation's own side counts: a hero found just among its targets gets no tab.
      if (relation && relation->selfHeroIdLists.Contains(_h->Id)) tabs.push_back(New<ToggleData>(relation, this));
    }
  }
  // A 0 anywhere in the hero's Jiban list means no bond, even if tabs were found. The return below
  // also keeps tabs.front() from being called on an empty list.
  const bool none = tabs.empty() || std::ranges::find(_h->Jiban, 0) != _h->Jiban.end();
  NoJibanObg->SetActive(none);
  HaveJibanObg->SetActive(!none);
  if (none) return;
  Toggles->Show(tabs);
  Toggles->SelectItem(tabs.front());
}

void Hero2JibanView::ShowJiban() {
  const auto& bond = *_selectedJiban;
  // Show applies the same test to its tabs, so this catches a relation set from elsewhere through
  // SetSelectedJiban.
  if (!bond.selfHeroIdLists.Contains(_h->Id)) {
    Log::Error(Format("武将id:{0}的羁绊配置错误,在羁绊id为{1}的羁绊的我方英雄中找不到此武将", _h->Id, bond.define->ID));
    NoJibanObg->SetActive(true);
    HaveJibanObg->SetActive(false);
    return;
  }
  const bool isEnemy = !bond.tarHeroIdLists.empty();
  EnemyHeroLable->SetActive(isEnemy);
  ThisHeroLable->SetActive(!isEnemy);
  // With targets, the partners are the targets. Without them they are the own side less the hero:
  // for hero 5 and the list 3, 5, 8 they are 3 and 8.
  List<int> partners = isEnemy ? bond.tarHeroIdLists : bond.selfHeroIdLists;
  if (!isEnemy) std::erase(partners, _h->Id);

  if (!_pool) _pool = std::make_unique<GoPool<HeroShowView>>(OtherHeroMod);
  // The former bond's portraits go back before new ones are taken, so Partners lists those of the
  // current bond alone.
  _pool->RecycleAll();
  const auto& roster = *GameDocument::Instance()->HeroTrainManager;
  List<Ref<Node>> tras;
  for (const int id : partners) {
    const auto portrait = _pool->Get(true);
    tras.push_back(portrait->node);
    portrait->SetHero(id, 1);
    portrait->SetGray(!isEnemy && !roster.GetHeroById(id));
  }
  ThisHero->SetHero(_h->Id, 1);

  const std::string context = ToLanguage(bond.define->NameId) + "的属性加成配置错误";
  const auto flat = ParseExcelStringTool::ParseAttrToNewDic<propKey>(bond.define->Buff, context);
  const auto percent = ParseExcelStringTool::ParseAttrToNewDic<propKey>(bond.define->Buffper, context);
  DexTxt->SetText(ToLanguage(bond.define->DesId));
  for (const auto& row : AtrrAddViews) row->node->SetActive(false);
  int index = 0;
  const auto fill = [&](propKey key, std::string value) {
    // Bonuses beyond the prepared rows are dropped. Flat ones are filled first, so the percentages
    // are the first to go.
    if (index >= AtrrAddViews.Count()) return;
    const auto& row = AtrrAddViews[index++];
    row->nameTxt->SetText(PropertyName(static_cast<int>(key)));
    row->NextTxt->SetText(value);
    row->node->SetActive(true);
  };
  for (const auto& [key, value] : flat) fill(key, (value > 0 ? "+" : "") + ToText(static_cast<double>(value)));
  for (const auto& [key, value] : percent) {
    // Percentages are stored in hundredths of a percent and cut to whole ones: 500 shows "+5%",
    // and so does 550.
    fill(key, Concat(value > 0 ? "+" : "", static_cast<int>(value / 100), "%"));
  }
  ShowLines(tras, isEnemy);
}

Task<> Hero2JibanView::ShowLines(List<Ref<Node>> tras, bool isEnemy) {
  // Each call takes a new number. If a second bond is chosen during the wait, the first call wakes
  // with 1 against 2 and stops, so it does not draw to portraits that have been recycled.
  const int drawing = ++_drawing;
  // The partners' places are known once the row has been laid out.
  co_await WaitForUpdate(this);
  if (drawing != _drawing || tras.empty()) co_return;
  float maxX = std::numeric_limits<float>::lowest(), minX = std::numeric_limits<float>::max();
  for (const auto& partner : tras) {
    if (!partner) co_return;
    maxX = std::max(maxX, partner->Position().x);
    minX = std::min(minX, partner->Position().x);
  }
  for (const auto& line : _lines) line->node->SetActive(false);
  _lineIndexTemp = 0;
  // World units per interface unit follow the screen; the template's value stands until the lines have a parent.
  if (const auto parent = _lines.front()->node->Parent()) uiScale = parent->WorldScale().x;
  // Positions are in world units, sizes in interface units. At a scale of 0.1 a stub of 20 is 2
  // world units long, so its centre lies 1 above or below midPoint.
  const float up = uiScale * static_cast<float>(shortLineLenth);
  const Vec3 m = midPoint->Position();
  const auto w = static_cast<float>(lineW), h = static_cast<float>(shortLineLenth);
  ShowLine({m.x, m.y + up / 2, 0}, w, h);
  // Partners at x -3 and 3 with a scale of 0.1 need a bar 60 wide. It sits on midPoint, so the row
  // must be centred there for its ends to meet the outer stubs.
  ShowLine(m, (maxX - minX) / uiScale, w);
  for (const auto& partner : tras) ShowLine({partner->Position().x, m.y - up / 2, 0}, w, h);
  for (const auto& line : _lines) line->SetColor(isEnemy ? EnemyColor : ThisColor);
}

void Hero2JibanView::ShowLine(Vec3 position, float width, float height) {
  // Three partners need five lines: the stub up, the bar and three stubs down. Missing ones are
  // cloned from the first image, so _lines must hold at least one from the start; the clones stay
  // for later bonds.
  if (_lineIndexTemp >= _lines.Count()) {
    const auto first = _lines.front();
    const Ref<Node> copy = first->node->Instantiate(first->node->Parent());
    copy->SetLocalScale(Vec3{1, 1, 1});
    _lines.push_back(copy->Get<Image>());
  }
  const auto& line = _lines[_lineIndexTemp++];
  line->node->SetActive(true);
  line->node->SetPosition(position);
  line->node->SetSize({width, height});
}

List<Ref<HeroShowView>> Hero2JibanView::Partners() const {
  return _pool ? _pool->GetInUseList() : List<Ref<HeroShowView>>{};
}

}  // namespace game
