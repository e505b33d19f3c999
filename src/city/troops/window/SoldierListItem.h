#pragma once

#include "common/Prelude.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class Soldier;

/// A list row of one soldier stack: icon, quality frame, name and count. A tap opens the soldier's details.
class SoldierListItem : public BaseListViewItem {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Image> icon, iconBg;
    Ref<Text> count, name;
  };
  UI ui;
  Ptr<Soldier> data;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void Init(const Ptr<Soldier>& obj);
  void OnClick_Select();
};

}  // namespace game
