#include "worldmap/views/WorldMapItemUI.h"

#include <optional>
#include <utility>

#include "assets/AC_UI.h"
#include "common/containers/Sort.h"
#include "config/court/Offices.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "player/titles/TitleModule.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/View.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/WorldMapUIWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {

RECORD(WorldMapItemUI::UI, FIELDS(name, lv, occupation, occupationBG, occupationName, hp, hp_value),
       OPTIONAL(nameAutoSize, govIcon, govText, titleModule));
COMPONENT(WorldMapItemUI, Component, FIELDS(ui), OPTIONAL(cityDefPower, cityDefFill));
COMPONENT(WorldMapDynamicUI, Component);

namespace {

constexpr TextId kOwnCity{10477};
constexpr std::string_view kOwnColour = "#F0B450";
constexpr std::string_view kOwnOccupation = "TY200_Wofangzhanling", kOtherOccupation = "TY199_Difangzhanling";
constexpr std::string_view kLabelTemplate = "WorldMapItemUI";
constexpr int kContestedA = 11001, kContestedB = 11002;

Ref<WorldMapDynamicUI>& Current() {
  static Ref<WorldMapDynamicUI> current;
  return current;
}

}  // namespace

// ---- One label

WorldMapItemUI::Data WorldMapItemUI::InitData(const SC_ViewMoveOne& record, const PlayerData* player) {
  Data shown{.name = record.Name, .level = record.Level};
  if (player && record.Id == player->Id) {
    shown.name = ToLanguage(kOwnCity);
    shown.color = kOwnColour;
  }
  if (record.Monster) {
    shown.percent = record.Monster->MaxHp == 0
                        ? 0
                        : static_cast<float>(record.Monster->CurrHp) / static_cast<float>(record.Monster->MaxHp);
    if (const Maybe<const MonsterModelDefine> row = ToMonsterDefine(record.ModelId)) shown.color = row->Color;
  }
  if (record.Gather) {
    const ViewGather& gather = *record.Gather;
    shown.occupation = gather.PlayerId != 0;
    shown.ocName = gather.PlayerName;
    shown.isSelf =
        (player && gather.GangId != 0 && gather.GangId == player->GangId) || (player && gather.PlayerId == player->Id);
  }
  if (record.Castle) shown.name = "[" + record.Castle->GangNameSimple + "] " + shown.name;
  // The own city's tag is the lord's guild as his own record has it now: the map's record of the city was read before
  // he joined or left.
  const bool own = player && record.Id == player->Id;
  std::string_view guild = record.Player ? std::string_view(record.Player->GangName) : std::string_view();
  if (own) guild = player->GangId == 0 ? std::string_view() : player->GangName.empty() ? guild : player->GangName;
  if (record.Player) {
    shown.govId = record.Player->GovId;
    shown.titleId = record.Player->Chenghao;
  }
  if (!guild.empty()) shown.name = "[" + std::string(guild) + "] " + shown.name;
  return shown;
}

void WorldMapItemUI::ShowItem(const Ref<WorldMapItem>& item) {
  if (!item || !item->data || !item->data->dynamicData) return;
  dyData = item->data->dynamicData;
  this->item = item;
  target = item->_dynamicLayer ? item->_dynamicLayer->node : item->node;
  data = InitData(*dyData, MapItemData::playerData().Get());
  InitUI();
  InitCityDefPower();
  if (const Ref<WorldMapDynamicUI> layer = WorldMapDynamicUI::Instance()) layer->LabelsChanged();
}

void WorldMapItemUI::InitUI() {
  // Names come from other players: only the colour is markup.
  const std::string shown = "<color=" + data.color + ">" + UIUtils::PlayerTextInRich(data.name) + "</color>";
  ui.name->SetText(shown);
  if (ui.nameAutoSize) ui.nameAutoSize->SetText(shown);
  ui.lv->SetText(fmt::format("{}", data.level));
  ui.hp->SetFillAmount(data.percent);
  ui.hp_value->SetText(fmt::format("{:.2f}%", data.percent * 100));
  // The bar is the parent of its count.
  if (const Ref<Node> bar = ui.hp_value->node->Parent()) bar->SetActive(data.percent != 0);
  ui.occupation->SetActive(data.occupation);
  ui.occupationBG->SetSprite(AC_UI::GetAssetFromUI<Sprite>(data.isSelf ? kOwnOccupation : kOtherOccupation));
  UIUtils::SetPlayerText(ui.occupationName, data.ocName);
  if (ui.govIcon) {
    if (const Ref<Node> badge = ui.govIcon->node->Parent()) badge->SetActive(data.govId > 0);
  }
  if (data.govId > 0 && ui.govText) {
    if (const Maybe<const GuanZhiDefine> office = ToGuanZhiDefine(data.govId)) {
      ui.govText->SetSprite(UIUtils::GetIconByString(LanguageManager::ToLanguageAssetName(office->NameImage)));
      ui.govText->SetNativeSize();
    }
  }
  if (ui.titleModule) {
    ui.titleModule->node->SetActive(data.titleId > 0);
    if (data.titleId > 0) ui.titleModule->SetTitle(data.titleId);
  }
  node->SetLocalScale(Vec3(Scale, 0));
}

void WorldMapItemUI::InitCityDefPower() {
  if (!cityDefPower) return;
  const ViewCity* city = dyData && dyData->City ? dyData->City.Get() : nullptr;
  const bool contested =
      city && (dyData->SceneTypeSub == kContestedA || dyData->SceneTypeSub == kContestedB) && city->IsAtt == 1;
  cityDefPower->SetActive(contested);
  if (contested && cityDefFill) {
    cityDefFill->SetFillAmount(
        city->ArmyMax > 0 ? std::clamp(static_cast<float>(city->ArmyCurr) / static_cast<float>(city->ArmyMax), 0.f, 1.f)
                          : 0.f);
  }
}

void WorldMapItemUI::OnLateUpdate() { Follow(); }

void WorldMapItemUI::Follow() {
  if (!target) return;
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (!stage || !stage->mapCamera || !canvas || !canvas->UICamera) return;
  const Vec3 screen = stage->mapCamera->WorldToScreenPoint(target->Position());
  // One placing a frame, the clearance included: a node moved and moved back would be drawn anew each frame.
  const Vec3 at = canvas->UICamera->ScreenToWorldPoint(Vec3(Vec2(screen) + clearance_, 0));
  node->SetPosition(Vec3(at.x, at.y, 0));
}

Ref<Node> WorldMapItemUI::Stack() const { return node->Find("stack"); }

Rect WorldMapItemUI::ScreenRect() const {
  const Ref<Node> stack = Stack();
  std::optional<Rect> all;
  // By index, as every frame of a drag asks.
  for (int i = 0; stack && i < stack->ChildCount(); ++i) {
    const Ref<Node> part = stack->Child(i);
    if (!part->ActiveSelf()) continue;
    const Rect at = CanvasSpace::ScreenRect(part);
    if (at.width <= 0 || at.height <= 0) continue;
    all = all ? Rect::FromMinMax(glm::min(all->Min(), at.Min()), glm::max(all->Max(), at.Max())) : at;
  }
  return all.value_or(CanvasSpace::ScreenRect(node));
}

void WorldMapItemUI::SetClearance(Vec2 shift) {
  if (shift == clearance_) return;
  clearance_ = shift;
  Follow();
}

void WorldMapItemUI::SetCovered(bool covered) {
  covered_ = covered;
  if (const Ref<Node> stack = Stack(); stack && stack->ActiveSelf() == covered) stack->SetActive(!covered);
}

// ---- The layer

Ref<WorldMapDynamicUI> WorldMapDynamicUI::Instance() { return Current(); }

void WorldMapDynamicUI::OnCreate() {
  Current() = Ref<WorldMapDynamicUI>(this);
  if (const auto document = GameDocument::Instance(); document && document->GangManager)
    document->GangManager->OnGangChange.Add(this, &WorldMapDynamicUI::OwnDataChanged);
}

void WorldMapDynamicUI::OnDestroy() {
  if (Current().Get() == this) Current() = {};
  if (const auto document = GameDocument::Instance(); document && document->GangManager)
    document->GangManager->OnGangChange.Remove(this, &WorldMapDynamicUI::OwnDataChanged);
}

// A plate shows what it would show made afresh: those that read the lord's own record are drawn again from it.
void WorldMapDynamicUI::OwnDataChanged() {
  const Ptr<PlayerData> player = MapItemData::playerData();
  if (!root || !player) return;
  for (int i = 0; i < root->ChildCount(); ++i) {
    const Ref<WorldMapItemUI> label = root->Child(i)->Get<WorldMapItemUI>();
    if (!label || !label->dyData || !label->node->ActiveSelf() || label->dyData->Id != player->Id) continue;
    label->data = WorldMapItemUI::InitData(*label->dyData, player.Get());
    label->InitUI();
    LabelsChanged();
  }
}

void WorldMapDynamicUI::Init() {
  if (!root) root = Node::Create("Root", node);
}

Ref<WorldMapItemUI> WorldMapDynamicUI::Instantiation(const Ref<WorldMapItem>& item) {
  Init();
  Ref<WorldMapItemUI> label;
  if (!pool_.empty()) {
    label = pool_.back();
    pool_.pop_back();
    label->node->SetActive(true);
  } else if (const Ref<Node> made = AC_UI::GetAssetFromUI<Node>(kLabelTemplate, root)) {
    label = made->Get<WorldMapItemUI>();
  }
  if (!label) return {};
  ++shown_;
  label->ShowItem(item);
  return label;
}

void WorldMapDynamicUI::Recycle(const Ref<WorldMapItemUI>& label) {
  if (!label) return;
  label->target = {};
  label->item = {};
  label->dyData = nullptr;
  label->SetClearance(Vec2(0));
  label->SetCovered(false);
  label->node->SetActive(false);
  pool_.push_back(label);
  if (shown_ > 0) --shown_;
  LabelsChanged();
}

Ref<WorldMapItem> WorldMapDynamicUI::ItemAt(Vec2 screen) const {
  if (!root) return {};
  for (int i = root->ChildCount() - 1; i >= 0; --i) {
    const Ref<Node> child = root->Child(i);
    const Ref<WorldMapItemUI> label = child->Get<WorldMapItemUI>();
    // A label that steps aside for the HUD draws nothing and names nothing.
    if (!label || !label->item || !child->ActiveInHierarchy() || label->IsCovered()) continue;
    if (label->ScreenRect().Contains(screen)) return label->item;
  }
  return {};
}

void WorldMapDynamicUI::OnLateUpdate() { KeepLabelsClearOfHud(); }

void WorldMapDynamicUI::KeepLabelsClearOfHud() {
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  const Ref<Camera> lens = stage ? stage->mapCamera : nullptr;
  if (!lens || !root) return;
  // The HUD's bars and columns, and the map window's own parts, which stand over the labels' layer too.
  SafeArea::Controls(hud_);
  if (const Ref<WorldMapUIWindow> window = WorldMapUIWindow::Instance()) window->PartRects(hud_);
  const Vec4 view(lens->node->Position(), lens->orthographic ? lens->orthographicSize : lens->fieldOfView);
  if (remeasure_ == 0 && view == measuredView_ && hud_ == measuredHud_) return;
  if (remeasure_ > 0) --remeasure_;
  measuredView_ = view;
  // Swapped rather than copied, so that neither list gives back its room.
  std::swap(hud_, measuredHud_);
  placing_.clear();
  placed_.clear();
  // By index: the view moves in every frame of a drag.
  for (int i = 0; i < root->ChildCount(); ++i) {
    const Ref<Node> child = root->Child(i);
    const Ref<WorldMapItemUI> label = child->Get<WorldMapItemUI>();
    if (!label || !label->target || !child->ActiveSelf()) continue;
    label->Follow();
    // Where it would lie with no clearance: the shift is found from there, so a shift kept is found again.
    Rect at = label->ScreenRect();
    at.x -= label->Clearance().x;
    at.y -= label->Clearance().y;
    placing_.push_back({label, at});
  }
  // From the left, then from the bottom: the order does not hang on the order the labels were made in.
  SortBy(placing_, [](const Placing& each) { return std::pair(each.rect.x, each.rect.y); }, placingSort_);
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  // A label that no short slide takes clear of both the HUD and the labels placed before it draws nothing: one label
  // over another reads as neither. It keeps from a button the room that a city's name keeps, a fifth of its height:
  // one that met a button's caption would read as part of it, or as under it.
  for (const Placing& each : placing_) {
    const float room = each.rect.height / 5;
    obstacles_.resize(measuredHud_.size());
    for (size_t i = 0; i < measuredHud_.size(); ++i) {
      const Rect& control = measuredHud_[i];
      obstacles_[i] = {control.x - room, control.y - room, control.width + 2 * room, control.height + 2 * room};
    }
    for (const Rect& placed : placed_) obstacles_.push_back(placed);
    const std::optional<Vec2> shift = SafeArea::ClearShift(each.rect, obstacles_, screen);
    each.label->SetClearance(shift.value_or(Vec2(0)));
    each.label->SetCovered(!shift);
    if (!shift) continue;
    // Neighbours keep a little room between them, so that no two touch.
    const float gap = each.rect.height / 10;
    placed_.push_back({each.rect.x + shift->x - gap, each.rect.y + shift->y - gap, each.rect.width + 2 * gap,
                       each.rect.height + 2 * gap});
  }
}

}  // namespace game
