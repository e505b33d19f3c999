#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class OverViewScience;
class ScienceBlockData;

/// One research: its kind, level, state and the time it still learns, with the way into the research tree.
class OverViewScienceItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Image> Icon;
  Ref<Text> Name, Type, Level, Schedule, State, LastTime;
  Ref<ButtonEffect> StateButtoEffect;
  Ref<Node> SpeedUp;
  /// The text of each research category, by its `BigType`.
  List<int32_t> TypeNameId;
  Ref<OverViewScience> OverViewScience;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void OnTimeChange(int n, int o);
  void OnSpeedUp();

 protected:
  void OnUpdate() override;

 private:
  Ptr<ScienceBlockData> _data;
  BindableProperty<int> _time;
};

/// The research tab of the overview: every research of the tree.
class OverViewScience : public Component {
  REFLECTED;

 public:
  Ref<ListView> ListView;

  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
