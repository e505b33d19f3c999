/*
 * Registers the fields of the build settings asset, finds that asset by its resource name and
 * renders its main values as text.
 */
#include "common/device/BuildConfig.h"

#include "common/text/Strings.h"
#include "engine/scene/Reflect.h"

namespace game {

// The list names the same fields as the class declares, in the same order; keep the two in step
// when adding or renaming one.
SETTINGS(BuildConfig,
         FIELDS(DefineList, BundleIdentifier, ProductName, BuildNumber, BundleVersion, BuildOptionInt, IsLock,
                PackageName, AttachmentFolderName1, OriginFileName, VersionFlowConfig, IsNatro, AndroidSplitObb,
                AndroidTargetAPILevel, PlatformSource, LanguageType, PackageNameFormat, AndroidKeystore));

BuildConfig::DefineSymbol BuildConfig::DefineSymbol::CloneNewSymbol() const { return {Name, Desc, {}}; }

Ref<BuildConfig> BuildConfig::LoadCurrentBuildConfig() { return FindAsset<BuildConfig>(CurConfigResPath); }

// Defines A and B give "A;B".
std::string BuildConfig::DefineStr() const { return Join(";", DefineList); }

std::string BuildConfig::ToString() const {
  return Format("{0} {1} ({2}) natro:{3} lan:{4}", PackageName, VersionFlowConfig, DefineStr(), IsNatro, LanguageType);
}

}  // namespace game
