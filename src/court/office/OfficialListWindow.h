#pragma once

#include <memory>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Sprite;
class Toggle;
}  // namespace engine

namespace game {

class EasyGrid;
class MaterialPool;
class WarCameraManager;

/// A badge of the ranks chart: a toggle with the rank's icon and name; the selected one glows.
class OfficialListItem : public Component {
  REFLECTED;

 public:
  Ref<Image> Icon, Bg, Name;
  Ref<Toggle> toggle;
  Maybe<const GuanZhiDefine> define;
  Callback<void(const GuanZhiDefine&)> OnToggleSelect;

  void Show(const GuanZhiDefine& rank);
  bool IsEqualDefine(const GuanZhiDefine& rank) const;
  void ToggleChange(bool b);
  void SetToggleSelect(bool select);
  /// Places a badge while the chart is laid out: its three pictures, at their own sizes but the icon's, and its place.
  void Set(Ref<Sprite> icon, Ref<Sprite> bg, Ref<Sprite> name, Vec3 localPostion);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<MaterialPool> materialPool;
};

/// A connector of the ranks chart, stretched between two badges of the same parent.
class OfficialListLine : public Component {
  REFLECTED;

 public:
  Ref<Image> line;

  void SetLine(Ref<Node> from, Ref<Node> to);
};

/// Every official rank as a chart of badges, highest first; the selected rank's emblem, name and bonuses beside it.
class OfficialListWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Image> iconImage, nameImage;
  Ref<EasyGrid> buffGrid;
  List<Ref<OfficialListItem>> items;
  /// Centres the chart's view on a badge, as far as the chart reaches.
  Ref<WarCameraManager> ScrollCenter;

  void Show(const GuanZhiDefine& rank);
  void SetOfficialList(const GuanZhiDefine& rank);
  void SetCurrent(const GuanZhiDefine& rank);
  void SetUpBuff(const GuanZhiDefine& rank);
  void SetIconAndName(const GuanZhiDefine& rank);
  void OnClose();
};

}  // namespace game
