/*
 * Writes results of guide conditions to the tutorial log and remembers them in a list, so that a
 * condition polled again and again does not flood it.
 */
#include "guide/controller/GuideLog.h"

#include "config/guide/Guide.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "ui/helpers/GuideLogs.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr Color kPureGreen = ColorUtils::Rgba(0, 255, 0);

Ref<GuideLog> instance;

}  // namespace

COMPONENT(GuideLog, Component);

Ref<GuideLog> GuideLog::Instance() {
  if (!instance) {
    const Ref<Node> holder = Node::Create("GuideLog");
    holder->MakePersistent();
    instance = holder->Add<GuideLog>();
  }
  return instance;
}

// The result is part of the key: group 12 with condition 305 can give one line for true and one
// for false, but going back to an earlier result writes nothing.
void GuideLog::Log(const GuideGroupDefine& group, const GuideConditionDefine& define, bool b) {
  std::pair<std::string, bool> entry{fmt::format("{0}_{1}", group.Id, define.Id), b};
  if (conditions.Contains(entry)) return;
  conditions.push_back(std::move(entry));
  UIUtils::GuideLog(fmt::format(
      "GroupName:{0} Guide {1} false  ID【{2}】  Desc:{3} 【{4}】", group.Id,
      ColorUtils::withColor("Condition", kPureGreen), define.Id, define.Desc,
      b ? ColorUtils::withColor("True", ColorUtils::GREEN) : ColorUtils::withColor("False", ColorUtils::RED)));
}

void GuideLog::OnDestroy() {
  // Leaves the reference alone if it already points to another component.
  if (instance.Get() == this) instance = {};
  conditions.clear();
}

}  // namespace game
