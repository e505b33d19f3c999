#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}

namespace game {

class ItemShowView;

/// The new level with its rewards, talent points and hero level cap, over the player's figure.
class PlayerLevelUpWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemMod;
  Ref<Node> PlayerSpineRoot;
  Ref<Text> PlayerLevel, PlayerTalentPoint, HeroLevel;

  void Show(int level);
  void OnClose();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  List<Ref<Node>> _itemShows;
  Ref<Node> _playerSpine;
};

}  // namespace game
