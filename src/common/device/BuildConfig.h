#pragma once

#include "common/Prelude.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace game {

// What this build is: a built-in settings asset. The client reads `BundleVersion`, `VersionFlowConfig` and
// `PlatformSource`; the other fields serve packaging.
class BuildConfig : public Settings {
  REFLECTED;

  struct DefineSymbol {
    // Leaves the group behind.
    DefineSymbol CloneNewSymbol() const;

    std::string Name;
    std::string Desc;
    std::string Group;
  };

  static constexpr std::string_view CurConfigResPath = "BuildConfig";
  static constexpr std::string_view CurConfigAssetPath = "Assets/Resources/BuildConfig.asset";
  static constexpr std::string_view DefaultPackageNameFormat =
      "{ProductName}_{DefaultNowDateTimeStr}_{configName}_v{BundleVersion}b{BuildNumber}";
  static constexpr std::string_view AndroidKeystoreFolder = "AndroidKeystore";
  static constexpr std::string_view DefaultAndroidKeystore = "user.keystore";

  // None when the build has no such resource.
  static Ref<BuildConfig> LoadCurrentBuildConfig();

  std::string DefineStr() const;
  std::string ToString() const;

  List<std::string> DefineList;
  std::string BundleIdentifier;
  std::string ProductName;
  int BuildNumber = 0;
  std::string BundleVersion;
  int BuildOptionInt = 0;
  bool IsLock = false;
  std::string PackageName;
  std::string AttachmentFolderName1;
  std::string OriginFileName;
  // Empty skips the patch step.
  std::string VersionFlowConfig;
  bool IsNatro = false;
  bool AndroidSplitObb = false;
  int AndroidTargetAPILevel = 0;
  int PlatformSource = 0;
  int LanguageType = 0;
  std::string PackageNameFormat{DefaultPackageNameFormat};
  std::string AndroidKeystore{DefaultAndroidKeystore};
};

}  // namespace game
