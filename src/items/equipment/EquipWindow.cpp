/*
 * Draws the equipment window and its pages, and sends a piece's changes to the server. EquipWindow
 * holds the shown piece, its wearer and the page number; ShowData ends in the toggle group's
 * Select, whose OnSelect hook leads to Show, which hides the pages and fills one of them. The
 * level-up and strengthening pages check their conditions, await the item manager, and redraw
 * themselves with the piece it returns. Their header then compares the old record with the new one
 * and flies the paid materials into the icon, using a list that the cost block fills and the
 * headers share.
 */
#include "items/equipment/EquipWindow.h"

#include "assets/AC_Audio.h"
#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/time/Timer.h"
#include "common/value/RandomUtils.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/ItemManager.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "items/equipment/EquipGemView.h"
#include "items/equipment/EquipMagicPanel.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/equipment/ItemSelelctWindow.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Navigation.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/Fitters.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

// The optional members may be unset, so each use of them below tests for null first. A new use has
// to do the same.
COMPONENT(EquipAbstractInfo, Component, FIELDS(name, lv, fight, icon),
          OPTIONAL(stars, equipChangeView, effect, expondEffect, holeMod));
COMPONENT(EquipCostContent, Component, FIELDS(itemMod), OPTIONAL(effGrid));
COMPONENT(EquipItemIconAndBG, Component, FIELDS(icon, Bg));
COMPONENT(EquipInfoPanel, Component,
          FIELDS(attGrid, magicGrid, gemGird, NoMagic, NoGem, btns, MagicText, GemText, Scroll),
          OPTIONAL(info, changeScoll, attHeight, magicHeight, gemHeight), ACTIONS(EquipChange, TakeOffEquip));
COMPONENT(EquipLvUpPanel, Component,
          FIELDS(info, cost, normal, maximum, arrow, TipsTxt, curLv, nextLv, attGrid, curItem, nextItem, raiseLook,
                 stepLook),
          OPTIONAL(EffectWaitTime), ACTIONS(EquipUpLevel));
COMPONENT(EquipStars, Component, FIELDS(light, dark, lightCount, darkCount), OPTIONAL(spacing, showDarkStar));
COMPONENT(EquipStengthenPanel, Component,
          FIELDS(info, cost, able, unable, arrow, ConsumObj, leftBtn, TipsTxtAll, TipsTxt, attGrid, curItem, nextItem,
                 curStar, nextStar),
          OPTIONAL(rightBtn, EffectWaitTime), ACTIONS(EquipQHUpLevel));
COMPONENT(EquipWindow, WindowBase,
          FIELDS(infoPanel, lvPanel, strengthPanel, magicPanel, equipGemPanel, toggleGroup, leftBtnObj, rightBtnObj),
          ACTIONS(OnLeftClick, OnRightClick, CloseWindow));

namespace {

constexpr TextId kLevelLine{10460}, kNoMagic{11282}, kNoGem{11283}, kCannotChange{11284}, kNothingFits{11285},
    kCannotTakeOff{11286}, kAtTopLevel{11287}, kNextBand{11288}, kBadNextLook{11289}, kNoHigher{11290},
    kPastHeroes{11291}, kLevelUpShort{11292}, kCannotStrengthen{11295}, kStrengthTop{11296}, kGradeTooLow{11297},
    kStrengthShort{11298};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;
// Show compares the number parsed from a tab's string with these, so they have to agree with the
// strings the toggle group sends. A number that matches none of them ends on the information page.
constexpr int kInfoPage = 0, kStrengthPage = 1, kLevelPage = 2, kMagicPage = 3, kGemPage = 10;
// Strengthening stops at this level.
constexpr int kTopStrength = 9;

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), kTipShown, kTipFade); }

std::string Decimal(float value) { return EquipAttrNameAndNum::Decimal(value); }

std::string AttributeName(int key) {
  // A key without a property row gives an empty name, not an error, so callers that want such a
  // line gone have to hide it themselves, as SetAtt does.
  const auto property = TableLoaderExtension::ToPropertyDefine(static_cast<propKey>(key));
  return property ? ToLanguage(TextId{property->NameId}) : std::string{};
}

// The piece's own attributes, the first of a repeated key winning.
OrderedMap<int32_t, float> OwnAttributes(const ItemBase& item) {
  OrderedMap<int32_t, float> attributes;
  // Items that are not equipment carry no Equip record and give an empty map, which the pages show
  // as no rows or as values of 0.
  if (!item.itemData->Equip) return attributes;
  for (const auto& prop : item.itemData->Equip->Props) {
    if (!attributes.contains(prop->Key)) attributes.Set(prop->Key, prop->Value);
  }
  return attributes;
}

/// Fills the grid with `count` rows and hands each row's `T` to `show`; a row without one is hidden.
template <class T, class Show>
void FillRows(UIGridCount& grid, int count, Show show) {
  // The callbacks use the row number to index their own lists, so `count` must be the length of
  // the list that `show` reads from.
  grid.SetCount(count);
  for (int i = 0; i < grid.ItemUsed.Count(); ++i) {
    const Ref<Node>& row = grid.ItemUsed[i];
    const Ref<T> view = row->Get<T>();
    if (!view) {
      row->SetActive(false);
      continue;
    }
    show(*view, i);
  }
}

}  // namespace

// ---- header ----

void EquipAbstractInfo::ShowData(const Ptr<ItemBase>& itemBase) {
  // The store replaces a piece's object on every update, so the one shown before still holds the old record.
  if (item && itemBase && item->id == itemBase->id) {
    // Must run before `item` is replaced below, since SaveProps copies the record of the piece
    // shown until now. Showing an unchanged piece again is harmless: every difference is 0, so
    // nothing floats up or flies.
    SaveProps();
    ShowSavedProp(savedProps, itemBase->itemData, true);
  }
  // A null piece is remembered too, so the next piece shown is compared with nothing. The texts
  // and the icon stay as they were.
  item = itemBase;
  if (!itemBase) return;
  const auto row = itemBase->GetItemDefine();
  const auto& equip = itemBase->itemData->Equip;
  name->SetText(ColorUtils::withColor(ToLanguage(TextId{row->NameId}), row->Grade));
  lv->SetText(fmt::format("{0}", equip ? equip->Level : 0));
  icon->SetSprite(UIUtils::GetItemIconByConfigID(row->Id));
  fight->SetText(fmt::format("{0}", equip ? equip->Power : 0));
  if (stars) {
    // The row of dark stars is as long as the maximum for this grade and body position, so a piece
    // with 3 of 6 levels shows 3 lit stars over 6 dark ones.
    const int most = TableLoaderExtension::FindEquipQHMaxLevelByQuality(row->Grade, row->Position);
    stars->ShowData(equip ? equip->QhLevel : 0, most, true);
  }
  ShowGems(itemBase);
}

void EquipAbstractInfo::SaveProps() {
  savedProps = nullptr;
  if (!item) return;
  // A copy through the wire form, so that nothing done to the shown record later reaches it.
  const auto copy = New<SC_ItemAddUpdate>();
  proto::IMessage(copy).MergeFrom(proto::MessageView(*item->itemData).ToByteArray());
  savedProps = copy;
}

void EquipAbstractInfo::ShowGems(const Ptr<ItemBase>& itemBase) {
  if (!holeMod) return;
  if (!_holePool) _holePool = std::make_unique<GoPool<EquipGemHole>>(holeMod);
  // Recycling comes before the grade is looked up, so that going from a piece with sockets to one
  // without leaves no old marks behind.
  _holePool->RecycleAll();
  const auto sockets = TableLoaderExtension::ToEquipGemDefine(itemBase->GetItemDefine()->Grade);
  if (!sockets) return;
  for (int socket = 1; socket <= sockets->Max; ++socket) {
    const Ref<EquipGemHole> mark = _holePool->Get(true);
    // Show tells whether the socket gets a mark; if not, the copy goes straight back to the pool.
    // With 3 sockets and a true answer only for socket 2, one mark remains.
    if (!mark->Show(itemBase, socket)) _holePool->Recycle(mark);
  }
}

bool EquipAbstractInfo::ShowSavedProp(const Ptr<SC_ItemAddUpdate>& oldItem, const Ptr<SC_ItemAddUpdate>& newItem,
                                      bool isAdd) {
  // Pairs hold the old value first and the new one second, and an attribute missing from one
  // record counts as 0 there. Old values 1:10 and 2:5 against a new 1:12 give "+2" for key 1 and
  // "-5" for key 2.
  OrderedMap<int32_t, std::pair<float, float>> values;
  if (oldItem && oldItem->Equip) {
    for (const auto& prop : oldItem->Equip->Props) values[prop->Key].first = prop->Value;
  }
  if (newItem && newItem->Equip) {
    for (const auto& prop : newItem->Equip->Props) values[prop->Key].second = prop->Value;
  }
  List<EquipChangeEntry> entries;
  for (const auto& [key, pair] : values) {
    const float difference = pair.second - pair.first;
    if (difference == 0 || key == static_cast<int32_t>(propKey::CombatPower)) continue;
    const auto whole = static_cast<int>(difference);
    entries.push_back({.key = key,
                       .text = difference >= 0 ? fmt::format("+{0}", whole) : fmt::format("{0}", whole),
                       .increase = difference >= 0});
  }
  // The index and the total can only be filled in now, because unchanged attributes and combat
  // power were left out above and the final number of entries was not known before.
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].index = static_cast<int32_t>(i);
    entries[i].count = static_cast<int32_t>(entries.size());
  }
  if (entries.empty()) return false;
  const bool rose =
      std::ranges::any_of(values, [](const auto& entry) { return entry.second.second > entry.second.first; });
  // Runs once, when the last material lands in the icon: once for each would float the same changes up over one
  // another, one batch per material.
  const auto afterFly = [this, entries, isAdd, rose] {
    if (equipChangeView) equipChangeView->Show(entries, isAdd);
    AudioManagerExtension::PlaySound(AC_Audio::Items::beibao_xuanzhong);
    if (rose) ShowEffect();
  };
  List<Ref<Node>> flying;
  // Copies the shared list, because the page refills it through ShowItem right after this header
  // is drawn, while the flight is still running. Materials that no longer exist are dropped here,
  // so they are not counted as landings to wait for.
  for (const Ref<Node>& material : equipFlyEffect()) {
    if (material) flying.push_back(material);
  }
  if (flying.empty()) {
    afterFly();
    return true;
  }
  // A counter shared by the completion callbacks. With three materials it goes 3, 2, 1, 0, and
  // only the last landing runs afterFly.
  const auto landing = std::make_shared<size_t>(flying.size());
  for (const Ref<Node>& material : flying) {
    // Moves the material to its parent's origin before the world position is read, so that each
    // flight starts from its own cost row and not from where an earlier flight ended.
    material->SetLocalPosition({});
    material->SetActive(true);
    const Vec3 from = material->Position();
    Timer::Tween(kFlySeconds, {material,
                               [material, from, target = Ref<Image>(icon)](float t) {
                                 // The icon's position is read on every step, so the flight still
                                 // ends on the icon if the layout moves during it.
                                 if (target) material->SetPosition(Lerp(from, target->node->Position(), t));
                               }})
        ->SetOnComplete({this,
                         [material, afterFly, landing](Timer&) {
                           // Only hiding depends on the material still existing. The countdown
                           // below runs either way, since one missed landing would keep the
                           // changes from ever being shown.
                           if (material) material->SetActive(false);
                           if (--*landing == 0) afterFly();
                         }})
        ->BindHost(this);
  }
  return true;
}

List<Ref<Node>>& EquipAbstractInfo::equipFlyEffect() {
  // One list for the whole program. It holds references that ShowItem replaces as a whole, so it
  // describes the cost block filled last, whichever page that block is on.
  static List<Ref<Node>> materials;
  return materials;
}

void EquipAbstractInfo::ShowEffect() {
  if (effect) effect->Play();
  if (expondEffect) expondEffect->Play();
}

// ---- cost ----

void EquipCostContent::ShowItem(const List<IntPair>& itemparas) {
  if (!_pool) _pool = std::make_unique<GoPool<UIItem>>(itemMod);
  _pool->RecycleAll();
  // Starts a new list, so a header that should fly the materials just paid has to be drawn before
  // this runs. Both upgrade pages therefore call info->ShowData first and fill the cost at their
  // end.
  EquipAbstractInfo::equipFlyEffect() = {};
  // Starts as true and is cleared by the first row that falls short, so an empty cost counts as
  // covered. The upgrade methods read this flag before they ask the server.
  enaugh = true;
  count = static_cast<int>(itemparas.size());
  for (const IntPair& pair : itemparas) {
    const auto row = _pool->Get(true);
    if (const Ref<Node> material = row->node->Find("qianghua_zidan")) {
      EquipAbstractInfo::equipFlyEffect().push_back(material);
      material->SetLocalPosition({0, 20, 0});
    }
    row->SetData(pair.x, pair.y);
    if (!row->enaugh) enaugh = false;
  }
}

void EquipCostContent::ShowEffect() {
  if (effGrid) effGrid->SetCount(count);
}

void EquipCostContent::HideEffect() {
  if (effGrid) effGrid->SetCount(0);
}

// ---- icon ----

void EquipItemIconAndBG::ShowData(int equipId) {
  const auto row = TableLoaderExtension::ToItemDefine(equipId);
  // An unknown id leaves the previous icon and frame in place.
  if (!row) return;
  Bg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Item));
  if (AC_UI::IsIn_AC_UI(row->IconName)) icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->IconName));
}

// ---- information page ----

void EquipInfoPanel::ShowData(const Ptr<ItemBase>& itemBase, Ptr<Hero> owner) {
  curItem = itemBase;
  hero = std::move(owner);
  if (info) info->ShowData(itemBase);
  if (changeScoll) Scroll->SetHeight(hero ? OPER_HEIGHT : NO_OPER_HEIGHT);
  btns->SetActive(hero != nullptr);
  SetAtt();
  SetMagic();
  SetGem();
  // Comes last, because the fitters size the sections by the rows that the three calls above have
  // just filled.
  for (const auto& fitter : {attHeight, magicHeight, gemHeight}) {
    if (fitter) fitter->SetHeight();
  }
}

void EquipInfoPanel::SetAtt() {
  const auto attributes = curItem ? OwnAttributes(*curItem) : OrderedMap<int32_t, float>{};
  // Copied into a list because the rows are filled by number. Values are cut to whole numbers, so
  // 12.7 is shown as 12, and a key without a property row hides its line.
  List<std::pair<int32_t, float>> rows(attributes.begin(), attributes.end());
  FillRows<EquipAttrNameAndNum>(*attGrid, rows.Count(), [&](EquipAttrNameAndNum& line, int i) {
    const auto [key, value] = rows[i];
    if (!TableLoaderExtension::ToPropertyDefine(static_cast<propKey>(key))) return line.node->SetActive(false);
    line.Show(AttributeName(key), static_cast<int>(value));
  });
}

void EquipInfoPanel::SetMagic() {
  const auto slots = curItem ? curItem->PropsFumo() : OrderedMap<int32_t, Ptr<FumoData>>{};
  magicGrid->node->SetActive(!slots.empty());
  NoMagic->SetActive(slots.empty());
  if (slots.empty()) {
    MagicText->SetText(ToLanguage(kNoMagic));
    return;
  }
  FillRows<FumoAttrUI>(*magicGrid, slots.Count(), [&](FumoAttrUI& line, int i) {
    const int slot = i + 1;
    // Slots are looked up by their number, counted from 1, and not by their place in the map. With
    // 3 slots and an enchantment only in slot 2, rows 1 and 3 show the default. Of several
    // parameters only the first is shown.
    const auto enchantment = slots.Find(slot);
    if (enchantment && *enchantment && !(*enchantment)->parasList.empty()) {
      line.SetData((*enchantment)->parasList.front(), slot, 0);
    } else {
      line.Default(slot);
    }
  });
}

void EquipInfoPanel::SetGem() {
  const auto sockets = curItem ? TableLoaderExtension::ToEquipGemDefine(curItem->GetItemDefine()->Grade) : nullptr;
  const int count = sockets ? sockets->Max : 0;
  gemGird->node->SetActive(count > 0);
  NoGem->SetActive(count == 0);
  if (count == 0) GemText->SetText(ToLanguage(kNoGem));
  // One row a socket, however many the grade has: each shows the gem it holds, or whether it is open or still shut.
  FillRows<UIGemItem>(*gemGird, count, [&](UIGemItem& line, int i) {
    const int socket = i + 1;
    const auto cell = BlackSmithManager::GetGemBean(curItem, socket);
    // A socket without gem data passes -1 in place of a gem's id, and the row gets the socket
    // number as well. With no piece the count is 0, so GetGemBean is not reached with a null
    // piece.
    line.ShowData(cell ? cell->ValId : -1, socket);
  });
}

void EquipInfoPanel::EquipChange() {
  if (!curItem || !hero) return;
  const auto position = curItem->GetBodyPart();
  List<Ptr<ItemBase>> bag;
  for (const Ptr<ItemBase>& item : Items().GetItemByHeroPosition(position)) {
    // A hero id of 0 means that nobody wears the piece. Pieces worn by this hero or another are
    // not offered.
    if (item->itemData->HeroId == 0) bag.push_back(item);
  }
  if (bag.empty()) return Tip(kNothingFits);
  if (!GameDocument::Instance()->HeroTrainManager->CanDress(*hero)) return Tip(kCannotChange);
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ItemSelelctWindow>(kPopUp)) {
    window->ShowEquip(ItemType::ItemOutfit, position, curItem, bag, hero);
    window->equipSuccessAction = {this, [this](Ptr<ItemBase> item) { EquipSuccessAction(std::move(item)); }};
  }
}

void EquipInfoPanel::EquipSuccessAction(Ptr<ItemBase> itemBase) {
  // Goes through the window and not just this page, so that the piece, the arrow list and the
  // other pages follow the change. The window returns to the information page with the same
  // wearer.
  if (const auto window = UIManager::Instance().FindWindow<EquipWindow>()) window->ShowData(itemBase, hero, 0);
}

Task<> EquipInfoPanel::TakeOffEquip() {
  if (!curItem || !hero) co_return;
  if (!GameDocument::Instance()->HeroTrainManager->CanDress(*hero)) {
    Tip(kCannotTakeOff);
    co_return;
  }
  // The page may be gone by the time the server answers, so a reference is kept and tested before
  // anything else is touched. A refused request leaves the window open; on success it closes, as
  // the piece is no longer worn.
  const Ref<EquipInfoPanel> self = this;
  const bool done = co_await Items().RemoveItemOnHero(curItem);
  if (!self || !done) co_return;
  AudioManagerExtension::PlaySound(AC_Audio::Items::zhuangbei_quxiao);
  UIManager::Instance().FinishWindow<EquipWindow>();
}

// ---- level-up page ----

void EquipLvUpPanel::ShowData(const Ptr<ItemBase>& itemBase) {
  UICanvasRoot::HideMask();
  cost->HideEffect();
  currItem = itemBase;
  // The header goes before the cost rows: it flies the materials of the step just paid, and
  // ShowItem at the end replaces them with those of the next step.
  if (info) info->ShowData(itemBase);
  if (!itemBase || !itemBase->itemData->Equip) return;
  const auto row = itemBase->GetItemDefine();
  const int level = itemBase->itemData->Equip->Level;
  const int type = UIUtils::GetEquipType(*row);
  auto& smithy = *GameDocument::Instance()->BlackSmithManager;
  EquipBaseEntity* current = smithy.GetEquipByLv(row->Position, type, level, true);
  if (!current) return;
  EquipBaseEntity* next = smithy.GetEquipByLv(row->Position, type, level + 1, false);
  // A missing row for the next level marks the top level. EquipUpLevel relies on this flag, so it
  // has to be set for the piece shown before the button is used.
  _max = next == nullptr;
  const int nextQuality = next ? next->DefineData.Quality : current->DefineData.Quality + 1;
  // A level that enters a higher quality gets its own line text and look. If level 10 has quality
  // 2 and level 11 quality 3, raiseLook is shown; with equal qualities it is stepLook.
  const bool raises = current->DefineData.Quality < nextQuality;

  arrow->SetActive(!_max);
  nextItem->node->SetActive(!_max);
  normal->SetActive(!_max);
  maximum->SetActive(_max);
  if (_max) TipsTxt->SetText(ToLanguage(kAtTopLevel));
  curLv->SetText(FormatText(kLevelLine, level));
  nextLv->node->SetActive(!_max);
  if (!_max) {
    nextLv->SetText(FormatText(raises ? kNextBand : kLevelLine, level + 1));
    raiseLook->SetActive(raises);
    stepLook->SetActive(!raises);
  }

  curItem->ShowData(row->Id);
  int nextLook = row->Id;
  if (raises) {
    // The second comma-separated field of the item row's data is the id of the piece whose look
    // comes next, so "5,2001" gives 2001. If it is absent or not a number, the error is logged and
    // the present look is kept.
    const auto pieces = Split(row->Data, ',');
    const auto parsed = pieces.size() > 1 ? TryParseInt(pieces[1]) : std::nullopt;
    if (parsed) {
      nextLook = *parsed;
    } else {
      Log::Error("{}", FormatText(kBadNextLook, row->Id));
      Log::Error("'{}' names no next piece", row->Data);
    }
  }
  if (!_max) nextItem->ShowData(nextLook);

  // This level's row against the next, with the piece's present values.
  struct PropData {
    float startLvVal = 0, nextLvVal = 0, currentVal = 0;
  };
  OrderedMap<int32_t, PropData> rows;
  // The two level rows are merged by key, with 0 where one of them lacks an attribute. With 1:10
  // now and 1:14, 2:3 next, the lines add 4 and 3. The value in front is the piece's own, which
  // can differ from the level row's.
  for (const auto& [key, value] : current->EquiAtrrs()) rows[key].startLvVal = value;
  if (next) {
    for (const auto& [key, value] : next->EquiAtrrs()) rows[key].nextLvVal = value;
  }
  const auto own = OwnAttributes(*itemBase);
  List<std::pair<int32_t, PropData>> compared(rows.begin(), rows.end());
  FillRows<UpStarAddAttr>(*attGrid, compared.Count(), [&](UpStarAddAttr& line, int i) {
    auto& [key, values] = compared[i];
    values.currentVal = own.contains(key) ? *own.Find(key) : 0;
    std::string add;
    if (!_max) {
      const float difference = values.nextLvVal - values.startLvVal;
      add = difference >= 0 ? "+" + Decimal(difference) : Decimal(difference);
    }
    line.Show(AttributeName(key), Decimal(values.currentVal), add);
  });
  if (_max) return;
  List<IntPair> costs;
  // The price of a step stands in the row of the level being left, unlike strengthening, where it
  // stands in the row of the level being reached.
  for (const auto& paras : ParseExcelStringTool::ParseItemStrToListParas(current->DefineData.Consume)) {
    costs.push_back({paras.key, static_cast<int>(paras.val)});
  }
  cost->ShowItem(costs);
}

Task<> EquipLvUpPanel::EquipUpLevel(int oper) {
  if (!currItem) co_return;
  // The refusals run from the most lasting to the one the player can mend soonest: top level,
  // level cap, then materials. Each shows its own tip, and nothing is sent to the server.
  if (_max) {
    Tip(kNoHigher);
    co_return;
  }
  // The piece must be below the cap for the step to go ahead: with a cap of 40, a piece at 39 may
  // rise and one at 40 may not.
  if (currItem->itemData->Equip && currItem->itemData->Equip->Level >= Hero::ToCanLevelUpMaxLevel()) {
    Tip(kPastHeroes);
    co_return;
  }
  if (!cost->enaugh) {
    Tip(kLevelUpShort);
    co_return;
  }
  const Ref<EquipLvUpPanel> self = this;
  const Ptr<ItemBase> raised = co_await Items().EquipUpLv(currItem, oper);
  if (!self || !raised) co_return;
  AudioManagerExtension::PlaySound(AC_Audio::Items::zhuangbei_shengji);
  // Blocks presses while the effect plays. It is tied to this scope, so every way out of the
  // coroutine releases it. It starts only after the answer, whereas strengthening masks before
  // sending.
  const UICanvasRoot::MaskWhile mask;
  cost->ShowEffect();
  co_await WaitSeconds(EffectWaitTime, this);
  ShowData(raised);
  cost->HideEffect();
}

// ---- strengthening page ----

void EquipStars::ShowData(int count, int max, bool showDark) {
  SetLightCount(count);
  // Without the dark row its count is left as it was, since the row is hidden just below.
  if (showDark) SetDarkCount(max);
  dark->node->SetActive(showDark);
}

void EquipStars::ShowData(int count, int max, float gap, bool showDark) {
  SetSpacing(gap);
  ShowData(count, max, showDark);
}

void EquipStars::SetLightCount(int count) { lightCount->SetCount(count); }

void EquipStars::SetDarkCount(int count) { darkCount->SetCount(count); }

void EquipStars::SetSpacing(float gap) {
  // Kept as well as applied, because Clear and Test draw again with the last gap used.
  spacing = gap;
  light->SetGap(gap);
  dark->SetGap(gap);
}

void EquipStars::Clear() { ShowData(0, 0, spacing, true); }

void EquipStars::Test() {
  const int count = RandomUtils::RandomInt(0, 9);
  // The maximum is one above the random count but at most 9: a count of 4 shows 4 of 5, and a
  // count of 9 shows 9 of 9.
  ShowData(count, std::min(count + 1, 9), spacing, true);
}

void EquipStengthenPanel::ShowData(const Ptr<ItemBase>& itemBase) {
  currItem = itemBase;
  if (info) info->ShowData(itemBase);
  if (!itemBase) return;
  const auto row = itemBase->GetItemDefine();
  const int most = TableLoaderExtension::FindEquipQHMaxLevelByQuality(row->Grade, row->Position);
  able->SetActive(most > 0);
  unable->SetActive(most == 0);
  // A maximum of 0 means that this grade and position cannot be strengthened at all. Only the
  // notice is set, and the rest of the page keeps its earlier contents.
  if (most == 0) {
    TipsTxtAll->SetText(ToLanguage(kCannotStrengthen));
    return;
  }
  const int level = itemBase->itemData->Equip ? itemBase->itemData->Equip->QhLevel : 0;
  const int next = std::clamp(level + 1, 0, kTopStrength);
  const auto nowRow = TableLoaderExtension::ToEquipQhDefineByLevel(level, row->Position);
  const auto nextRow = TableLoaderExtension::ToEquipQhDefineByLevel(next, row->Position);
  // With a maximum of 6, level 3 gives next = 4 and full = false, so 3 stars are lit now and 4
  // next. Level 6 gives full = true: 6 stars are lit, and the next piece, the arrow and the cost
  // are hidden.
  const bool full = level + 1 > most;
  curStar->ShowData(std::max(0, full ? most : next - 1), most, true);
  if (full) TipsTxt->SetText(ToLanguage(kStrengthTop));
  TipsTxt->node->Parent()->SetActive(full);
  for (const Ref<ButtonEffect>& button : {leftBtn, rightBtn}) {
    if (button) button->SetStatus(full, full);
  }
  ConsumObj->SetActive(!full);
  arrow->SetActive(!full);
  nextItem->node->SetActive(!full);
  nextStar->node->SetActive(!full);
  if (!full) nextStar->ShowData(next, most, true);
  // Strengthening keeps the piece's look.
  curItem->ShowData(row->Id);
  if (!full) nextItem->ShowData(row->Id);

  // At the top there is no next step, so the present level's row only decides which attributes are
  // listed, and their added value stays empty. Below the top the next level's row supplies both
  // the gains and the cost.
  const auto& gains = full ? nowRow : nextRow;
  const auto attributes =
      gains ? ParseExcelStringTool::ParseAttrStrToListParas(gains->Prop1) : List<ParseExcelStringTool::Paras>{};
  const auto own = OwnAttributes(*itemBase);
  FillRows<UpStarAddAttr>(*attGrid, attributes.Count(), [&](UpStarAddAttr& line, int i) {
    const auto& paras = attributes[i];
    const float old = own.contains(paras.key) ? *own.Find(paras.key) : 0;
    // The row holds what the step adds, not a total, so the second number is the piece's own value
    // plus the gain: 20 with a gain of 5 shows 20 and 25.
    line.Show(paras.strKey, Decimal(old), full ? std::string{} : Decimal(old + paras.val));
  });
  if (!gains) return;
  if (full) return;
  List<IntPair> costs;
  for (const auto& paras : ParseExcelStringTool::ParseItemStrToListParas(gains->Consume)) {
    costs.push_back({paras.key, static_cast<int>(paras.val)});
  }
  cost->ShowItem(costs);
}

Task<> EquipStengthenPanel::EquipQHUpLevel(int oper) {
  if (!currItem) co_return;
  if (!currItem->CanIntensify()) {
    Tip(kGradeTooLow);
    co_return;
  }
  if (currItem->IsMaxQHLevel()) {
    Tip(kNoHigher);
    co_return;
  }
  if (!cost->enaugh) {
    Tip(kStrengthShort);
    co_return;
  }
  // Masked before the request goes out, so a second press cannot send another one while the first
  // is awaited.
  const UICanvasRoot::MaskWhile mask;
  cost->ShowEffect();
  const Ref<EquipStengthenPanel> self = this;
  const Ptr<ItemBase> raised = co_await Items().EquipQHLv(currItem, oper);
  if (!self) co_return;
  if (raised) AudioManagerExtension::PlaySound(AC_Audio::Items::zhuangbei_qianghua);
  // The wait runs after a refused step too, so the glow started above lasts its time and is then
  // taken down. Only a successful step redraws the page.
  co_await WaitSeconds(EffectWaitTime, this);
  if (raised) ShowData(raised);
  cost->HideEffect();
}

// ---- window ----

void EquipWindow::DoEnable() {
  WindowBase::DoEnable();
  // ShowData depends on this hook, since it selects a tab and leaves the drawing to OnSelect. Both
  // this and the item listener are undone in DoDisable, so a disabled window no longer answers
  // item changes.
  toggleGroup->OnSelect = {this, [this](std::string index) { OnSelect(std::move(index)); }};
  Items().OnItemChangeAction.Add(this, &EquipWindow::Refresh);
}

void EquipWindow::DoDisable() {
  WindowBase::DoDisable();
  toggleGroup->OnSelect = {};
  Items().OnItemChangeAction.Remove(this, &EquipWindow::Refresh);
}

// Whatever opens over this window takes presses at once, even while a page's effect holds the mask.
void EquipWindow::DoDisactive() {
  WindowBase::DoDisactive();
  UICanvasRoot::HideMask();
}

void EquipWindow::ShowData(Ptr<ItemBase> item, Ptr<Hero> owner, int select) {
  itemBase = std::move(item);
  hero = std::move(owner);
  pageIndex = select;
  List<Ptr<ItemBase>> worn = hero ? Items().GetItemOnHero(hero->Id()) : List<Ptr<ItemBase>>{};
  // The arrows walk the pieces in order of body position, and the stable sort keeps the store's
  // order where positions are equal.
  std::ranges::stable_sort(worn, {}, [](const Ptr<ItemBase>& piece) { return piece->GetItemDefine()->Position; });
  itemList.clear();
  // Ids are kept and not the objects, because the store replaces an object on update.
  // UpdateItemBase looks up the current one when an arrow is pressed. Without a wearer the list is
  // empty and the arrows are hidden.
  for (const auto& piece : worn) itemList.push_back(piece->id);
  toggleGroup->Select(select);
}

void EquipWindow::OnSelect(std::string index) {
  // Text that is not a number counts as 0, which is the information page.
  pageIndex = TryParseInt(index).value_or(0);
  Show(pageIndex);
}

void EquipWindow::Show(int id) {
  leftBtnObj->SetActive(itemList.size() > 1);
  rightBtnObj->SetActive(itemList.size() > 1);
  if (id == kLevelPage) return ShowLv();
  if (id == kStrengthPage) return ShowStrength();
  if (id == kMagicPage) return ShowMagic();
  if (id == kGemPage) return ShowGem();
  ShowInfo();
}

int EquipWindow::PositionOfShown() const {
  for (size_t i = 0; i < itemList.size(); ++i) {
    if (itemBase && itemList[i] == itemBase->id) return static_cast<int>(i);
  }
  return -1;
}

int EquipWindow::CaculateIndex(int index) const {
  const auto count = static_cast<int>(itemList.size());
  // Wraps round at both ends: with 3 pieces, -1 gives 2 and 3 gives 0. An empty list would give -1
  // for a negative index, so callers must rule that out first, as both arrow handlers do.
  if (index < 0) return count - 1;
  if (index >= count) return 0;
  return index;
}

void EquipWindow::OnLeftClick() {
  if (itemList.empty()) return;
  // If the shown piece is not in the list, its position is -1 and the index becomes -2, which
  // wraps to the last piece.
  UpdateItemBase(itemList[static_cast<size_t>(CaculateIndex(PositionOfShown() - 1))]);
}

void EquipWindow::OnRightClick() {
  if (itemList.empty()) return;
  // A shown piece missing from the list counts as standing before the first.
  const int at = PositionOfShown();
  UpdateItemBase(itemList[static_cast<size_t>(CaculateIndex(at < 0 ? 0 : at + 1))]);
}

void EquipWindow::UpdateItemBase(int64_t id) {
  // If the id is no longer found, the present piece stays and the page is simply drawn again.
  if (const auto found = Items().GetItemBaseInHeroAndBag(id)) itemBase = found;
  Show(pageIndex);
}

void EquipWindow::Refresh() {
  if (!itemBase) return;
  const int position = itemBase->GetItemDefine()->Position;
  // Without a wearer there is nothing worn to show again.
  const List<Ptr<ItemBase>> worn = hero ? Items().GetItemOnHero(hero->Id()) : List<Ptr<ItemBase>>{};
  for (const Ptr<ItemBase>& piece : worn) {
    // Matched by body position and not by id, so a different piece put on in the same place is
    // shown too. If nothing is worn there any more, the window keeps what it shows.
    if (piece->GetItemDefine()->Position != position) continue;
    UICanvasRoot::HideMask();
    // The tabs are the pages 0, 1 and 2 in that order.
    ShowData(piece, hero, pageIndex);
    return;
  }
}

void EquipWindow::ShowInfo() {
  HideAll();
  infoPanel->node->SetActive(true);
  infoPanel->ShowData(itemBase, hero);
}

void EquipWindow::ShowLv() {
  HideAll();
  lvPanel->node->SetActive(true);
  lvPanel->ShowData(itemBase);
}

void EquipWindow::ShowStrength() {
  HideAll();
  strengthPanel->node->SetActive(true);
  strengthPanel->ShowData(itemBase);
}

void EquipWindow::ShowMagic() {
  HideAll();
  magicPanel->node->SetActive(true);
  magicPanel->ShowData(itemBase);
}

void EquipWindow::ShowGem() {
  HideAll();
  equipGemPanel->node->SetActive(true);
  // This page is given the wearer and the body position, not the piece; without a piece the
  // position passed is 0.
  equipGemPanel->Show(hero, itemBase ? itemBase->GetItemDefine()->Position : 0);
}

void EquipWindow::HideAll() {
  // Every page is switched off before one is switched on, so a new page must be added here as well
  // or it would stay visible under the others.
  infoPanel->node->SetActive(false);
  lvPanel->node->SetActive(false);
  magicPanel->node->SetActive(false);
  strengthPanel->node->SetActive(false);
  equipGemPanel->node->SetActive(false);
}

void EquipWindow::CloseWindow() { FinishWindow(); }

namespace UIUtils {

void OpenEquipWindow(Ptr<ItemBase> itemBase, Ptr<Hero> hero) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<EquipWindow>(kPopUp)) {
    window->ShowData(std::move(itemBase), std::move(hero), kInfoPage);
  }
}

}  // namespace UIUtils

}  // namespace game
