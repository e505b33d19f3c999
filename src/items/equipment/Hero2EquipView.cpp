/*
 * Runs a hero's equipment page: it draws the slots, sends the one-key dress and undress requests,
 * and floats up the attribute changes that follow. Show is the single redraw path, reached from
 * outside and through OnItemChange whenever the item manager reports a change. DressAll closes
 * that path with canRefresh while its request is under way, then reopens it and redraws once. On
 * success it compares the hero's attributes from before and after, and queues the differences in
 * Hero2EquipChangeShow, whose OnUpdate releases them one by one. Slots keep their click action as
 * a closure, which each Show replaces.
 */
#include "items/equipment/Hero2EquipView.h"

#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "items/equipment/ItemSelelctWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(Hero2EquipChangeShow, Component, FIELDS(itemMod),
          OPTIONAL(posAnimationCurve, maxPosY, minPosY, alphaAnimationCurve, scaleAnimationCurve, Red, Green, Effect,
                   DisTime, LifeTime));
COMPONENT(Hero2EquipUiitem, Component, FIELDS(Pos, Equips, AddObg, BgObg), OPTIONAL(selectBg), ACTIONS(OnClick));
COMPONENT(Hero2EquipView, Component,
          FIELDS(EquipUiitems, ColorDesTxt, RedPoint, equipUpShow, OneKeyDress, OneKeyDisDress),
          OPTIONAL(EquipAttrNameAndNums, Win), ACTIONS(OnOneKeyDress, OnOneKeyDisDress, OnAllHeroes));

namespace {

constexpr TextId kBusySlot{11315}, kNothingFits{11316}, kSetName{11318}, kNoSet{11320}, kSetsReached{11322},
    kBusyHero{11400}, kDressFailed{11406}, kWaitingDress{11409}, kUndressFailed{11412};
// The attribute key that ShowEquipAnimation leaves out of the floating lines, even when its value
// changed.
constexpr int32_t kCombatPower = 502;
constexpr int32_t kAnyType = 4;  // a set entry that counts pieces of every type
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }
HeroTrainManager& Heroes() { return *GameDocument::Instance()->HeroTrainManager; }

// A piece without equipment data counts as level 0, so it never beats another piece on level.
int32_t LevelOf(const ItemBase& item) { return item.itemData->Equip ? item.itemData->Equip->Level : 0; }

// Accepts an unset node, so callers can pass references that a layout may not have filled.
void ShowIf(const Ref<Node>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// ---- Change lines ----

void Hero2EquipChangeShow::Show(const List<EquipChangeEntry>& entries, bool add) {
  // The pool is made on first use. Until then OnUpdate returns at once and Flying answers with an
  // empty list.
  if (!_pool) _pool = std::make_unique<GoPool<EquipAttrNameAndNum>>(itemMod);
  for (const EquipChangeEntry& entry : entries) queue.push_back(entry);
  if (add && Effect) {
    // Switching off before on gives the node a fresh activation even when it is still active from
    // the batch before.
    Effect->SetActive(false);
    Effect->SetActive(true);
  }
}

// Rewrites only the alpha of the colour the text has now, so green or red must be set before this
// is called.
void Hero2EquipChangeShow::SetAlphaOfItem(EquipAttrNameAndNum& line, float alpha) {
  Color color = line.Num->GetColor();
  color.a = alpha;
  line.Num->SetColor(color);
}

List<Ref<EquipAttrNameAndNum>> Hero2EquipChangeShow::Flying() const {
  return _pool ? _pool->GetInUseList() : List<Ref<EquipAttrNameAndNum>>{};
}

// Moves the lines in flight first, then starts at most one new line per update, and only when
// DisTime has passed since the last start. A line started here is placed by the curves from the
// next update on.
void Hero2EquipChangeShow::OnUpdate() {
  if (!_pool) return;
  const auto now = static_cast<float>(Time::Now());
  _markedToRecycleList.clear();
  for (const Ref<EquipAttrNameAndNum>& line : _pool->GetInUseList()) {
    // Progress runs from 0 to 1 over LifeTime: started at 5.0 with a LifeTime of 1.0, a line
    // stands at 0.3 when the clock reads 5.3.
    float t = (now - line->prop) / LifeTime;
    if (t > 1) {
      _markedToRecycleList.push_back(line);
      // The last frame is drawn exactly at the end of the curves, however late the update comes.
      t = 1;
    }
    // Earlier lines of a batch rise higher, so they end up spread out and not on top of each
    // other. With the default 60 and 40 and a batch of three, index 0 ends at 60 + 40 * 3 = 180,
    // index 1 at 140 and index 2 at 100.
    line->node->SetLocalPosition({0, (minPosY + maxPosY * (line->prop3 - line->prop2)) * posAnimationCurve(t), 0});
    const float s = scaleAnimationCurve(t);
    line->node->SetLocalScale({s, s, s});
    SetAlphaOfItem(*line, alphaAnimationCurve(t));
  }
  // Recycling waits until the walk over the lines in use is over.
  for (const Ref<EquipAttrNameAndNum>& line : _markedToRecycleList) _pool->Recycle(line);
  if (now - _lastFlyTime < DisTime || queue.empty()) return;
  const EquipChangeEntry entry = queue.front();
  queue.pop_front();
  const Ref<EquipAttrNameAndNum> line = _pool->Get(true);
  line->node->SetLocalPosition({0, 0, 0});
  const auto property = TableLoaderExtension::ToPropertyDefine(static_cast<propKey>(entry.key));
  // An attribute without a table row still gets its line, with an empty name beside the number.
  line->ShowStr(property ? ToLanguage(TextId{property->NameId}) : std::string{}, entry.text);
  // The three prop fields carry this line's start time, index and count to the later updates,
  // which read nothing from the queue entry.
  line->prop = now;
  line->prop2 = static_cast<float>(entry.index);
  line->prop3 = static_cast<float>(entry.count);
  line->Num->SetColor(entry.increase ? Green : Red);
  // Hidden by zero alpha and zero scale until the next update applies the curves. This has to
  // follow SetColor, which would overwrite the alpha.
  SetAlphaOfItem(*line, 0);
  line->node->SetLocalScale({0, 0, 0});
  _lastFlyTime = now;
}

// ---- Slots ----

void Hero2EquipUiitem::Show(Ptr<Hero> hero) {
  equip = nullptr;
  const int heroId = hero->dynamicData()->HeroId;
  for (const Ptr<ItemBase>& worn : Items().GetItemOnHero(heroId)) {
    if (worn->GetItemDefine()->Position == Pos) {
      equip = worn;
      break;
    }
  }
  ShowIf(Equips->node, equip != nullptr);
  ShowIf(BgObg, equip == nullptr);
  if (equip) {
    ShowIf(AddObg, false);
    ItemShowControler::GetNewItemShowControler(equip->id, false)->SetItemUUID(equip->id)->ShowItemToView(*Equips);
    // A worn piece is always one: a count in its corner would only read as a stack.
    if (const Ref<Text> count = Equips->GetItemNumText()) count->SetText({});
    // The piece is captured by value because the equip member changes with the next Show. OnPick
    // is read at the tap, so it may be set after the slot was drawn.
    onClickAction = [this, item = equip, hero] {
      if (OnPick) return OnPick(Pos);
      UIUtils::OpenEquipWindow(item, hero);
    };
    return;
  }
  List<Ptr<ItemBase>> candidates;
  for (const Ptr<ItemBase>& item : Items().GetItemByHeroPosition(static_cast<ItemBase::BodyPart>(Pos))) {
    // A HeroId of 0 marks a piece nobody wears; pieces on other heroes are not offered.
    if (item->itemData->HeroId == 0) candidates.push_back(item);
  }
  ShowIf(AddObg, !candidates.empty());
  onClickAction = [this, hero, candidates] {
    // The empty list is tested first, so a player with nothing to wear is told that and not that
    // the hero is busy. Whether the hero can dress is asked at the tap, since it may have changed
    // since the slot was drawn.
    if (candidates.empty()) return UIUtils::SimpleTips(ToLanguage(kNothingFits), kTipShown, kTipFade);
    if (!Heroes().CanDress(*hero)) return UIUtils::SimpleTips(ToLanguage(kBusySlot), kTipShown, kTipFade);
    const auto window = UIManager::Instance().OpenWindowReturnWin<ItemSelelctWindow>(kPopUp);
    if (!window) return;
    window->EquipView = EquipView;
    window->ShowEquip(ItemType::ItemOutfit, static_cast<ItemBase::BodyPart>(Pos), nullptr, candidates, hero);
  };
}

void Hero2EquipUiitem::OnClick() {
  // There is no action before the first Show, and calling an empty std::function would throw.
  if (onClickAction) onClickAction();
}

// ---- The page ----

void Hero2EquipView::OnAllHeroes() { UIManager::Instance().OpenWindowReturnWin("HeroEquipWindow", kPopUp); }

// Listens only while enabled; OnDisable removes the same handler, so repeated opening does not
// stack up redraws.
void Hero2EquipView::OnEnable() { Items().OnItemChangeAction.Add(this, &Hero2EquipView::OnItemChange); }

void Hero2EquipView::OnDisable() { Items().OnItemChangeAction.Remove(this, &Hero2EquipView::OnItemChange); }

void Hero2EquipView::OnItemChange() {
  if (_hero) Show(_hero);
}

// While canRefresh is false the call is dropped whole, and the hero is not stored either.
// Otherwise _hero must be set before GetCanChangeItems is called below, because that method reads
// the member and not the parameter.
void Hero2EquipView::Show(Ptr<Hero> hero) {
  if (!canRefresh) return;
  _hero = hero;
  for (const Ref<Hero2EquipUiitem>& slot : EquipUiitems) {
    // The slot hands this page on to the selection window when an empty frame is tapped.
    slot->EquipView = this;
    slot->Show(hero);
  }
  const bool fillable = !hero->CanDress().empty();
  ShowIf(RedPoint, fillable);
  if (Win) ShowIf(Win->EquipRedPoint, fillable);
  const auto worn = Items().GetItemOnHero(hero->dynamicData()->HeroId);
  ShowIf(OneKeyDisDress, !worn.empty());
  // The list holds only pieces the hero does not wear yet, so the button disappears when one-key
  // dressing would change nothing.
  ShowIf(OneKeyDress, !GetCanChangeItems().empty());
  ShowSets(worn);
}

// Checks each table row by itself, so the tiers of one set add up. With three matching pieces,
// rows asking for 2 and 3 are both reached, and bonuses of 10 and 15 to the same key give a sum of
// 25.
std::pair<List<std::pair<int32_t, int32_t>>, List<std::string>> Hero2EquipView::SetBonuses(
    const List<Ptr<ItemBase>>& worn) {
  List<std::pair<int32_t, int32_t>> sums;
  List<std::string> names;
  for (const auto& row : TableLoader::Config().EquipSuit()) {
    const auto reached = std::ranges::count_if(worn, [&](const Ptr<ItemBase>& item) {
      const auto define = item->GetItemDefine();
      // The grade has to equal the row's quality; a piece of a higher grade does not count towards
      // a lower set.
      return define->Grade == row->Quality &&
             std::ranges::find(row->EquipType, UIUtils::GetEquipType(*define)) != row->EquipType.end();
    });
    if (reached < row->Num) continue;
    const auto pairs = ParseExcelStringTool::GetIntVec2(row->Prop, ',', ':');
    // A row whose bonus cannot be read is logged and adds no sums, yet its name still goes into
    // the list.
    if (!pairs) Log::Error("EquipSuit {} has no bonus", row->Id);
    for (const IntPair& pair : pairs ? *pairs : List<IntPair>{}) {
      auto found = std::ranges::find(sums, pair.x, &std::pair<int32_t, int32_t>::first);
      // Inserting may move the list's storage, so the iterator is taken anew from the insert
      // before it is used.
      if (found == sums.end()) found = sums.insert(sums.end(), {pair.x, 0});
      found->second += pair.y;
    }
    // The name uses the last entry that is not kAnyType: a list of 4 and 2 gives 2. A list of
    // nothing but 4 leaves 0, for which GetEquipTypeName returns its default text.
    int32_t type = 0;
    for (const int32_t entry : row->EquipType) {
      if (entry != kAnyType) type = entry;
    }
    const auto quality = TableLoaderExtension::ToItemQuatityDefine(row->Quality);
    // The tiers of one set (two pieces, three pieces, ...) share its name: the line names each set once.
    std::string name = FormatText(kSetName, quality ? ToLanguage(TextId{quality->ColorNameId}) : std::string{},
                                  GetEquipTypeName(type));
    if (std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
  }
  return {sums, names};
}

void Hero2EquipView::ShowSets(const List<Ptr<ItemBase>>& worn) {
  const auto [sums, names] = SetBonuses(worn);
  // Rows and text go back to the state without a set first, so the early return leaves nothing
  // from the hero shown before.
  for (const Ref<EquipAttrNameAndNum>& row : EquipAttrNameAndNums) row->node->SetActive(false);
  ColorDesTxt->SetText(ToLanguage(kNoSet));
  if (sums.empty()) return;
  ColorDesTxt->SetText(ToLanguage(kSetsReached) + Join(",", names));
  // Stops at the shorter of the two lists; sums beyond the rows in the layout are not displayed.
  for (size_t i = 0; i < sums.size() && i < EquipAttrNameAndNums.size(); ++i) {
    const auto property = TableLoaderExtension::ToPropertyDefine(static_cast<propKey>(sums[i].first));
    EquipAttrNameAndNums[i]->node->SetActive(true);
    EquipAttrNameAndNums[i]->ShowStr(property ? ToLanguage(TextId{property->NameId}) : std::string{},
                                     "+" + std::to_string(sums[i].second));
  }
}

// The text ids do not run in the order of the types (1 has 10466, 2 has 10465), so they cannot be
// computed from the type.
std::string Hero2EquipView::GetEquipTypeName(int32_t type) {
  switch (type) {
    case 1: return ToLanguage(TextId{10466});
    case 2: return ToLanguage(TextId{10465});
    case 3: return ToLanguage(TextId{10467});
    case 4: return ToLanguage(TextId{11397});
    default: return ToLanguage(TextId{11399});
  }
}

// The type is the first comma-separated part of the item's Data: "3,120" gives 3. A part that is
// no number is logged with the item id and gives 0.
int32_t Hero2EquipView::GetEquitype(const ItemBase& item) {
  const auto define = item.GetItemDefine();
  const auto type = TryParseInt(Split(define->Data, ',').at(0));
  if (type) return *type;
  Log::Error("道具id为{0}的装备没有类型信息", define->Id);
  return 0;
}

List<Ptr<ItemBase>> Hero2EquipView::GetCanChangeItems() const {
  List<Ptr<ItemBase>> result;
  if (!_hero) return result;
  const int heroId = _hero->dynamicData()->HeroId;
  List<Ptr<ItemBase>> candidates;
  for (const Ptr<ItemBase>& item : Items().GetItemsInBag()) {
    if (item->GetItemDefine()->Kind == static_cast<int>(ItemType::ItemOutfit)) candidates.push_back(item);
  }
  // Worn pieces compete with those in the bag, so a position can also end with the piece already
  // in place.
  for (const Ptr<ItemBase>& item : Items().GetItemOnHero(heroId)) candidates.push_back(item);
  const int kind = _hero->staticData()->Kind;
  for (int pos = 1; pos <= 6; ++pos) {
    Ptr<ItemBase> choice;
    for (const Ptr<ItemBase>& item : candidates) {
      if (item->GetItemDefine()->Position != pos) continue;
      if (!choice) {
        choice = item;
      } else if (GetEquitype(*choice) != kind && GetEquitype(*item) == kind) {
        choice = item;
      } else if (LevelOf(*item) > LevelOf(*choice)) {
        choice = item;
      }
    }
    // A choice the hero already wears needs no change and is left out. The result therefore has at
    // most one piece per position, in position order, and an empty result means there is nothing
    // to put on.
    if (choice && choice->itemData->HeroId != heroId) result.push_back(choice);
  }
  return result;
}

void Hero2EquipView::OnOneKeyDress() { DressAll(true); }

void Hero2EquipView::OnOneKeyDisDress() { DressAll(false); }

Task<> Hero2EquipView::DressAll(bool dress) {
  // Tested after the wait, because the page can be destroyed while the request is under way.
  const Ref<Hero2EquipView> self = this;
  if (!_hero || !Heroes().CanDress(*_hero)) {
    UIUtils::SimpleTips(ToLanguage(kBusyHero), kTipShown, kTipFade);
    co_return;
  }
  const Ptr<Hero> hero = _hero;
  SetMask(true);
  // The waiting bit is the canvas's: it comes down however this ends, also when the page goes first and the request's
  // wait goes with it.
  const engine::ScopeExit unmask([] { SetMask(false); });
  // Item changes that arrive during the wait would otherwise redraw the page halfway through the
  // exchange.
  canRefresh = false;
  // A copy is needed: after the reply the same hero's dynamicData is read again for the new
  // values, and a mere reference would compare the data with itself.
  const Ptr<HeroInfoOne> before = hero->dynamicData()->Clone();
  // Undressing sends hero 0, the value that marks a piece as worn by nobody.
  CS_ItemDressAll request{.HeroId = dress ? hero->dynamicData()->HeroId : 0};
  if (dress) {
    for (const Ptr<ItemBase>& item : GetCanChangeItems()) request.Ids.push_back(item->id);
  } else {
    auto worn = Items().GetItemOnHero(hero->dynamicData()->HeroId);
    std::ranges::sort(worn, {}, [](const Ptr<ItemBase>& item) { return item->GetItemDefine()->Position; });
    for (const Ptr<ItemBase>& item : worn) request.Ids.push_back(item->id);
  }
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, request, true);
  if (!self) co_return;
  // Both must hold: the request itself went through, and the server's State reports 1.
  if (reply.IsSuccess() && reply.Result->State == 1) {
    ShowEquipAnimation(*before, *hero->dynamicData(), dress);
  } else {
    UIUtils::SimpleTips(ToLanguage(dress ? kDressFailed : kUndressFailed), kTipShown, kTipFade);
  }
  // Done after success and failure alike. The flag must be set before OnItemChange, whose call to
  // Show would otherwise return at once and leave the page as it was before the request.
  canRefresh = true;
  OnItemChange();
}

// Joins both attribute lists by key. A key found on one side only counts as 0 on the other, so an
// attribute that is lost altogether appears as a full decrease.
void Hero2EquipView::ShowEquipAnimation(const HeroInfoOne& before, const HeroInfoOne& after, bool add) {
  List<std::tuple<int32_t, float, float>> changes;
  // The reference holds only until the next call, since adding an entry can move the list; both
  // loops below use it within one statement.
  const auto entry = [&](int32_t key) -> std::tuple<int32_t, float, float>& {
    const auto found = std::ranges::find(changes, key, [](const auto& change) { return std::get<0>(change); });
    if (found != changes.end()) return *found;
    return changes.emplace_back(key, 0.f, 0.f);
  };
  for (const auto& prop : before.Props) std::get<1>(entry(prop->Key)) = prop->Value;
  for (const auto& prop : after.Props) std::get<2>(entry(prop->Key)) = prop->Value;
  std::erase_if(changes, [](const auto& change) {
    return std::get<2>(change) - std::get<1>(change) == 0 || std::get<0>(change) == kCombatPower;
  });
  List<EquipChangeEntry> entries;
  for (const auto& [key, was, is] : changes) {
    const float delta = is - was;
    // The fraction is cut towards zero: 12.7 reads "+12" and -3.6 reads "-3". Negative numbers
    // bring their own sign, so only the others get a plus.
    const auto whole = static_cast<int64_t>(delta);
    entries.push_back({.key = key,
                       .text = delta >= 0 ? "+" + std::to_string(whole) : std::to_string(whole),
                       .index = static_cast<int32_t>(entries.size()),
                       .count = static_cast<int32_t>(changes.size()),
                       .increase = delta >= 0});
  }
  // Without a visible change there is neither effect nor sound.
  if (entries.empty()) return;
  equipUpShow->Show(entries, add);
  AudioManagerExtension::PlaySound(AC_Audio::Items::beibao_xuanzhong);
}

// Static and independent of the page, so the scope guard in DressAll can still lower the mask
// after the page is gone. Without a canvas root or waiting view it does nothing.
void Hero2EquipView::SetMask(bool on) {
  if (const auto root = UICanvasRoot::Instance(); root && root->WaitingView)
    root->WaitingView->Set(WaitingView::WaitType::WaitingTask, on, ToLanguage(kWaitingDress));
}

}  // namespace game
