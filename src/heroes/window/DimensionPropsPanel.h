#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class Hero;
class Soldier;

/// A filled polygon over a fixed set of axes: each corner lies on its axis at the axis's share, kept between 1 % and
/// the axis end. The centre takes the graphic's colour and each corner its own.
class DrawPolygon : public Graphic {
  REFLECTED;

 public:
  /// Each axis's end point, around the graphic's origin.
  List<Vec2> vertexList;
  List<Color> colors;

  /// Refused, with a logged error, when there are fewer values than axes.
  void SetValue(const List<float>& listValue);
  const List<float>& Values() const { return abilityvalue; }

 protected:
  void BuildMesh(GraphicMesh& mesh) override;

 private:
  List<float> abilityvalue;
};

/// The attribute radar: the name and value of each configured property beside its axis and the polygon of their
/// shares of the properties' maxima. It draws an owned hero, a configured hero or a soldier stack.
class DimensionPropsPanel : public Component {
  REFLECTED;

 public:
  struct PropsItem {
    int rank = 0;
    std::string name, val;
    float per = 0;
  };

  /// Each axis is the property of that rank.
  List<int> propClientID;
  List<Ref<Text>> propVal, propName;
  Ref<DrawPolygon> drawPolygon;
  List<Maybe<const PropertyDefine>> PropertyDefineList;

  void Show(Ptr<Hero> hero);
  void Show(const HeroDefine& hero);
  void Show(Soldier& soldier);

 protected:
  void OnCreate() override;

 private:
  void LoadProperties();
  Maybe<const PropertyDefine> Axis(int rank);
};

}  // namespace game
