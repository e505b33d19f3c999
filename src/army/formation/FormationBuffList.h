#pragma once

#include "army/formation/FormationBuffData.h"
#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tables {
struct FomationDefine;
}

namespace game {

class UIAnimation;

/// Turns an army's formation and its heroes into bonus lines.
namespace FormationBuffUtils {
/// None for no row.
std::optional<FormationBuffData> ToFormationBuffData(Maybe<const FomationDefine> define);
/// A trait's icon: the language's own picture when the pack has one, else the common one.
std::string TraitIconName(std::string_view icon);
/// One line per trait the heroes activate together.
List<FormationBuffData> CreateBuffDataListByHeroes(const List<int>& heroes);
}  // namespace FormationBuffUtils

/// One bonus: its icon in the frame of its kind, and its name and effect on a tap.
class FormationBuffItem : public Component {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Image> icon, icon1, icon2, icon3;
    Ref<Text> hint;
    /// The hint's appear tween: it grows from nothing each time the hint opens.
    Ref<UIAnimation> animation;
  };
  UI ui;
  FormationBuffData data;

  void Init(FormationBuffData line);
  void UpdateUI();
  void OnClick_ShowHint();
};

/// The bonuses of an army in a row of icons.
class FormationBuffList : public Component {
  REFLECTED;

 public:
  /// The row template, kept hidden.
  Ref<FormationBuffItem> item;
  Ref<Node> grid;
  List<Ref<FormationBuffItem>> itemList;

  void SetData(const List<FormationBuffData>& datas);
};

}  // namespace game
