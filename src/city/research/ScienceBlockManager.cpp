/*
 * Draws a tree of records on a grid, with a view per occupied cell and right-angled lines from
 * prerequisites to dependants. ScienceBlockManager::SetData hides what was shown, fills the node
 * views, then routes a line for each prerequisite found in the list through path cells, which lay
 * half-lines towards their neighbours. Views, path cells and half-lines are cached and reused, so
 * hiding must also empty the node lists that half-lines gather from the paths sharing them. Clicks
 * travel from a node view to the manager's event, and tinting draws on the manager's one material
 * pool.
 */
#include "city/research/ScienceBlockManager.h"

#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/research/ScienceManager.h"
#include "common/text/Format.h"
#include "common/time/Timer.h"
#include "config/city/Science.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(BlockLineBase, Component, FIELDS(lineImg, arrowImg, Width, Height, ArrowWidth));
COMPONENT(ScienceLine, BlockLineBase);
COMPONENT(ScienceBlock, Component, FIELDS(lineObj, Width, Height, ArrowWidth));
RECORD(BlockItemBase::TransformData,
       FIELDS(iconImg, lockImg, numLbl, nameLbl, itemBtn, itemObj, effectObj, helpBtn, freeSpeedUpBtn));
COMPONENT(BlockItemBase, Component, FIELDS(data, Width, Height));
COMPONENT(ScienceItem, BlockItemBase);
COMPONENT(ScienceBlockManager, Component,
          FIELDS(block, blockParent, itemObj, itemParent, content, Width, Height, ArrowWidth, offsetWidth));

namespace {
constexpr TextId kHelpAsked{10776};
constexpr TextId kHelpRefused{10778};

ScienceManager& Research() { return *GameDocument::Instance()->ScienceManager; }

std::string_view NameOf(ScienceLineForward direction) {
  switch (direction) {
    case ScienceLineForward::Up: return "Up";
    case ScienceLineForward::Down: return "Down";
    case ScienceLineForward::Left: return "Left";
    case ScienceLineForward::Right: return "Right";
  }
  return "Right";
}

void Tint(const Ref<Node>& node, Color color, float saturation, MaterialPool* pool) {
  if (!node) return;
  for (const auto& graphic : node->GetAllInChildren<Graphic>(true)) {
    UISpecialEffectExtension::SetSaturationWhitColor(graphic, color, saturation, pool);
  }
}

int Sign(int value) { return (value > 0) - (value < 0); }
}  // namespace

// Half-lines.

Ref<BlockLineBase> BlockLineBase::CreateLine(Type type, ScienceLineForward direction, Ref<Node> prefab,
                                             Ref<Node> parent) {
  const Ref<Node> node = prefab->Instantiate(parent);
  node->SetAnchoredPosition({0, 0});
  node->SetActive(true);
  node->SetName(NameOf(direction));
  // A prefab without a line component gets a ScienceLine, so the grey rule of research applies by
  // default.
  Ref<BlockLineBase> line = node->Get<BlockLineBase>();
  if (!line) line = node->Add<ScienceLine>();
  line->SetData(type, direction);
  return line;
}

void BlockLineBase::SetRect(float width, float height, float arrowWidth) {
  Width = width;
  Height = height;
  ArrowWidth = arrowWidth;
}

void BlockLineBase::SetData(Type type, ScienceLineForward direction) {
  float angle = 0, length = 0;
  switch (direction) {
    case ScienceLineForward::Up: angle = 90, length = Height / 2; break;
    case ScienceLineForward::Down: angle = 270, length = Height / 2; break;
    case ScienceLineForward::Left: angle = 180, length = Width / 2; break;
    case ScienceLineForward::Right: angle = 0, length = Width / 2; break;
    default: return;
  }
  if (arrowImg) arrowImg->node->SetActive(type == Type::Arraw);
  // The arrow head takes up the end of the half-line, so a Right line with an arrow shrinks from
  // 56 to 44 at the default sizes.
  if (type == Type::Arraw) length -= ArrowWidth;
  lineImg->node->SetLocalEuler({0, 0, angle});
  lineImg->node->SetSize({length, 2});
}

// Adds to the lists rather than replacing them, so the tint is decided over all paths that share
// this half-line. The lists are keyed by Id, so laying the same path again adds no duplicates.
void BlockLineBase::SetData(const Ptr<BlockDataBase>& from, const Ptr<BlockDataBase>& to, MaterialPool* pool) {
  AddToList(from, fromList);
  AddToList(to, toList);
  SetGray(pool);
}

void BlockLineBase::SetData(Type type, ScienceLineForward direction, const Ptr<BlockDataBase>& from,
                            const Ptr<BlockDataBase>& to, MaterialPool* pool) {
  SetData(type, direction);
  SetData(from, to, pool);
}

void BlockLineBase::AddToList(const Ptr<BlockDataBase>& data, std::map<int32_t, Ptr<BlockDataBase>>& list) {
  if (data) list[data->Id] = data;
}

void BlockLineBase::SetGray(MaterialPool* pool) {
  const bool gray = IsGray();
  Tint(node, gray ? ColorUtils::SCIENCE_GRAY : ColorUtils::SCIENCE_WHITE, gray ? 0.0f : 1.0f, pool);
  // Grey lines lie beneath the lit ones.
  if (gray) {
    // Sibling order only counts within one parent, so this sorts the half-lines of a single path
    // cell.
    node->SetAsFirstSibling();
  } else {
    node->SetAsLastSibling();
  }
}

// Without this, a reused half-line would still be tinted by nodes of the tree shown before.
void BlockLineBase::Reset() {
  fromList.clear();
  toList.clear();
}

// Grey wins when either end has no nodes or when no prerequisite has reached level 1. Otherwise
// one dependant that is researched or available is enough to light the line: prerequisites at
// levels 0 and 2 with an available dependant at level 0 give a lit line, and the same with an
// unavailable dependant a grey one.
bool ScienceLine::IsGray() const {
  if (fromList.empty() || toList.empty()) return true;
  auto levelOf = [](const Ptr<BlockDataBase>& record) {
    const auto item = record.As<ScienceBlockData>();
    // A record that is not a technology counts as level 0.
    return item ? item->level() : 0;
  };
  if (std::ranges::all_of(fromList, [&](const auto& entry) { return levelOf(entry.second) < 1; })) return true;
  const bool allUnresearched =
      std::ranges::all_of(toList, [&](const auto& entry) { return levelOf(entry.second) < 1; });
  const bool noneAvailable = std::ranges::none_of(
      toList, [&](const auto& entry) { return Research().GetActivity(entry.second.template As<ScienceBlockData>()); });
  return allUnresearched && noneAvailable;
}

// Path cells.

Ref<ScienceBlock> ScienceBlock::CreateBlock(BlockCell cell, Ref<Node> prefab, Ref<Node> parent, float width,
                                            float height) {
  const Ref<Node> node = prefab->Instantiate(parent);
  node->SetActive(true);
  node->SetName(Format("{0},{1}", cell.x, cell.y));
  Ref<ScienceBlock> block = node->Get<ScienceBlock>();
  if (!block) block = node->Add<ScienceBlock>();
  // The size must be set before the position, which is computed from it. The arrow width of 0 is a
  // placeholder that DrawLine replaces before it lays any half-line.
  block->SetRect(width, height, 0);
  block->SetPos(cell);
  return block;
}

// Columns are compared before rows, so a diagonal neighbour would count as Left or Right. Route
// yields neighbours that differ in one axis only. Equal cells fall back to Right.
ScienceLineForward ScienceBlock::GetForward(BlockCell neighbour, BlockCell own) {
  if (neighbour.x < own.x) return ScienceLineForward::Left;
  if (neighbour.x > own.x) return ScienceLineForward::Right;
  if (neighbour.y > own.y) return ScienceLineForward::Up;
  if (neighbour.y < own.y) return ScienceLineForward::Down;
  return ScienceLineForward::Right;
}

void ScienceBlock::SetRect(float width, float height, float arrowWidth) {
  Width = width;
  Height = height;
  ArrowWidth = arrowWidth;
}

void ScienceBlock::SetPos(BlockCell cell) {
  pos_ = cell;
  // Cell (2, 3) at the default size lands at (224, 246).
  node->SetAnchoredPosition({static_cast<float>(cell.x) * Width, static_cast<float>(cell.y) * Height});
}

// A path crosses the cell as two half-lines, one towards the previous cell and one towards the
// next. For cell (2, 3) with previous (1, 3) and next (2, 4) these are Left and Up. Only the
// outgoing half of the path's last cell carries the arrow.
void ScienceBlock::SetData(const Ptr<BlockDataBase>& from, const Ptr<BlockDataBase>& to, BlockCell previous,
                           BlockCell next, bool isLast, MaterialPool* pool) {
  node->SetActive(true);
  Lay(from, to, GetForward(previous, pos_), BlockLineBase::Type::Normal, pool);
  Lay(from, to, GetForward(next, pos_), isLast ? BlockLineBase::Type::Arraw : BlockLineBase::Type::Normal, pool);
}

void ScienceBlock::Lay(const Ptr<BlockDataBase>& from, const Ptr<BlockDataBase>& to, ScienceLineForward direction,
                       BlockLineBase::Type type, MaterialPool* pool) {
  // A half-line already on this side is shown again and takes the new path in addition to those it
  // holds.
  if (const auto found = lines.find(direction); found != lines.end() && found->second) {
    found->second->node->SetActive(true);
    found->second->SetData(type, direction, from, to, pool);
    return;
  }
  const auto line = BlockLineBase::CreateLine(type, direction, lineObj, node);
  lines[direction] = line;
  // CreateLine sized the half-line with the component's own measures, so the cell's measures are
  // set here and the next call computes the length again.
  line->SetRect(Width, Height, ArrowWidth);
  line->SetData(type, direction, from, to, pool);
}

// Half-lines are switched off one by one, not just with their cell, so that a later path shows
// only the sides it lays itself.
void ScienceBlock::Hide() {
  for (const auto& [direction, line] : lines) {
    if (!line) continue;
    line->node->SetActive(false);
    line->Reset();
  }
  node->SetActive(false);
}

// Node views.

void BlockItemBase::SetRect(float width, float height) {
  Width = width;
  Height = height;
}

// Needs SetRect first, as the position is the grid cell times the size. The event and the pool are
// borrowed from the caller and must outlive their use here.
void BlockItemBase::SetData(const Ptr<BlockDataBase>& record, Event<int32_t>* onClick, MaterialPool* materialPool) {
  blockData = record;
  OnClick = onClick;
  pool = materialPool;
  node->SetName(std::to_string(record->Id));
  node->SetAnchoredPosition({record->pos.x * Width, record->pos.y * Height});
  // Availability comes first because UpdateData reads `isActivity` for the lock and the tint.
  SetIsActivity();
  UpdateData();
}

void BlockItemBase::SetItemColor(ColorType type) {
  const Color color = type == ColorType::Light  ? ColorUtils::SCIENCE_GRAY_LIGHTER
                      : type == ColorType::Gray ? ColorUtils::SCIENCE_GRAY
                                                : ColorUtils::SCIENCE_WHITE;
  Tint(data.itemObj, color, 1, pool);
}

void BlockItemBase::ItemBtn() {
  if (OnClick && blockData) OnClick->Raise(blockData->Id);
}

void BlockItemBase::OnEnable() {
  if (data.itemBtn) data.itemBtn->onClick.Add(this, &BlockItemBase::ItemBtn);
  if (data.helpBtn) data.helpBtn->onClick.Add(this, [this] { HelpBtn(); });
  if (data.freeSpeedUpBtn) data.freeSpeedUpBtn->onClick.Add(this, &BlockItemBase::FreeSpeedUpBtn);
}

void BlockItemBase::OnDisable() {
  for (const auto& button : {data.itemBtn, data.helpBtn, data.freeSpeedUpBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
  // A view that is merely enabled again raises no clicks until SetData hands it the event once
  // more.
  OnClick = nullptr;
  DoDisable();
}

void ScienceItem::SetIsActivity() { isActivity = Research().GetActivity(blockData.As<ScienceBlockData>()); }

// Refreshes everything the node shows from its record. A record that is not a technology leaves
// the view as it was.
void ScienceItem::UpdateData() {
  scienceData = blockData.As<ScienceBlockData>();
  if (!scienceData) return;
  const int level = scienceData->level();
  if (data.lockImg) data.lockImg->node->SetActive(!isActivity && level == 0);
  if (data.effectObj) data.effectObj->SetActive(scienceData->underWay());
  // An available node has the normal tint, an unavailable one is grey at level 0 and lighter grey
  // once it has a level.
  SetItemColor(isActivity ? ColorType::Normal : level == 0 ? ColorType::Gray : ColorType::Light);
  const auto& row = *scienceData->scienceDefine;
  data.iconImg->SetSprite(UIUtils::GetIconByString(row.Icon));
  data.nameLbl->SetText(ToLanguage(row.DesId));
  data.numLbl->SetText(Format("{0}/{1}", level, row.MaxLevel));
  if (data.helpBtn) {
    const auto player = GameDocument::Instance()->PlayerManager->mPlayerData;
    // Help can be asked for only by a guild member, once per research as `helped` records it, and
    // while the research is under way.
    data.helpBtn->node->SetActive(player && player->GangId >= 1 && !scienceData->helped && scienceData->underWay());
  }
  // Must follow the help button's own update, since showing the free button hides the help button.
  ShowOrHideFreeBtn(scienceData);
  // The old timer is killed before a new one starts, so repeated refreshes do not pile up timers.
  // The timer checks the free button again as time runs down, because the button may become due
  // without any new data.
  TryKill(timer);
  timer = Timer::Repeat(scienceData->needTime(), 1,
                        Timer::Handler(this, [this](Timer&) { ShowOrHideFreeBtn(scienceData); }));
}

void ScienceItem::DoDisable() { TryKill(timer); }

Task<> ScienceItem::HelpBtn() {
  if (!scienceData) co_return;
  if (co_await Research().ScienceGangHelp(scienceData->Id)) {
    UIUtils::SimpleTips(ToLanguage(kHelpAsked));
    // Hidden at once, without waiting for a refresh of the record; after a refusal the button
    // stays for another try.
    if (data.helpBtn) data.helpBtn->node->SetActive(false);
  } else {
    UIUtils::SimpleTips(ToLanguage(kHelpRefused));
  }
}

void ScienceItem::FreeSpeedUpBtn() {
  if (scienceData) Research().ScienceSpeedUp(scienceData->Id, 0, 0, scienceData->level());
}

void ScienceItem::ShowOrHideFreeBtn(const Ptr<ScienceBlockData>& item) {
  if (!item || !item->underWay()) return ShowFreeSpeedUpBtn(false);
  const float free = GameDocument::Instance()->BuffManager->GetValueByType(AdditiveTypeDefine::KejiFreeTime);
  const float left = item->needTime();
  // With 300 free seconds, 301 left hides the button and 240 left shows it. The second test
  // matters at exactly 0 seconds left, when the research still counts as under way.
  ShowFreeSpeedUpBtn(free >= left && left > 0);
}

void ScienceItem::ShowFreeSpeedUpBtn(bool show) {
  if (data.freeSpeedUpBtn) data.freeSpeedUpBtn->node->SetActive(show);
  // The free finish takes the place of the help button. Hiding the free button does not bring help
  // back; UpdateData decides that.
  if (show && data.helpBtn) data.helpBtn->node->SetActive(false);
  isFreeBtnShow = show;
}

// The tree.

BlockCell ScienceBlockManager::CellOf(const BlockDataBase& record) {
  return {static_cast<int>(record.pos.x), static_cast<int>(record.pos.y)};
}

// Walks column by column from one end to the other and does the whole vertical run in the middle
// column. From (0, 0) to (3, 2) the turn is column 1, giving (0, 0), (1, 0), (1, 1), (1, 2), (2,
// 2), (3, 2). With both ends in one column the turn is that column, so the walk is the vertical
// run alone.
List<BlockCell> ScienceBlockManager::Route(BlockCell from, BlockCell to) {
  const int stepX = Sign(to.x - from.x), stepY = Sign(to.y - from.y);
  const int turn = (from.x + to.x) / 2;
  List<BlockCell> points;
  for (int column = from.x;; column += stepX) {
    if (column == turn) {
      for (int row = from.y;; row += stepY) {
        points.push_back({column, row});
        if (row == to.y) break;
      }
    } else {
      // Columns before the turn keep the start's row and those after it the target's; the
      // comparison flips when the line runs leftwards.
      const bool passed = stepX > 0 ? column > turn : column < turn;
      points.push_back({column, passed ? to.y : from.y});
    }
    if (column == to.x) break;
  }
  return points;
}

void ScienceBlockManager::SetData(const List<Ptr<BlockDataBase>>& records) {
  lists = records;
  // Has to come before the fill: it hides views whose cells the new records do not use and empties
  // the half-lines' node lists, which would otherwise mix old and new paths.
  HideAll();
  for (const auto& record : records) {
    const BlockCell cell = CellOf(*record);
    Ref<BlockItemBase> view;
    // Views are kept by cell, not by record, so the view at a cell may serve a different record on
    // the next call. Two records on one cell would share a view, and the later one would fill it.
    if (const auto found = items.find(cell); found != items.end() && found->second) {
      view = found->second;
    } else {
      const Ref<Node> made = itemObj->Instantiate(itemParent);
      view = made->Get<BlockItemBase>();
      items[cell] = view;
    }
    view->node->SetActive(true);
    view->SetRect(Width, Height);
    view->SetData(record, &OnClick, &materialPool);
  }
  float widest = 0;
  for (const auto& record : records) {
    widest = std::max(widest, record->pos.x);
    for (const int32_t id : record->condition.lists) {
      const auto from = records.Find([&](const Ptr<BlockDataBase>& r) { return r->Id == id; });
      // A prerequisite that is not among the given records draws no line.
      if (from) DrawLine(from, record);
    }
  }
  // Wide enough for the rightmost column: column 6 at width 112 with an offset of 50 gives 722.
  if (content) content->SetWidth(static_cast<float>(static_cast<int>(widest)) * Width + offsetWidth);
}

void ScienceBlockManager::DrawLine(const Ptr<BlockDataBase>& from, const Ptr<BlockDataBase>& to) {
  const auto points = Route(CellOf(*from), CellOf(*to));
  // The first and last points are the nodes' own cells and get no path cell. Directly adjacent
  // nodes yield two points and so no line at all, while a route of four points lays cells 1 and 2,
  // with the arrow in cell 2.
  for (int i = 1; i + 1 < points.Count(); ++i) {
    Ref<ScienceBlock> cell;
    if (const auto found = blocks.find(points[i]); found != blocks.end() && found->second) {
      cell = found->second;
    } else {
      cell = ScienceBlock::CreateBlock(points[i], block, blockParent, Width, Height);
      blocks[points[i]] = cell;
    }
    // Applied to reused cells as well, so a changed grid size takes effect; position and
    // half-lines are both computed from it.
    cell->SetRect(Width, Height, ArrowWidth);
    cell->SetPos(points[i]);
    cell->SetData(from, to, points[i - 1], points[i + 1], i == points.Count() - 2, &materialPool);
  }
}

// Looks up by the record's cell, not its Id. Hidden views stay in the map, so the node returned
// may be inactive.
Ref<Node> ScienceBlockManager::GetObjByData(const Ptr<BlockDataBase>& record) const {
  if (!record) return {};
  const auto found = items.find(CellOf(*record));
  return found != items.end() && found->second ? found->second->node : Ref<Node>();
}

// Nothing is destroyed here; the maps keep their entries for the next SetData.
void ScienceBlockManager::HideAll() {
  for (const auto& [cell, view] : items) {
    if (view) view->node->SetActive(false);
  }
  for (const auto& [cell, path] : blocks) {
    if (path) path->Hide();
  }
}

// After being disabled the tree stays empty until SetData is called again.
void ScienceBlockManager::OnDisable() { HideAll(); }

// The pool is cleared only at the end, since cached views keep a pointer to it across hiding and
// refilling.
void ScienceBlockManager::OnDestroy() { materialPool.Clear(); }

}  // namespace game
