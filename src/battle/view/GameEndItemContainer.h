#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/anim/Ease.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace game {

class ItemShowView;

/// The reward items of a battle's result, which pop in one after another.
class GameEndItemContainer : public Component {
  REFLECTED;

  /// How each icon grows, over its 0.15 s.
  Curve ItemScaleCurve = Curve::FromEase(Ease::OutBack);

  /// Hides the icons of an earlier showing; they are made under the container as the rewards need them, and kept.
  void Init();
  /// One icon per record, in record order; they grow from nothing one by one, starting a frame later.
  Task<List<Ref<ItemShowView>>> Show(List<Ptr<ItemSturct>> itemSturcts);

 private:
  static constexpr float kGrowSeconds = 0.15f;

  List<Ref<ItemShowView>> pool_;
};

}  // namespace game
