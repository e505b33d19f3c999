/*
 * Draws an army as markers on a board of square cells. Showing an army first builds the cells,
 * once per board, then returns all markers to their pool and takes one out for each group whose
 * position code fits the board. Cells and markers get their places from the same cell-centre
 * calculation, measured from the marks around the board, so both agree in either facing. A marker
 * keeps what it was last shown, and a click hands that to the hero detail window.
 */
#include "pve/stages/ArmyFormationUI.h"

#include "assets/AC_Font.h"
#include "assets/AC_UI.h"
#include "city/troops/Soldier.h"
#include "common/text/Format.h"
#include "common/text/Utf8.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/army/Armies.h"
#include "pve/stages/ChallengeHeroDetail.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageHandler.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ArmyFormationUIOneHero, Component,
          FIELDS(HeroIcon, HeroIconBg, SoldierType, HeroType, HeroShortName, soldierNum, backGroundImageBlue,
                 backGroundImageRed),
          ACTIONS(OnClicked));
COMPONENT(ArmyFormationUI, Component, FIELDS(cellBGMod, HeroMod, BgImg, LeftMark, RightMark, TopMark, BottomMark),
          OPTIONAL(IsEnemy, IsFaceToRight, DebugPos, Test));

namespace {

// A position code is column times this plus row: 2002 is column 2, row 2, and 3006 is column 3,
// row 6.
constexpr int kPosColumnFactor = 1000;
constexpr int kDebugFontSize = 12;
constexpr Color kDebugColor{1, 0, 0, 1};
// The sample army of a board in test mode: one position per group.
constexpr int32_t kTestPositions[] = {0, 2002, 3006, 4008, 4006};
constexpr int kTestSoldiersPerGroup = 100;

}  // namespace

std::optional<FormationCell> FormationCell::FromPos(int32_t pos) {
  // Negative codes must go first: -1 would split into row -1 and column 0, which the upper bounds
  // below let through.
  if (pos < 0) return std::nullopt;
  const FormationCell cell{.row = pos % kPosColumnFactor, .column = pos / kPosColumnFactor};
  // A block covers its cell and the ones below and beside it, all of which must lie on the board.
  if (cell.row > ArmyFormationUI::kRows - 2 || cell.column > ArmyFormationUI::kColumns - 2) return std::nullopt;
  // The last block that fits is 4008, at row 8 and column 4; 9 (row 9) and 5000 (column 5) are
  // refused.
  return cell;
}

// ---- A marker

void ArmyFormationUIOneHero::Show(Ptr<GroupInfo> group, Ref<ArmyFormationUI> ui, const ArmyHeroStruct* heroStruct) {
  _gropInfo = std::move(group);
  _ui = std::move(ui);
  // Copied, because the pointer leads into the caller's army and a click may come long after this
  // call. A null pointer clears the hero a reused marker held before.
  _armyHeroStruct = heroStruct ? std::optional(*heroStruct) : std::nullopt;
  const bool enemy = _ui && _ui->IsEnemy;
  backGroundImageBlue->SetActive(!enemy);
  backGroundImageRed->SetActive(enemy);
  if (!_gropInfo) return;

  // Markers are reused, so the kind image of the previous group has to be switched off before this
  // hero's is switched on.
  for (const auto& kind : HeroType) {
    if (kind) kind->node->SetActive(false);
  }
  if (const auto hero = ToHeroDefine(_gropInfo->HeroId)) {
    HeroIcon->SetSprite(UIUtils::GetHeroHeadIcon(hero->Id));
    HeroIconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(hero->Grade, UIUtils::ItemIconType::Hero));
    const std::string name = ToLanguage(hero->NameId);
    // Counted in characters, not bytes, so a name in a multi-byte script isn't cut in the middle
    // of its first letter.
    HeroShortName->SetText(Utf8::Length(name) > 0 ? Utf8::Substring(name, 0, 1) : std::string());
    // A kind the marker has no image for shows none.
    if (hero->Kind >= 0 && hero->Kind < HeroType.Count() && HeroType[hero->Kind]) {
      HeroType[hero->Kind]->node->SetActive(true);
    }
  }
  if (const auto soldier = ToSoldierDefine(_gropInfo->SoldId)) {
    SoldierType->SetSprite(Soldier::GetSoldierSpriteByType(soldier->Type));
  }
  soldierNum->SetText(std::to_string(_gropInfo->SoldNum));
}

void ArmyFormationUIOneHero::OnClicked() {
  if (!_gropInfo) return;
  const auto detail = UIManager::Instance().OpenWindowReturnWin<ChallengeHeroDetail>(kPopUp);
  if (!detail) return;
  detail->Show(_gropInfo->HeroId, _armyHeroStruct, _gropInfo->SoldId, _gropInfo->SoldNum, false);
}

// ---- The board

ArmyFormationUI::ArmyFormationUI() = default;
// The header only declares GoPool, and unique_ptr needs the whole type to delete it, so
// constructor and destructor are defined here.
ArmyFormationUI::~ArmyFormationUI() = default;

void ArmyFormationUI::OnFirstFrame() {
  if (!Test) return;
  const auto army = New<ArmyInfoOne>();
  const auto& heroes = TableLoader::Config().Hero();
  const auto& soldiers = TableLoader::Config().Soldier();
  // Group i takes the hero and the soldier of the tables' rows i + 1.
  for (int i = 0; i < std::ssize(kTestPositions); ++i) {
    // Row 0 of both tables is passed over, so the five positions need six rows in each; shorter
    // tables give a smaller army.
    if (i + 1 >= heroes.Count() || i + 1 >= soldiers.Count()) break;
    army->ArmyInfo.push_back(New<GroupInfo>(GroupInfo{.Pos = kTestPositions[i],
                                                      .HeroId = heroes[i + 1]->Id,
                                                      .SoldId = soldiers[i + 1]->Id,
                                                      .SoldNum = kTestSoldiersPerGroup * (i + 1)}));
  }
  Show(army, nullptr);
}

float ArmyFormationUI::GetWidth() const { return TopMark->LocalPosition().y - BottomMark->LocalPosition().y; }

Ref<engine::Font> ArmyFormationUI::GetFont() {
  const Ref<FontConfig> fonts = AC_Font::GetAsset<FontConfig>(AC_Font::Items::FontConfig, {}, true);
  return fonts ? Ref<engine::Font>(fonts->FontEng) : Ref<engine::Font>();
}

// With a height of 500 the cell side is 50. Facing right, with the left mark at x -150 and the top
// mark at y 250, cell (2, 3) is at (25, 125). Facing left, columns run leftwards from the right
// mark and rows run upwards from the bottom mark. The side comes from the height alone, so the
// side marks only fix where column 0 starts.
Vec2 ArmyFormationUI::CellCenter(int row, int column) const {
  const float s = GetWidth() / kRows;
  if (IsFaceToRight) {
    return {LeftMark->LocalPosition().x + s * column + s / 2, TopMark->LocalPosition().y - s * row - s / 2};
  }
  return {RightMark->LocalPosition().x - s * column - s / 2, BottomMark->LocalPosition().y + s * row + s / 2};
}

Ref<engine::Image> ArmyFormationUI::Cell(int row, int column) const { return _cells.at(row).at(column); }

void ArmyFormationUI::ForEachCell(const std::function<void(int row, int column)>& action) {
  for (int row = 0; row < kRows; ++row) {
    // Rows are added just before the action first reaches them, so Init can assign into _cells
    // while it walks the board. Later walks find the rows there and keep them.
    if (_cells.Count() <= row) _cells.push_back(List<Ref<engine::Image>>(kColumns));
    for (int column = 0; column < kColumns; ++column) action(row, column);
  }
}

void ArmyFormationUI::Init() {
  // The side, facing, debug flag and marks have to be set before the first call, since the cells
  // aren't drawn again after it.
  if (_inited) return;
  if (!_cellPool) _cellPool = std::make_unique<GoPool<engine::Image>>(cellBGMod);
  BgImg->SetSprite(AC_UI::GetAsset<Sprite>(IsEnemy ? AC_UI::Items::GGZJ_DiHeadBG02 : AC_UI::Items::GGZJ_WoHeadBG02));
  _cellPool->RecycleAll();
  _cells.clear();
  const float s = GetWidth() / kRows;
  const auto cellSprite = AC_UI::GetAsset<Sprite>(IsEnemy ? AC_UI::Items::GGZJ_DiHeadBG : AC_UI::Items::GGZJ_WoHeadBG);
  ForEachCell([&](int row, int column) {
    const Ref<engine::Image> cell = _cellPool->Get(true);
    cell->node->SetName(Format("cell{0}_{1}", row, column));
    cell->SetSprite(cellSprite);
    cell->node->SetSizeDelta({s, s});
    cell->node->SetLocalPosition(Vec3(CellCenter(row, column), 0));
    _cells[row][column] = cell;
    if (!DebugPos) return;
    const Ref<Node> label = Node::Create("pos", cell->node);
    label->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    label->SetLocalPosition({});
    label->SetLocalScale(1);
    label->SetSizeDelta({s, s});
    const Ref<engine::Text> text = label->Add<engine::Text>();
    if (const auto font = GetFont()) text->SetFont(font);
    text->SetFontSize(kDebugFontSize);
    text->SetColor(kDebugColor);
    text->SetAlignment(engine::TextAlign::Center);
    text->SetText(Format("{0},{1}", row, column));
  });
  // Markers stand over the cells.
  if (HeroMod) HeroMod->node->SetAsLastSibling();
  _inited = true;
}

void ArmyFormationUI::Show(Ptr<ArmyInfoOne> army, Maybe<const ArmyStruct> armyStruct) {
  Init();
  if (!_heroPool) _heroPool = std::make_unique<GoPool<ArmyFormationUIOneHero>>(HeroMod);
  // Everything is put away before the null check, so showing a null army leaves a board without
  // markers.
  _heroPool->RecycleAll();
  _shown.clear();
  if (!army) return;
  for (int i = 0; i < std::ssize(army->ArmyInfo); ++i) {
    const Ptr<GroupInfo>& group = army->ArmyInfo[i];
    if (!group) continue;
    // A group whose code lies off the board has nowhere to stand.
    const auto at = FormationCell::FromPos(group->Pos);
    if (!at) {
      Log::Warning("group {0} stands off the board at {1}", i, group->Pos);
      continue;
    }
    // Indexed by the group's place in the army, not by markers shown, so a skipped group doesn't
    // shift the heroes of those after it. Groups beyond the end of the hero list get none.
    const ArmyHeroStruct* hero = armyStruct && i < armyStruct->Heros.Count() ? &armyStruct->Heros[i] : nullptr;
    const Ref<ArmyFormationUIOneHero> marker = _heroPool->Get(true);
    marker->node->SetName(Format("hero{0}", i + 1));
    marker->Show(group, Ref<ArmyFormationUI>(this), hero);
    // The mean of two diagonal cells is the corner shared by all four cells of the block. In the
    // example of CellCenter, block (0, 0) averages (-125, 175) and (-75, 225) to (-100, 200).
    const Vec2 center = (CellCenter(at->row + 1, at->column) + CellCenter(at->row, at->column + 1)) * 0.5f;
    marker->node->SetLocalPosition(Vec3(center, 0));
    _shown.push_back(marker);
    // Holds each marker ever handed out once, so that those not in use now can be found and
    // renamed below.
    if (!_made.Contains(marker)) _made.push_back(marker);
  }
  // The markers put away keep names of their own, so that each name stays unique on the board.
  int spare = 0;
  for (const auto& marker : _made) {
    if (!_shown.Contains(marker)) marker->node->SetName(Format("spare{0}", ++spare));
  }
}

}  // namespace game
