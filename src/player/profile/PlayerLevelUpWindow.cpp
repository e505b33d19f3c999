/*
 * Fills the level-up window from the level's row in the player level table. Show does the work: it
 * writes the level, builds one item view per reward, sets the talent points and hero level, and
 * puts up a new figure of the player. DoEnable turns the drill ground's formation ray off and
 * DoDisable turns it on again, so the two must stay paired.
 */
#include "player/profile/PlayerLevelUpWindow.h"

#include "army/DrillGroundManager.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/player/Player.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "ui/helpers/Lookups.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"

namespace game {

COMPONENT(PlayerLevelUpWindow, WindowBase, FIELDS(ItemMod, PlayerSpineRoot, PlayerLevel, PlayerTalentPoint, HeroLevel),
          ACTIONS(OnClose));

void PlayerLevelUpWindow::DoEnable() {
  WindowBase::DoEnable();
  if (const auto drill = GameDocument::Instance()->DrillGroundManager) drill->SetFormationRay(false);
}

void PlayerLevelUpWindow::DoDisable() {
  // The figure was created by Show and is not kept for the next opening.
  if (_playerSpine) _playerSpine->Destroy();
  _playerSpine = {};
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->DrillGroundManager) {
    document->DrillGroundManager->SetFormationRay(true);
  }
  WindowBase::DoDisable();
}

void PlayerLevelUpWindow::Show(int level) {
  PlayerLevel->SetText(ToText(level));
  const Maybe<const PlayerLevelDefine> row = ToPlayerLevelDefine(level);
  // Show can run more than once on the same window, so the copies of the previous level go first,
  // even when the new level has no row.
  for (const Ref<Node>& shown : _itemShows) {
    if (shown) shown->Destroy();
  }
  _itemShows.clear();
  // The template stays hidden and only serves as the source of copies, which is why each copy is
  // switched on by itself.
  ItemMod->node->SetActive(false);
  if (row) {
    const Ptr<List<IntPair>> rewards = ParseExcelStringTool::GetIntVec2(row->Item, ',', ':');
    for (const IntPair& reward : rewards ? *rewards : List<IntPair>{}) {
      const Ref<Node> copy = ItemMod->node->Instantiate(ItemMod->node->Parent());
      copy->SetLocalScale(ItemMod->node->LocalScale());
      copy->SetActive(true);
      ItemShowControler::GetNewItemShowControler(reward.x, true)
          ->SetConfigID(reward.x, reward.y)
          ->ShowItemToView(*copy->Get<ItemShowView>());
      _itemShows.push_back(copy);
    }
    PlayerTalentPoint->SetText(ToText(row->Tianfudian));
    HeroLevel->SetText(ToText(row->Dnegji));
  }
  if (_playerSpine) _playerSpine->Destroy();
  _playerSpine = UIUtils::CreateSelfSpineRole(PlayerSpineRoot);
  if (_playerSpine) {
    _playerSpine->SetLocalScale(Vec3(1));
    _playerSpine->SetLocalPosition({0, 0, 0});
  }
  AudioManagerExtension::PlaySound(AC_Audio::Items::zhugong_shengji);
}

void PlayerLevelUpWindow::OnClose() { FinishWindow(); }

}  // namespace game
