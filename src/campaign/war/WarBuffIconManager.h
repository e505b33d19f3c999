#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LongPressEventTrigger;

/// One buff icon; a long press explains the buff.
class WarBuffIconItem : public Component {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Image> icon;
    Ref<Text> num;
    Ref<LongPressEventTrigger> press;
    Ref<Node> buffObj, debuffObj;
  };

  TransformData data;
  Ptr<GodsWarBuffItem> item;

  /// The first `count` icons under a grid whose first child is the template of one; the rest are hidden.
  static List<Ref<WarBuffIconItem>> Fill(Ref<Node> grid, int count);
  void ShowData(Ptr<GodsWarBuffItem> shown);
  void OnPress();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The buffs of the cell the player tapped last.
class WarBuffIconManager : public Component {
  REFLECTED;

 public:
  Ref<Node> buffGrid;

  void ShowData(const Ptr<GodsWarArea>& area);
  void ShowData(int32_t buffId);
  void ShowBuffs(const List<Ptr<GodsWarBuffItem>>& buffs);
};

/// A buff lying on a cell.
class WarMapBuffItem : public Component {
  REFLECTED;

 public:
  Ref<Image> icon;
  Ptr<GodsWarRefBuff> buffData;
  int32_t posId = 0;

  void ShowData(Ptr<GodsWarRefBuff> buff);
  void SetPosition();
  void SetIcon();
};

/// A buff mark that a view template may carry; the map's buffs are drawn by the buff layer, so it shows nothing.
class WarBuffItem : public Component {
  REFLECTED;

 public:
  void ShowData(const Ptr<GodsWarRefBuff>& /*buff*/) {}
};

/// The buffs lying on the map's cells, drawn from the campaign's last word on them.
class WarMapBuffManager : public Component {
  REFLECTED;

 public:
  List<Ref<WarMapBuffItem>> buffs;

  void UpdateBuff(const Ptr<SC_GodsWarBuffs>& message);
  Ref<WarMapBuffItem> GetBuff(int index);
  void CreateMapBuff();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// Explains one buff: its picture, name and what it does.
class WarPopWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Node> buffLook, itemLook;
    Ref<Image> buffIcon, itemIcon;
    Ref<Text> title, name, desc;
  };

  TransformData data;

  void Show(int32_t id, int32_t num, bool isBuff);
  void InitBuff(int32_t id, int32_t num);
  void InitItem(int32_t id);
  /// Title, icon and name of the row, which it returns; a missing row closes the window.
  Maybe<const GodsWarBuffDefine> ShowRow(int32_t id);
  /// The description: the plain one for 0 or a format without a place for the value, else "+n" or "-n" in it.
  static std::string Describe(int32_t id, int32_t num);
};

}  // namespace game
