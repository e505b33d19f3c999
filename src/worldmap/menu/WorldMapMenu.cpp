/*
 * Marks the tapped map tile with a pulsing marker and opens a button panel for that tile or for
 * the figure of a march. The marker component picks the menu key and hands the panel its button
 * list, while bosses and monsters that have a server record go to their own request or window
 * instead. An open panel places itself anew in every late update, carrying a scene point through
 * the map camera and the UI camera and then sliding clear of the HUD. For a tile, the selection
 * and SetShown must be in place before ShowMenu, because the panel closes itself once the two
 * disagree.
 */
#include "worldmap/menu/WorldMapMenu.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "army/boss/BossgardManager.h"
#include "assets/AC_UI.h"
#include "common/time/Timer.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/Pointers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/View.h"
#include "social/chat/ChatManager.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapFavoriteManager.h"
#include "worldmap/menu/WorldMapMenuOperation.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/MonsterDetail.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {

COMPONENT(WorldMapMenu, Component, OPTIONAL(_select));
COMPONENT(WorldMapMenuItem, Component, FIELDS(name, icon, button));
COMPONENT(WorldMapMenuUI, Component, FIELDS(_position, _resource, _resType, _resValue, _menuBg, _btn1, _btn2),
          OPTIONAL(menuItems, width), ACTIONS(OnClick_Share, OnClick_Enshrine));

namespace {

constexpr int kWorldBoss = 14001, kMonster = 10060;
// Compared with a record's SceneType, whereas the two numbers above are compared with
// MapTypeValue().
constexpr int kResourceScene = 13;
constexpr int kFightState = 8;
constexpr std::string_view kMarkerSprite = "TY193_MoveRegion01";
constexpr Vec2 kMarkerSize{2.04f, 1.02f};
constexpr TextId kNoGuildToShare{10492}, kAskShare{10490}, kSharedPlace{13268};

// Null until both the document and its player manager exist, so callers test the result before
// use.
Ptr<PlayerData> OwnPlayer() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
}

Ref<WorldMapMenuUI> Panel() { return WorldMapControl::Instance().MapMenuUI(); }

}  // namespace

// ---- The marker

void WorldMapMenu::OnCreate() {
  if (!_select) _select = node->Add<SpriteRenderer>();
  _select->sprite = AC_UI::GetAssetFromUI<Sprite>(kMarkerSprite);
  _select->drawSize = kMarkerSize;
  _select->sortingOrder = 19000;
  SetSelect(false);
}

void WorldMapMenu::OnDestroy() { TryKill(timer); }

void WorldMapMenu::OnUpdate() {
  if (!select || !_select) return;
  // Each frame covers a share of the remaining gap: a frame of 0.1 s moves the colour 20% of the
  // way. The cap at 1 makes a frame longer than half a second land on the target instead of
  // overshooting.
  _select->color = Lerp(_select->color, target, std::min(1.f, 2 * Time::Delta()));
}

// The marker is hidden by scale 0, not by deactivating its node. Showing it resets the scale to 1,
// so SetPosition has to come afterwards to give a larger object its size.
void WorldMapMenu::SetSelect(bool sw) {
  select = sw;
  node->SetLocalScale(sw ? 1.f : 0.f);
  if (!sw) {
    TryKill(timer);
    timer = nullptr;
    return;
  }
  if (_select) _select->color = color1;
  target = color2;
  // Selecting again while selected would otherwise leave the old endless timer running, and two
  // timers would both flip the target.
  TryKill(timer);
  timer = Timer::EndlessRepeat(kPulse, {this, [this](Timer&) { target = target == color1 ? color2 : color1; }});
}

void WorldMapMenu::SetPosition(Vec3 position, int size) {
  node->SetLocalPosition(position);
  // The scale equals the object's size in tiles, so one marker sprite serves them all; a size of 3
  // draws it three times as large.
  node->SetLocalScale(static_cast<float>(size));
}

void WorldMapMenu::OnClick_SelectItem(const Ref<WorldMapItem>& item) {
  if (!item || !item->data) return;
  SetSelect(true);
  const int size = item->data->staticData ? item->data->staticData->size : 1;
  const Vec3 at = item->node->LocalPosition();
  SetPosition(Vec3(WorldMapTool::GetTypeOffsetOfSize(Vec2(at), size), 0), size);
  const Ptr<SC_ViewMoveOne> record = item->data->dynamicData;
  const int type = item->data->MapTypeValue();
  // Without a server record there is no id to ask about, so a boss or monster tile then falls
  // through to the ordinary menu below.
  if (type == kWorldBoss && record) {
    if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->BossgardManager) {
      document->BossgardManager->Send_RequestBossInfo(record->Id, record->SceneType, record->SceneTypeSub);
    }
    return;
  }
  if (type == kMonster && record) {
    if (const auto detail = UIManager::Instance().OpenWindowReturnWin<MonsterDetail>(kFullScreen)) {
      detail->Init(record->ModelId, {&WorldMapMenuOperation::Instance(), &WorldMapMenuOperation::GotoTarget},
                   record->Power);
    }
    return;
  }
  ShowMenu(item->data);
}

// The control's OldSelectItem must already be this tile's item: ShowMenu ends in RefreshPosition,
// which compares the selection with what SetShown stored and closes the panel on a mismatch.
void WorldMapMenu::ShowMenu(const Ptr<MapItemData>& data) {
  const Ref<WorldMapMenuUI> panel = Panel();
  if (!panel || !data) return;
  panel->SetShown(WorldMapMenuUI::ShownFor(*data), data->dynamicData);
  panel->ShowPosition(data->Index());
  panel->ShowMenu(WorldMapMenuOperation::GetMenuOperationById(data->MapTypeValue()), {});
}

void WorldMapMenu::ShowMenu(const Ref<Node>& figure, const Ptr<SC_PushArmyOne>& data) {
  const Ref<WorldMapMenuUI> panel = Panel();
  if (!panel || !data || !figure) return;
  const int key = GetArmyMenuOrder(*data);
  const std::string& line = data->State == kFightState ? data->RoleGangName : data->RoleName;
  node->SetLocalPosition(figure->Position());
  // Closes a menu still open from before, along with the marker. It has to precede the two panel
  // calls below, as Hide would otherwise shut the new menu and drop its figure.
  OnClick_CancelSelect();
  panel->ShowArmyInfo(line);
  panel->ShowMenu(WorldMapMenuOperation::GetMenuOperationById(key), figure);
}

// Maps a march to a menu key. The player's own army on its way to a city gives 10 and on its way
// back 11, while a stranger's gives 1 in both cases. With no player data nothing counts as own or
// guild.
int WorldMapMenu::GetArmyMenuOrder(const SC_PushArmyOne& data) {
  const Ptr<PlayerData> player = OwnPlayer();
  const bool own = player && data.RoleId == player->Id;
  // The empty check keeps two players without a guild, whose names are both empty, from passing as
  // guild mates.
  const bool guild = player && !data.RoleGangName.empty() && data.RoleGangName == player->GangName;
  if (data.State == static_cast<int>(ArmyState::GoBack)) return own ? 11 : 1;
  // Past this point the march is outbound; an army in any other state gets key 1, even the
  // player's own.
  if (data.State != static_cast<int>(ArmyState::GoOut)) return 1;
  switch (static_cast<TroopType>(data.TroopType)) {
    case TroopType::ToMonster:
    case TroopType::ToSpyon:
    case TroopType::ToBigcity:
    case TroopType::ToCity:
    case TroopType::ToGangcastle:
    case TroopType::ToPlayer:
    case TroopType::WaidiToPlayer: return own ? 10 : 1;
    case TroopType::ToEscort:
    // Ownership works the other way round for escorts: the special key goes to marches of
    // strangers, and the player's own and the guild's get the plain 1.
    case TroopType::ToRobescort: return own || guild ? 1 : 14;
    case TroopType::ToGangescort:
    case TroopType::ToRobgangescort: return own || guild ? 1 : 15;
    default: return 1;
  }
}

void WorldMapMenu::OnClick_CancelSelect() {
  const Ref<WorldMapMenuUI> panel = Panel();
  // With the panel closed nothing happens at all, so a marker shown without a panel stays.
  if (!panel || !panel->GetMenuState()) return;
  SetSelect(false);
  panel->Hide();
}

// ---- One button

void WorldMapMenuItem::SetItem(const std::string& label, const std::string& iconName, Action onClick) {
  node->SetActive(true);
  if (name) name->SetText(label);
  if (icon) {
    icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(iconName));
    icon->SetNativeSize();
  }
  onClick_ = std::move(onClick);
  if (button) {
    // Slots are reused from menu to menu; without clearing, each SetItem would add another handler
    // and one tap could run the action several times.
    button->onClick.Clear();
    button->onClick.Add(this, &WorldMapMenuItem::OnClicked);
  }
}

void WorldMapMenuItem::OnClicked() { onClick_(); }

void WorldMapMenuItem::Hide() { node->SetActive(false); }

// ---- The panel

void WorldMapMenuUI::ShowPosition(const WorldMapIndex& index) {
  if (_position) {
    _position->SetRichText(true);
    _position->SetText(WorldMapIndex::ToPosString(index.x, index.y));
  }
  // The panel is shared, and ShowArmyInfo may have switched these two off for the menu before.
  if (_btn1) _btn1->SetActive(true);
  if (_btn2) _btn2->SetActive(true);
}

void WorldMapMenuUI::ShowArmyInfo(const std::string& info) {
  // A lord's or a guild's name.
  UIUtils::SetPlayerText(_position, info);
  if (_btn1) _btn1->SetActive(false);
  if (_btn2) _btn2->SetActive(false);
}

void WorldMapMenuUI::ShowMenu(const std::vector<MenuData>* datas, Ref<Node> tf) {
  // A missing list returns before Show, so the panel stays as it was, open or closed.
  if (!datas) {
    Log::Error("当前操作key不存在");
    return;
  }
  // The node must be active before RefreshPosition, which returns at once on a hidden panel.
  Show();
  followTarget = std::move(tf);
  // All slots are emptied first, so a shorter list leaves no buttons of the previous menu behind;
  // RefreshLayout counts whichever are active afterwards.
  for (const Ref<WorldMapMenuItem>& slot : menuItems) {
    if (slot) slot->Hide();
  }
  for (size_t i = 0; i < datas->size(); ++i) SetButton(i, (*datas)[i]);
  RefreshLayout();
  // Comes after the layout because it measures the buttons where they now stand. It may close the
  // panel again if the tile or figure is already gone.
  RefreshPosition();
}

void WorldMapMenuUI::Show() {
  node->SetActive(true);
  const Ref<WorldMapItem> selected = WorldMapControl::Instance().OldSelectItem();
  const Ptr<MapItemData> tile = selected ? selected->data : nullptr;
  const Ptr<SC_ViewMoveOne> record = tile ? tile->dynamicData : nullptr;
  const bool resource = record && record->SceneType == kResourceScene;
  if (_resource) _resource->SetActive(resource);
  if (!resource) return;
  if (_resType) _resType->SetSprite(AC_UI::GetAssetFromUI<Sprite>(tile->staticData->resIconName));
  // A resource record without gathering data shows 0.
  if (_resValue) _resValue->SetText(fmt::format("{}", record->Gather ? record->Gather->ResSurplus : 0));
}

void WorldMapMenuUI::SetButton(size_t index, const MenuData& data) {
  // Entries beyond the available slots are dropped silently.
  if (index >= kSlots || index >= menuItems.size() || !menuItems[index]) return;
  menuItems[index]->SetItem(ToLanguage(data.buttonNameId), data.iconName, data.onClick);
}

void WorldMapMenuUI::RefreshLayout() {
  std::vector<Ref<WorldMapMenuItem>> active;
  for (const Ref<WorldMapMenuItem>& slot : menuItems) {
    if (slot && slot->node->ActiveSelf()) active.push_back(slot);
  }
  const auto n = static_cast<int>(active.size());
  // The spacing tightens by 5% per button. With a width of 100 and three buttons the factor is
  // 0.857, giving x of about -86, 0 and 86.
  const float shrink = std::pow(0.95f, static_cast<float>(n));
  for (int t = 0; t < n; ++t) {
    const float x = (width * static_cast<float>(t) - width * static_cast<float>(n - 1) / 2) * shrink;
    // The arc is lowest in the middle and rises outwards. In that example the middle button sits
    // at -75 and the outer two at about -48, which the next line lowers to -58.
    float y = std::abs(x / 3.2f) - 75;
    if ((n == 5 && (t == 1 || t == 3)) || (n == 3 && (t == 0 || t == 2))) y -= 10;
    active[static_cast<size_t>(t)]->node->SetLocalPosition(Vec3(x, y, 0));
  }
  if (_menuBg) _menuBg->SetActive(n > 0);
}

// Runs at the end of ShowMenu and in every late update. It first checks that the menu still has
// its object, then projects the anchor into the UI, then moves the panel and its head clear of the
// HUD.
void WorldMapMenuUI::RefreshPosition() {
  if (!node->ActiveSelf()) return;
  Vec3 anchor{0};
  if (followTarget) {
    const Ref<Node> parent = followTarget->Parent();
    // A followed figure can be switched off, itself or through its parent, while the reference to
    // it stays valid; that too ends the menu.
    if (!followTarget->ActiveInHierarchy() || (parent && !parent->ActiveInHierarchy())) {
      Hide();
      return;
    }
    anchor = followTarget->Position();
  } else {
    const Ref<WorldMapItem> selected = WorldMapControl::Instance().OldSelectItem();
    if (!selected || !selected->data) {
      Hide();
      return;
    }
    // Whatever changed the map under the menu (a full view, one object's push, a removal, a lord's move), a menu
    // whose object has left its tile, or given way to another, another owner or another kind, offers what is no
    // longer there: it closes and the selection goes, as a push for the selected tile does.
    if (ShownFor(*selected->data) != shown_) {
      WorldMapControl::Instance().SetOldSelectItem({});
      Hide();
      return;
    }
    // Same object but a new record: Show runs again so that the resource amount is current.
    // Pointers are compared, so a record changed in place does not trigger it.
    if (selected->data->dynamicData != shownRecord_) {
      shownRecord_ = selected->data->dynamicData;
      Show();
    }
    const int size = selected->data->staticData ? selected->data->staticData->size : 1;
    // A larger object's anchor moves right by its size less one: size 3 shifts it by 2 scene
    // units, size 1 not at all.
    anchor = selected->node->Position() + Vec3(static_cast<float>(size - 1), 0, 0);
  }
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (!stage || !stage->mapCamera || !canvas || !canvas->UICamera) return;
  const Vec2 screen(stage->mapCamera->WorldToScreenPoint(anchor));
  const Vec3 ui = canvas->UICamera->ScreenToWorldPoint(Vec3(screen, 0));
  node->SetPosition(Vec3(ui.x, ui.y, 0));
  // Where a second tap on the tile lands to close the menu.
  const Ref<WorldMapItem> tapped = followTarget ? Ref<WorldMapItem>{} : WorldMapControl::Instance().OldSelectItem();
  const Vec2 tile = tapped ? Vec2(stage->mapCamera->WorldToScreenPoint(tapped->node->Position())) : screen;
  // A tile near an edge would put buttons under the HUD's bars and columns, where no tap reaches them: the panel
  // slides toward the middle until every part lies in the area the HUD leaves free, and the camera stays put.
  PlaceHead(0);
  // Measured with the head at rest; a drop left from the frame before would change the rectangles
  // and with them the shift.
  const Vec2 shift = IntoFreeArea(tile);
  if (shift == Vec2(0)) return;
  const Vec3 moved = canvas->UICamera->ScreenToWorldPoint(Vec3(screen + shift, 0));
  node->SetPosition(Vec3(moved.x, moved.y, 0));
  // Lifted off a bar below, the buttons come up around the tile; its position and what it holds stay just above it
  // rather than rise with them over the tiles beyond, as far as the buttons and the HUD leave room.
  const Ref<Node> parent = node->Parent();
  // Both points go through the parent's space, so the difference is the slide in the panel's own
  // position units. Dividing by the panel's scale turns it into its children's units: a lift of 40
  // at scale 0.5 is 80.
  const Vec3 lifted = parent ? parent->ToLocal(Vec3(moved.x, moved.y, 0)) - parent->ToLocal(Vec3(ui.x, ui.y, 0))
                             : Vec3(moved.x - ui.x, moved.y - ui.y, 0);
  const float up = lifted.y / node->LocalScale().y;
  if (up <= 0) return;
  // The infinities let a missing side set no limit: with no head part or no button active, the
  // drop is bounded by the lift alone.
  float headBottom = INFINITY, buttonsTop = -INFINITY;
  for (const Ref<Node>& part : Head()) {
    if (part->ActiveSelf()) headBottom = std::min(headBottom, part->LocalPosition().y + part->LocalRect().y);
  }
  for (const Ref<WorldMapMenuItem>& slot : menuItems) {
    if (!slot || !slot->node->ActiveSelf()) continue;
    const Rect at = slot->node->LocalRect();
    buttonsTop = std::max(buttonsTop, slot->node->LocalPosition().y + at.y + at.height);
  }
  constexpr float kHeadGap = 8, kStep = 8;
  const List<Rect> controls = SafeArea::Controls();
  const auto underAControl = [&] {
    for (const Ref<Node>& part : Head()) {
      if (!part->ActiveSelf()) continue;
      const Rect at = CanvasSpace::ScreenRect(part);
      for (const Rect& control : controls)
        if (control.Overlaps(at)) return true;
    }
    return false;
  };
  // Tries the largest drop first. With a lift of 50, a head bottom at 20 and button tops at -10,
  // the room is 22, so 22, 14 and 6 are tried; if each meets a control, the head returns to rest.
  for (float drop = std::min(up, headBottom - buttonsTop - kHeadGap); drop > 0; drop -= kStep) {
    PlaceHead(drop);
    if (!underAControl()) return;
  }
  PlaceHead(0);
}

std::vector<Ref<Node>> WorldMapMenuUI::Head() const {
  std::vector<Ref<Node>> head;
  // The text's parent is moved in its place, unless that is the panel itself, which would carry
  // the buttons along.
  if (_position && _position->node->Parent() && _position->node->Parent() != node)
    head.push_back(_position->node->Parent());
  for (const Ref<Node>& part : {_resource, _btn1, _btn2})
    if (part) head.push_back(part);
  return head;
}

void WorldMapMenuUI::PlaceHead(float drop) {
  const std::vector<Ref<Node>> head = Head();
  // Rest positions are taken once, on the first call and before any drop. Every later drop is
  // measured from them, so repeated frames do not add up. They match the parts by index, which
  // relies on Head() keeping its order.
  if (headAt_.empty()) {
    for (const Ref<Node>& part : head) headAt_.push_back(part->LocalPosition());
  }
  for (size_t i = 0; i < head.size() && i < headAt_.size(); ++i)
    head[i]->SetLocalPosition(headAt_[i] - Vec3(0, drop, 0));
}

// Returns the slide in screen units, zero when the panel can stay. It tries pushing off one
// obstacle after another, then a straight path to the middle of the screen, and settles for the
// middle if both fail.
Vec2 WorldMapMenuUI::IntoFreeArea(Vec2 tile) const {
  // What a player taps or reads; the arc behind the buttons is only their backdrop and may run under a bar.
  std::vector<Rect> parts;
  for (const Ref<Node>& part : node->Children()) {
    if (!part->ActiveSelf() || part == _menuBg) continue;
    const Rect at = CanvasSpace::ScreenRect(part);
    if (at.width > 0 && at.height > 0) parts.push_back(at);
  }
  if (parts.empty()) return Vec2(0);
  Rect all = parts.front();
  for (const Rect& at : parts) all = Rect::FromMinMax(glm::min(all.Min(), at.Min()), glm::max(all.Max(), at.Max()));
  // For example, on a screen 1000 wide, a panel 200 wide starting at 900 is clamped to 800, a
  // shift of -100. The inner max keeps the clamp's bounds in order for a panel larger than the
  // screen, which then starts at 0.
  const Vec2 screen = Screen::Size();
  // First onto the screen, then off each control of the HUD it meets by the shortest way that stays on the screen.
  Vec2 shift(std::clamp(all.x, 0.f, std::max(0.f, screen.x - all.width)) - all.x,
             std::clamp(all.y, 0.f, std::max(0.f, screen.y - all.height)) - all.y);
  // The HUD's bars and columns, and whatever else of a window stands over a button's middle, where a tap lands.
  // The map's own window is left out: its parts step aside for the menu instead.
  const List<Rect> controls = SafeArea::Controls();
  const Ref<WorldMapUIWindow> mapWindow = WorldMapUIWindow::Instance();
  // Slid, a button could come to stand over the tile's middle, and the tap that should close the menu would press it.
  const Rect tileSpot{tile.x - 1, tile.y - 1, 2, 2};
  const auto blocker = [&](Vec2 by) -> std::optional<Rect> {
    // Unshifted, the panel is allowed over the tile's middle; only a slide must not bring a button
    // there.
    if (by != Vec2(0)) {
      for (const Rect& at : parts)
        if (tileSpot.Overlaps(Rect{at.x + by.x, at.y + by.y, at.width, at.height})) return tileSpot;
    }
    for (const Rect& control : controls) {
      for (const Rect& at : parts)
        if (control.Overlaps(Rect{at.x + by.x, at.y + by.y, at.width, at.height})) return control;
    }
    for (const Rect& at : parts) {
      const PointerHit hit = Pointers::Raycast(at.Center() + by);
      // The panel still stands at its unshifted place during the test, so hits on its own nodes
      // say nothing about obstacles.
      if (!hit.isInterface || !hit.node || hit.node->IsUnder(node)) continue;
      if (mapWindow && hit.node->IsUnder(mapWindow->node)) continue;
      // What spans the whole screen, such as the catcher that hands drags to the map or a dialog's mask, is no
      // control to make way for.
      const Rect rect = CanvasSpace::ScreenRect(hit.node);
      if (rect.width >= screen.x - 1 && rect.height >= screen.y - 1) continue;
      return rect;
    }
    return std::nullopt;
  };
  constexpr float kGap = 4;
  // Neighbouring controls can push the panel back and forth, so the number of tries is limited.
  constexpr int kSteps = 16;
  for (int step = 0; step < kSteps; ++step) {
    const Rect moved{all.x + shift.x, all.y + shift.y, all.width, all.height};
    const std::optional<Rect> hit = blocker(shift);
    if (!hit) break;
    // The four ways clear the obstacle to either side along x, then along y. A panel spanning 100
    // to 300 against a control from 250 to 400 would need +304 or -54, so the second wins if it
    // stays on the screen.
    const Vec2 ways[] = {{hit->Max().x + kGap - moved.x, 0},
                         {hit->x - kGap - moved.Max().x, 0},
                         {0, hit->Max().y + kGap - moved.y},
                         {0, hit->y - kGap - moved.Max().y}};
    std::optional<Vec2> best;
    for (const Vec2& way : ways) {
      const Rect to{moved.x + way.x, moved.y + way.y, moved.width, moved.height};
      const bool onScreen = to.x >= 0 && to.y >= 0 && to.Max().x <= screen.x && to.Max().y <= screen.y;
      if (onScreen && (!best || glm::length(way) < glm::length(*best))) best = way;
    }
    if (!best) break;
    shift += *best;
  }
  // The loop also ends when no way fits or its tries run out, so the result is tested once more.
  if (!blocker(shift)) return shift;
  // Caught between controls: slide from the tile straight toward the middle of the screen, which the HUD leaves free,
  // and stop at the first place where nothing is in the way.
  const Vec2 start(std::clamp(all.x, 0.f, std::max(0.f, screen.x - all.width)) - all.x,
                   std::clamp(all.y, 0.f, std::max(0.f, screen.y - all.height)) - all.y);
  const Vec2 toMiddle = screen / 2.f - all.Center();
  for (int step = 1; step <= kSteps; ++step) {
    // Each step covers a sixteenth of the path, so the first free place found is the one nearest
    // the tile.
    const Vec2 at = start + (toMiddle - start) * (static_cast<float>(step) / kSteps);
    if (!blocker(at)) return at;
  }
  // Reached when every step was blocked: the panel is centred even though something still overlaps
  // it.
  return toMiddle;
}

void WorldMapMenuUI::OnLateUpdate() { RefreshPosition(); }

void WorldMapMenuUI::Hide() {
  // Going inactive also stops RefreshPosition from doing any work. The figure is dropped so that a
  // later refresh cannot follow it.
  node->SetActive(false);
  followTarget = {};
  shownRecord_ = nullptr;
}

bool WorldMapMenuUI::GetMenuState() const { return node->ActiveSelf(); }

// Identity and record are stored together, so the first refresh neither closes the menu nor
// redraws it needlessly.
void WorldMapMenuUI::SetShown(Shown shown, Ptr<SC_ViewMoveOne> record) {
  shown_ = shown;
  shownRecord_ = std::move(record);
}

// A tile without a record counts as scene type 0 and id 0, so a record with other values appearing
// on it, or leaving it, reads as a different object and closes the menu.
WorldMapMenuUI::Shown WorldMapMenuUI::ShownFor(const MapItemData& tile) {
  const Ptr<SC_ViewMoveOne>& record = tile.dynamicData;
  return {.key = tile.MapTypeValue(), .sceneType = record ? record->SceneType : 0, .id = record ? record->Id : 0};
}

void WorldMapMenuUI::OnClick_Share() {
  const Ptr<PlayerData> player = OwnPlayer();
  if (!player || player->GangId < 1) {
    UIUtils::SimpleTips(ToLanguage(kNoGuildToShare));
    return;
  }
  // Nothing is sent yet; Share runs from the dialog's answer and looks the selection up again.
  UIUtils::MsgWindowAsk(ToLanguage(kAskShare), {this, &WorldMapMenuUI::Share}, {});
}

void WorldMapMenuUI::Share() {
  const Ref<WorldMapItem> selected = WorldMapControl::Instance().OldSelectItem();
  const Ref<GameDocument> document = GameDocument::Instance();
  // The tile may have gone while the player answered.
  if (!selected || !selected->data || !document || !document->ChatManager) return;
  const WorldMapIndex& index = selected->data->Index();
  // The link carries the bare coordinates, such as 120,45, while the visible text names its
  // caption by text id, starting with i13268_ and followed by the position.
  document->ChatManager->SendShareHref(HrefEnum::pos, fmt::format("{},{}", index.x, index.y),
                                       fmt::format("i{}_{}_", static_cast<int>(kSharedPlace), index.ToPosString()),
                                       proto::ChatChanel::GangChanel);
}

void WorldMapMenuUI::OnClick_Enshrine() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->WorldMapFavoriteManager) {
    document->WorldMapFavoriteManager->AddFavorite();
  }
}

}  // namespace game
