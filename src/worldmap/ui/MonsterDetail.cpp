/*
 * Fills the window of one monster from its table row and turns its buttons into a march, a
 * callback or a search. Init picks the reward title and drop group, fills in strength and
 * pictures, and shows either the attack button or the next level the player has to reach.
 * RewardsOf gathers and sorts the rewards that SetDropItem lays out. The row stays in define, so
 * SearchMonster and IsMonster have nothing to work with until Init has found one.
 */
#include "worldmap/ui/MonsterDetail.h"

#include "army/window/DrillGroundWindow.h"

#include "assets/AC_UI.h"
#include "assets/AC_WorldMap.h"
#include "assets/AudioManagerExtension.h"
#include "common/containers/Sort.h"
#include "common/text/Format.h"
#include "config/app/Notices.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ModelStage.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/views/WorldMapItem.h"

namespace game {

// The scroll view is the one optional field, so SetDropItem tests it before use while the others
// are used directly.
RECORD(MonsterDetail::UI,
       FIELDS(typeName, level, power, itemTitle, enemyDesc, monsterLv, itemGrid, icon, powerObj, followObj, btnSelect,
              render),
       OPTIONAL(scroll));
COMPONENT(MonsterDetail, WindowBase, FIELDS(ui), ACTIONS(OnClcik_Attack, GotoTarget, SearchMonster, OnClick_Close));

namespace {

constexpr TextId kFirstRewardTitle{10536}, kNormalRewardTitle{10537}, kGangBossRewardTitle{10538},
    kEnemyRewardTitle{10539}, kNothingFound{10406};
// The first two are compared with a row's Type, the third with its TypeBig, so the numbers are not
// interchangeable.
constexpr int kDefenders = 12050, kInvaders = 12051, kGuildBoss = 5;
constexpr int kInvaderTip = 22003;
// A guild boss also pays these two, without a count.
constexpr int kGuildBossExtras[] = {24, 12};

// Null while there is no document; callers test the result or hand it to NextLevel, which accepts
// null.
Ref<PlayerManager> Players() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->PlayerManager : nullptr;
}

// The level after the highest beaten; a kind never fought reads as the highest level there is, which stays so.
int NextLevel(const PlayerManager* players, int type) {
  // Without player data nothing counts as beaten, and the answer is 1.
  const int beaten = players ? players->GetMonsterKillLevel(type) : 0;
  // Adding one to the largest int would overflow, so that value is passed through; a highest
  // beaten level of 7 gives 8.
  return beaten == std::numeric_limits<int>::max() ? beaten : beaten + 1;
}

constexpr std::string_view kModelStage = "MapModelStage";

// An item without a table row counts as grade 0 and so sorts behind every item of a positive
// grade.
int GradeOf(int item) {
  const Maybe<const ItemDefine> row = ToItemDefine(item);
  return row ? row->Grade : 0;
}

}  // namespace

void MonsterDetail::OnAwake() {
  WindowBase::OnAwake();
  // The stage is a node of its own, kept in stage_ so that OnDestroy can destroy it with the
  // window.
  stage_ = OpenModelStage(kModelStage, ui.render);
  // Init reads these shared strings, so they have to be set before it runs; otherwise the reward
  // title would be blank or left from an earlier window.
  FirstRewardTitle = ToLanguage(kFirstRewardTitle);
  NormalRewardTitle = ToLanguage(kNormalRewardTitle);
  GangBossRewardTitle = ToLanguage(kGangBossRewardTitle);
  EnemyRewardTitle = ToLanguage(kEnemyRewardTitle);
}

void MonsterDetail::OnDestroy() {
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

// An unknown id stores the callback, leaves define empty and changes nothing on screen. A power of
// 0 means the caller has no figure of its own.
void MonsterDetail::Init(int monsterId, Callback<void(GotoType)> call, int64_t power) {
  callback = std::move(call);
  define = ToMonsterDefine(monsterId);
  if (!define) return;
  const MonsterModelDefine& monster = *define;
  const Ref<PlayerManager> players = Players();
  const bool first = players && players->IsFirstAward(monster.Id, true);
  // The order of the branches matters. First-defeat rewards are tested first but leave out guild
  // bosses, defenders and invaders, and the boss test comes before the invader test. Type 12050
  // with TypeBig 1 therefore ends in the last branch even when its first award is still open,
  // while Type 12051 with TypeBig 5 is shown as a guild boss.
  if (monster.Type != kDefenders && monster.Type != kInvaders && first && monster.TypeBig != kGuildBoss) {
    ui.itemTitle->SetText(FirstRewardTitle);
    SetDropItem(monster.FirstAward, monster.TypeBig, true);
  } else if (monster.TypeBig == kGuildBoss) {
    ui.itemTitle->SetText(GangBossRewardTitle);
    SetDropItem(monster.Awards, monster.TypeBig, true);
  } else if (monster.Type == kInvaders) {
    ui.itemTitle->SetText(EnemyRewardTitle);
    SetDropItem(monster.Awards, monster.TypeBig, true);
  } else {
    ui.itemTitle->SetText(NormalRewardTitle);
    // Normal rewards are listed without amounts, unlike those of the other three branches.
    SetDropItem(monster.Awards, monster.TypeBig, false);
  }
  ui.typeName->SetText(ToLanguage(monster.NameId));
  ui.level->SetText(Format("{0}", monster.Level));
  // Invaders show a description in place of the strength and follow parts. Both sides are set each
  // time, so a second Init with another kind switches them back.
  const bool invaders = monster.Type == kInvaders;
  ui.powerObj->SetActive(!invaders);
  ui.followObj->SetActive(!invaders);
  ui.enemyDesc->node->SetActive(invaders);
  const Maybe<const TipMsgDefine> tip = ToTipDefine(kInvaderTip);
  ui.enemyDesc->SetText(tip ? ToLanguage(tip->ContentId) : std::string());
  // A given strength wins; only 0 falls back to the one computed from the monster's own team.
  ui.power->SetText(
      Format("{0}", power != 0 ? power : static_cast<int64_t>(UIUtils::GetMonsterTeamPower(monster.Id, true))));
  // Picture and model are decided separately: an empty name hides its node and no asset is
  // requested for it.
  ui.icon->node->SetActive(!monster.HalfBodyImg.empty());
  if (!monster.HalfBodyImg.empty()) ui.icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(monster.HalfBodyImg));
  ui.render->node->SetActive(!monster.ModelName.empty());
  if (!monster.ModelName.empty()) ui.render->SetModelAsync(monster.ModelName, 1, false, false);
  // Missing player data counts as not allowed to attack, and the text below then names level 1.
  const bool mayAttack = players && players->CanAttackMonster(monster.Type, monster.Level);
  ui.btnSelect->Show(mayAttack ? kAttackSet : kLockedSet);
  if (mayAttack) {
    ui.monsterLv->SetText("");
  } else {
    // The text names the next level of this kind, not the level on show: with 4 as the highest
    // beaten it says 5, even in the window of a level 9 monster.
    const int next = NextLevel(players.Get(), monster.Type);
    ui.monsterLv->SetText(Format(ToLanguage(monsterKillCondition), next, GetTypeNameByType(monster.Type)));
  }
}

// Each pair is an item id and its amount. Without a document or drop manager the list starts
// empty, yet a guild boss still gets its two extras.
List<IntPair> MonsterDetail::RewardsOf(int dropId, int bigType) {
  List<IntPair> items;
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->DropManager) {
    items = document->DropManager->GetAllItems(dropId);
  }
  if (bigType == kGuildBoss) {
    for (const int extra : kGuildBossExtras) items.push_back({extra, 0});
  }
  // A stable sort keeps the drop group's own order within a grade: grades 2, 4, 2 become 4, 2, 2
  // with the two 2s as they were.
  StableSort(items, [](const IntPair& a, const IntPair& b) { return GradeOf(a.x) > GradeOf(b.x); });
  return items;
}

void MonsterDetail::SetDropItem(int dropId, int bigType, bool showNum) {
  const List<IntPair> items = RewardsOf(dropId, bigType);
  // The loop below reads items by the position of the grid's entries, so the grid has to be sized
  // to the list first.
  ui.itemGrid->SetCount(static_cast<int>(items.Count()));
  if (ui.scroll) {
    // Back to the start, so a list scrolled earlier does not open halfway. Six rewards stay still;
    // a seventh turns scrolling on.
    ui.scroll->SetHorizontalPosition(0);
    ui.scroll->horizontal = items.Count() > kVisibleRewards;
  }
  for (int i = 0; i < ui.itemGrid->ItemUsed.Count(); ++i) {
    const Ref<Node> copy = ui.itemGrid->ItemUsed[i];
    const Ref<ItemShowView> view = copy->Get<ItemShowView>();
    if (!view) {
      copy->SetActive(false);
      continue;
    }
    const IntPair pair = items[i];
    view->SetConfigId(pair.x, showNum ? pair.y : 0, true);
  }
}

void MonsterDetail::OnClcik_Attack() {
  FinishWindow();
  if (callback) callback(GotoType::GotoAtt);
}

void MonsterDetail::GotoTarget() {
  // Once the army is on its way the monster's window has done its work: left open, it would offer to march again.
  const auto march = [this](int team) {
    // The selected map item is read when a team is picked, not when the picker opens. If the
    // selection is gone by then, nothing is sent and the window stays open.
    const Ref<WorldMapItem> item = WorldMapControl::Instance().OldSelectItem();
    if (!item || !item->data) return;
    WorldMapControl::Instance().SendGotoBattle(item->data, team, GotoType::GotoAtt);
    AudioManagerExtension::PlaySound(AC_Audio::Items::xingjun_kaishi);
    FinishWindow();
  };
  DrillGroundWindow::OpenPicker({this, march}, "出 征", true, true);
}

// Looks for the shown kind at one level above the highest beaten, whatever level the window shows.
// The answer counts only when both coordinates are above 0. After the wait no member of the window
// is read, so the outcome does not hang on it still being open.
Task<> MonsterDetail::SearchMonster() {
  if (!define) co_return;
  const Ref<PlayerManager> players = Players();
  const int next = NextLevel(players.Get(), define->Type);
  const Ptr<SC_Search> found = co_await WorldMapControl::Instance().SearchTarget(define->Type, next, 0, 1);
  if (found && found->X > 0 && found->Y > 0) {
    WorldMapControl::Instance().EnterWorldMap(found->X, found->Y, true);
    co_return;
  }
  UIUtils::SimpleTips(ToLanguage(kNothingFound));
}

void MonsterDetail::OnClick_Close() { FinishWindow(); }

bool MonsterDetail::IsMonster(std::string_view names, int level) const {
  if (!define || level != define->Level) return false;
  // Blank names accept any kind, but only after the level has matched.
  if (names.find_first_not_of(" \t") == std::string_view::npos) return true;
  size_t start = 0;
  while (start <= names.size()) {
    // The last piece has no colon, so the search result is cut to the length and start moves past
    // it, which ends the loop. For "12001:12002", 11 characters long, the pieces begin at 0 and 6,
    // and start then becomes 12.
    const size_t colon = std::min(names.find(':', start), names.size());
    const std::string piece(names.substr(start, colon - start));
    try {
      size_t used = 0;
      // The whole piece has to be the number: "12001x" converts to 12001 but uses only 5 of 6
      // characters and is refused. Both failures of stoi, no number and one out of range, land in
      // the catch below.
      if (!piece.empty() && std::stoi(piece, &used) == define->Type && used == piece.size()) return true;
    } catch (const std::exception&) {
      // Not a number: no kind.
    }
    start = colon + 1;
  }
  return false;
}

// Kinds outside these four, defenders and invaders included, give an empty string.
std::string MonsterDetail::GetTypeNameByType(int type) {
  switch (type) {
    case 12001: return ToLanguage(4879);
    case 12002: return ToLanguage(4880);
    case 12003: return ToLanguage(4881);
    case 12004: return ToLanguage(4016);
    default: return {};
  }
}

}  // namespace game
