#pragma once

#include <cstdint>

#include "assets/AssetBundleLoader.h"
#include "common/Prelude.h"

namespace game {

/// A four-part version: the package's two numbers, then the patch level within it.
struct VersionObject {
  int MainCode = 0, SubCode = 0, MainPatchCode = 0, SubPatchCode = 0;

  /// Throws `FormatError` for fewer than four parts or a part that is not a number; further parts are ignored.
  static VersionObject Parse(std::string_view text);

  /// Exactly the text it was parsed from.
  const std::string& ToString() const { return text_; }
  std::string BaseVersionStr() const;
  bool IsBaseVersion() const { return MainPatchCode == 0 && SubPatchCode == 0; }
  bool IsBeyond(const VersionObject& other) const;

 private:
  std::string text_;
};

struct LocalVersionInfo {
  VersionObject Obj;
  bool IsFromPatch = false;
};

enum class VersionCompareResult { Success, OptionalPatch, ForcePatch, ForceUpdate, UninstallPatch };
std::string_view ToString(VersionCompareResult result);

/// One file of a patch.
struct BundleFileItem {
  std::string FileName;
  std::string Hash;
  int64_t SizeInByte = 0;
  bool IsBundle = false;
  int64_t SizeDeltaInByte = 0;
  std::string Info;
};

/// Rows with the same content are equal, whatever their names.
struct BundleFileItemComparer {
  bool operator()(const BundleFileItem& a, const BundleFileItem& b) const { return a.Hash == b.Hash; }
  size_t operator()(const BundleFileItem& item) const { return std::hash<std::string>()(item.Hash); }
};

/// The publishing tools' upload settings; the client never reads them.
struct SFtploaderConfig {
  std::string host;
  int port = 0;
  std::string user, pass, path;
};
struct TencentCosUploaderConfig {
  std::string secret_key, secret_id, bucket, region, path;
};
struct AliCdnUploaderConfig {
  std::string endPoint, accessKeyId, accessKeySecret, bucketName, regionId, cdnPath;
};

/// The patch list "Patch.json".
struct BundlePatch {
  std::string Version;
  List<BundleFileItem> Items;

  /// Keys are matched without regard to case. Throws `FormatError` when the text is no list, or when a `FileName` is
  /// not a plain file name, since the file would then be written outside the patch folder.
  static BundlePatch Parse(std::string_view json);
};

enum class VersionFlowUploaderType { SFtp, TencentCos, AliCdn, Ftp };

/// An update channel: where its version file, patch folders and store page are.
class IVersionFlowConfig {
 public:
  virtual ~IVersionFlowConfig() = default;
  virtual std::string ConfigName() const = 0;
  virtual std::string VersionFileName() const = 0;
  virtual std::string PendingVersionFileName() const = 0;
  virtual std::string VersionUrlPrefix() const = 0;
  virtual std::string ResourceUrlPrefix() const = 0;
  virtual std::string AndroidPublishWebsite() const = 0;
  virtual std::string IosPublishWebsite() const = 0;
  /// For the publishing tools only.
  virtual VersionFlowUploaderType UploaderType() const = 0;
  virtual std::string UploaderConfigFilePath() const = 0;
};

class IVersionFlowConfigFactory {
 public:
  virtual ~IVersionFlowConfigFactory() = default;
  virtual Ptr<IVersionFlowConfig> Create(std::string_view name) = 0;
  virtual Ptr<IVersionFlowConfig> CurrentFlowConfigForEditor() = 0;
  virtual std::string CurrentVersionCode() = 0;
};

/// What the player sees of the update.
class IVersionFlowView {
 public:
  virtual ~IVersionFlowView() = default;
  virtual void SetTextInfo(std::string_view text) = 0;
  /// The current file, 0 to 1.
  virtual void SetProgress(float progress) = 0;
  /// The whole download, 0 to 1.
  virtual void SetTotalProgress(float progress) = 0;
  /// True when the player pressed OK.
  virtual Task<bool> OnShowDialog(std::string text, bool showCancel) = 0;
};

enum class VersionFlowTextEnum {
  FetchingVersion,
  VersionFileProblem,
  VersionOutOfDate,
  VersionFailed,
  FetchingPatch,
  ParsingPatch,
  PatchFileProblem,
  WritingPatchInfo,
  NeedToDownloadTip,
  Downloading,
  DownloadFailedRetry,
  FirstDownloadKorean,
  DownloadingKorean,
};

class IVersionFlowTranslator {
 public:
  virtual ~IVersionFlowTranslator() = default;
  virtual std::string Translate(VersionFlowTextEnum text, const List<std::string>& args) = 0;
};

/// Built-in texts, for a caller that brings none. The regional ones are not among them.
class VersionFlowDefaultTranslator : public IVersionFlowTranslator {
 public:
  std::string Translate(VersionFlowTextEnum text, const List<std::string>& args) override;
};

/// Keeps the downloadable content current: compares the published version with the local one and installs, removes
/// or verifies a patch. A patch is a folder of bundle files under the persistent data folder plus its list; the list is
/// written last, so an interrupted download leaves the previous state in force.
namespace VersionFlow {

inline constexpr std::string_view AssetBundleFileExtension = ".bundle";
inline constexpr std::string_view PatchJsonFileName = "Patch.json";
inline constexpr std::string_view FirstPatchKey = "k47_first_patch";

/// None until `Start`.
Ptr<IVersionFlowConfig> FlowConfig();
bool IsPendingRelease();
std::string PatchBundleLocalFolder();
std::string LocalPatchPath();
bool IsFirstPatch();
void SetIsFirstPatch(bool first);
std::string PlatformKeyword();

/// True when the client may go on with its content; false when the player needs a new package or the flow gave up.
Task<bool> Start(Ptr<IVersionFlowConfig> config, Ptr<IVersionFlowView> view, bool isPendingRelease,
                 Ptr<IVersionFlowTranslator> translator);
/// No dialogs and no downloads. Fails when the version file cannot be read.
Task<VersionCompareResult> CheckVersionStatusInGame();

LocalVersionInfo GetLocalVersion(bool log);
/// None when the version file cannot be read as a version.
Task<std::optional<VersionObject>> FetchNewestVersionObj();
VersionCompareResult VersionCompareDecision(const VersionObject& newest, bool recheck);

Task<> UpdatePatch(VersionObject newest, Ptr<IVersionFlowView> view, Ptr<IVersionFlowTranslator> translator);
Task<> DownloadPatch(VersionObject newest, List<BundleFileItem> items, Ptr<IVersionFlowView> view,
                     Ptr<IVersionFlowTranslator> translator);
void UninstallPatch();
/// Throws when there is none or it cannot be read.
BundlePatch ReadLocalPatchList();
/// The rows whose file is not in the patch folder under its own name with its own content.
List<BundleFileItem> CalculateMismatchedBundle(const List<BundleFileItem>& items);
/// Every bundle and manifest below the folder, sorted by path.
List<BundleFileItem> LoadBundleListItem(const std::string& folder,
                                        const Callback<void(const std::string& name, float progress)>& onProgress = {});

std::string GetVersionFileUrl(const IVersionFlowConfig& config);
std::string GetPendingVersionFileUrl(const IVersionFlowConfig& config);
/// The store page of the package; throws on a platform without one.
std::string PackageUrl(const IVersionFlowConfig& config);
std::string GetPatchUrl(const VersionObject& version);

/// Serves the bundles of the installed patch from the patch folder and the rest from the package.
class AssetBundleLoader : public DefaultAssetBundleLoader {
 public:
  AssetBundleLoader();
  std::string GetLoadingPath(std::string_view bundleName) const override;
  const std::set<std::string, std::less<>>& Patched() const { return patched_; }

 private:
  std::set<std::string, std::less<>> patched_;
};

/// Forgets the channel of the run.
void Reset();

}  // namespace VersionFlow
}  // namespace game
