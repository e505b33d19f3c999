#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"

namespace game {

/// A developer's trace of the tutorial's start conditions: each group, condition and result is written to the
/// tutorial log once. It lives on a scene object of its own, made on first use and kept across scenes.
///
///     GuideLog::Instance()->Log(*group, *condition, held);
class GuideLog : public Component {
  REFLECTED;

 public:
  static Ref<GuideLog> Instance();

  void Log(const GuideGroupDefine& group, const GuideConditionDefine& define, bool b);

  /// The pairs already written: "group_condition" and the result.
  List<std::pair<std::string, bool>> conditions;

 protected:
  void OnDestroy() override;
};

}  // namespace game
