#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

class GameObjectPool;
class Soldier;

/// One line of the attribute panel.
class SoldierAttrItem : public Component {
  REFLECTED;

 public:
  struct AttrUI {
    std::string name;
    std::string val;
  };

  Ref<Text> attrName, val;

  void Show(const AttrUI& attrUI);
};

/// Every base attribute of a kind, then its upkeep, load and power, and its description.
class SoldierAttrPanel : public Component {
  REFLECTED;

 public:
  Ref<Node> item;
  Ref<Node> parent;
  Ref<Text> desc;
  List<Ref<SoldierAttrItem>> listGo;

  void Show(const Ptr<Soldier>& soldier);
  void Hide();

 protected:
  void OnCreate() override;

 private:
  Ref<GameObjectPool> itemPool;
};

}  // namespace game
