/*
 * Draws a flag from three ids by looking up their table rows, putting the pole sprite on an image
 * and playing the matching cloth animation in the flag's colour. The record overload forwards to
 * the id overload, which does the drawing. The two static helpers turn row texts into asset names.
 */
#include "guild/flag/ForceFlag.h"

#include "assets/AC_UI.h"
#include "config/guild/Guild.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/JointedFigure.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "protocol/guild/Records.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(ForceFlag, Component, FIELDS(flagpole), OPTIONAL(skeleton));

namespace {

// A name the pack lacks draws nothing rather than a stand-in: a flag part is never a placeholder.
Ref<Sprite> Part(std::string_view name) {
  if (name.empty() || !AC_UI::IsIn_AC_UI(name)) return {};
  return AC_UI::GetAssetFromUI<Sprite>(name);
}

}  // namespace

void ForceFlag::ShowFlag(const Ptr<FlagData>& flagData) {
  if (flagData) ShowFlag(flagData->Style, flagData->Picture, flagData->Colour);
}

void ForceFlag::ShowFlag(int32_t flagId, int32_t Design, int32_t colorId) {
  if (flagId == 0 || Design == 0 || colorId == 0) return;
  const Maybe<const ForceFlagDefine> shape = ToForceFlagDefine(flagId);
  const Maybe<const ForceFlagDefine> design = ToForceFlagDefine(Design);
  const Maybe<const ForceFlagDefine> colour = ToForceFlagDefine(colorId);
  // All three rows must exist before anything is touched, so a flag is not left half changed.
  if (!shape || !design || !colour) return;
  flagpole->SetSprite(Part(ShapeSprites(shape->Name).first));
  if (skeleton) {
    skeleton->SetAnimation(AnimationOf(*shape, *design), true);
    skeleton->SetColor(ColorUtils::HexToColor(colour->Name));
  }
}

std::string ForceFlag::AnimationOf(const ForceFlagDefine& shape, const ForceFlagDefine& pattern) {
  return shape.AnimationName + "_" + pattern.AnimationName;
}

// Splits at the first comma: "a,b" gives "a" and "b". Without a comma the whole text is the pole
// and the cloth is empty, which draws no sprite.
std::pair<std::string, std::string> ForceFlag::ShapeSprites(std::string_view name) {
  const size_t comma = name.find(',');
  if (comma == std::string_view::npos) return {std::string(name), std::string()};
  return {std::string(name.substr(0, comma)), std::string(name.substr(comma + 1))};
}

}  // namespace game
