#include "app/patching/VersionFlow.h"

#include <nlohmann/json.hpp>

#include "common/device/ApplicationUtils.h"
#include "common/device/BuildConfig.h"
#include "common/device/DeviceEnvironment.h"
#include "common/net/WebUtils.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/StringUtils.h"
#include "common/text/Strings.h"
#include "common/value/CommonUtils.h"
#include "engine/io/Device.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Http.h"
#include "engine/io/Preferences.h"
#include "engine/tasks/Waits.h"

namespace game {
namespace {

struct FlowState {
  Ptr<IVersionFlowConfig> config;
  bool isPendingRelease = false;
};
Resettable<FlowState> state;

// The name of a file that stays in the folder it is joined to.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0:", 4)) == std::string_view::npos;
}

const nlohmann::json* Member(const nlohmann::json& object, std::string_view key) {
  for (const auto& [name, value] : object.items()) {
    if (ToLower(name) == ToLower(key)) return &value;
  }
  return nullptr;
}

template <class T>
T MemberOr(const nlohmann::json& object, std::string_view key, T fallback) {
  const nlohmann::json* value = Member(object, key);
  return value && !value->is_null() ? value->get<T>() : fallback;
}

std::string JoinedArguments(const List<std::string>& args) { return "[" + Join(", ", args) + "]"; }

std::string Translate(IVersionFlowTranslator& translator, VersionFlowTextEnum text, List<std::string> args = {}) {
  return translator.Translate(text, args);
}

std::string ExtensionOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : ToLower(name.substr(dot));
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

VersionObject VersionObject::Parse(std::string_view text) {
  const List<std::string> parts = Split(text, '.');
  VersionObject version;
  version.text_ = std::string(text);
  std::array<int*, 4> fields{&version.MainCode, &version.SubCode, &version.MainPatchCode, &version.SubPatchCode};
  bool ok = parts.Count() >= 4;
  for (size_t i = 0; ok && i < fields.size(); ++i) {
    const std::optional<int> number = TryParseInt(Trim(parts[static_cast<int>(i)]));
    ok = number.has_value();
    if (ok) *fields[i] = *number;
  }
  if (!ok) {
    const std::string message = fmt::format("VersionDefine:: {} parse failed", text);
    Log::Error(message);
    throw FormatError(message);
  }
  return version;
}

std::string VersionObject::BaseVersionStr() const { return fmt::format("{}.{}.0.0", MainCode, SubCode); }

bool VersionObject::IsBeyond(const VersionObject& other) const {
  return std::tie(MainCode, SubCode, MainPatchCode, SubPatchCode) >
         std::tie(other.MainCode, other.SubCode, other.MainPatchCode, other.SubPatchCode);
}

std::string_view ToString(VersionCompareResult result) {
  static constexpr std::array<std::string_view, 5> names{"Success", "OptionalPatch", "ForcePatch", "ForceUpdate",
                                                         "UninstallPatch"};
  return names.at(static_cast<size_t>(result));
}

BundlePatch BundlePatch::Parse(std::string_view json) {
  BundlePatch patch;
  try {
    const nlohmann::json root = nlohmann::json::parse(json);
    if (!root.is_object()) throw FormatError("the patch list is not an object");
    patch.Version = MemberOr<std::string>(root, "Version", "");
    if (const nlohmann::json* items = Member(root, "Items"); items && !items->is_null()) {
      for (const nlohmann::json& row : *items) {
        BundleFileItem item{.FileName = MemberOr<std::string>(row, "FileName", ""),
                            .Hash = MemberOr<std::string>(row, "Hash", ""),
                            .SizeInByte = MemberOr<int64_t>(row, "SizeInByte", 0),
                            .IsBundle = MemberOr<bool>(row, "IsBundle", false),
                            .SizeDeltaInByte = MemberOr<int64_t>(row, "SizeDeltaInByte", 0),
                            .Info = MemberOr<std::string>(row, "Info", "")};
        if (!IsPlainFileName(item.FileName)) {
          throw FormatError(fmt::format("\"{}\" is not the name of a file in the patch folder", item.FileName));
        }
        patch.Items.push_back(std::move(item));
      }
    }
  } catch (const nlohmann::json::exception& error) {
    throw FormatError(fmt::format("the patch list is unreadable: {}", error.what()));
  }
  return patch;
}

std::string VersionFlowDefaultTranslator::Translate(VersionFlowTextEnum text, const List<std::string>& args) {
  static constexpr std::array<std::string_view, 11> texts{
      "正在获取新版本信息...", "version文件有问题 {0} {1}", "版本错误，请下载{0}",           "版本更新失败!",
      "正在拉取补丁信息 {0}",  "正在解析补丁信息 ...",      "补丁文件有问题 {0} {1}",        "正在写入补丁信息 ...",
      "需要下载{0}补丁",       "正在下载 {0} {1}",          "下载补丁失败!，是否重试?\n{0}!"};
  try {
    const auto index = static_cast<size_t>(text);
    if (index >= texts.size()) throw NotImplementedError(fmt::format("no default text for {}", index));
    std::vector<FormatArg> values(args.begin(), args.end());
    return FormatWith(texts[index], values);
  } catch (const std::exception& error) {
    Log::Error("VersionFlow DefaultTranslate:: {} {} translate failed!\n{}", static_cast<int>(text),
               JoinedArguments(args), error.what());
    return {};
  }
}

namespace VersionFlow {

Ptr<IVersionFlowConfig> FlowConfig() { return state->config; }
bool IsPendingRelease() { return state->isPendingRelease; }
std::string PatchBundleLocalFolder() { return Folders::PersistentData() + "/AssetBundle"; }
std::string LocalPatchPath() { return PatchBundleLocalFolder() + "/" + std::string(PatchJsonFileName); }
bool IsFirstPatch() { return Preferences::GetInt(std::string(FirstPatchKey)) == 0; }
void SetIsFirstPatch(bool first) { Preferences::SetInt(std::string(FirstPatchKey), first ? 0 : 1); }

std::string PlatformKeyword() {
  switch (ApplicationUtils::Platform()) {
    case RuntimePlatform::Android: return "android";
    case RuntimePlatform::IOS: return "ios";
    default:
      throw NotImplementedError(fmt::format("PlatformKeyword:{}", static_cast<int>(ApplicationUtils::Platform())));
  }
}

void Reset() { *state = {}; }

std::string GetVersionFileUrl(const IVersionFlowConfig& config) {
  return fmt::format("{}/{}/{}/{}", config.VersionUrlPrefix(), config.ConfigName(), PlatformKeyword(),
                     config.VersionFileName());
}

std::string GetPendingVersionFileUrl(const IVersionFlowConfig& config) {
  return fmt::format("{}/{}/{}/{}", config.VersionUrlPrefix(), config.ConfigName(), PlatformKeyword(),
                     config.PendingVersionFileName());
}

std::string PackageUrl(const IVersionFlowConfig& config) {
  switch (ApplicationUtils::Platform()) {
    case RuntimePlatform::Android: return config.AndroidPublishWebsite();
    case RuntimePlatform::IOS: return config.IosPublishWebsite();
    default: throw NotImplementedError(fmt::format("PackageUrl:{}", static_cast<int>(ApplicationUtils::Platform())));
  }
}

std::string GetPatchUrl(const VersionObject& version) {
  const Ptr<IVersionFlowConfig>& config = state->config;
  if (!config) throw StateError("the version flow has no channel");
  return fmt::format("{}/{}/{}/{}", config->ResourceUrlPrefix(), config->ConfigName(), PlatformKeyword(),
                     version.ToString());
}

BundlePatch ReadLocalPatchList() { return BundlePatch::Parse(Files::ReadAllText(LocalPatchPath())); }

LocalVersionInfo GetLocalVersion(bool log) {
  const Ref<BuildConfig> build = BuildConfig::LoadCurrentBuildConfig();
  if (!build) throw StateError("the build has no BuildConfig");
  const VersionObject package = VersionObject::Parse(build->BundleVersion);
  try {
    const VersionObject patch = VersionObject::Parse(ReadLocalPatchList().Version);
    if (patch.BaseVersionStr() != package.BaseVersionStr()) {
      throw StateError(fmt::format("patch exist, but base version doesn't match {}", patch.ToString()));
    }
    // Only a patch that is behind in both numbers has expired.
    if (patch.MainPatchCode < package.MainPatchCode && patch.SubPatchCode < package.SubPatchCode) {
      throw StateError(fmt::format("patch file expire {}", patch.ToString()));
    }
    if (log) Log::Info("GetLocalVersion:{}, from {}", patch.ToString(), LocalPatchPath());
    return {patch, true};
  } catch (const std::exception& error) {
    if (log) Log::Info("GetLocalVersion:{}, from BuildConfig. {}", package.ToString(), error.what());
    return {package, false};
  }
}

Task<std::optional<VersionObject>> FetchNewestVersionObj() {
  const Ptr<IVersionFlowConfig> config = state->config;
  if (!config) throw StateError("the version flow has no channel");
  const std::string url = state->isPendingRelease ? GetPendingVersionFileUrl(*config) : GetVersionFileUrl(*config);
  Log::Info("fetch version: {}", url);
  const Bytes body = co_await WebUtils::DownloadFromUrl(url);
  const std::string text(body.begin(), body.end());
  Log::Info("remote version:{}", text);
  try {
    co_return VersionObject::Parse(text);
  } catch (const FormatError&) {
    co_return std::nullopt;  // Parse has logged it.
  }
}

VersionCompareResult VersionCompareDecision(const VersionObject& newest, bool recheck) {
  const LocalVersionInfo local = GetLocalVersion(true);
  const VersionObject& mine = local.Obj;
  if (mine.MainCode != newest.MainCode || mine.SubCode != newest.SubCode) return VersionCompareResult::ForceUpdate;
  if (mine.MainPatchCode != newest.MainPatchCode || mine.SubPatchCode != newest.SubPatchCode) {
    if (newest.IsBaseVersion()) return VersionCompareResult::UninstallPatch;
    if (mine.MainPatchCode != newest.MainPatchCode) return VersionCompareResult::ForcePatch;
    return VersionCompareResult::OptionalPatch;
  }
  if (!recheck || !local.IsFromPatch) return VersionCompareResult::Success;
  try {
    const BundlePatch patch = ReadLocalPatchList();
    if (patch.Version != newest.ToString()) throw StateError("patch file version mismatched");
    if (!CalculateMismatchedBundle(patch.Items).empty()) throw StateError("local patch check failed");
    return VersionCompareResult::Success;
  } catch (const std::exception& error) {
    Log::Info("Exception ForcePatch {}", error.what());
    return VersionCompareResult::ForcePatch;
  }
}

List<BundleFileItem> LoadBundleListItem(const std::string& folder,
                                        const Callback<void(const std::string& name, float progress)>& onProgress) {
  List<BundleFileItem> rows;
  if (!Files::FolderExists(folder)) return rows;
  std::vector<std::string> paths =
      Files::ListFiles(folder, "*" + std::string(AssetBundleFileExtension), Files::Depth::AllFolders);
  for (std::string& path : Files::ListFiles(folder, "*.manifest", Files::Depth::AllFolders)) paths.push_back(path);
  std::ranges::sort(paths);
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string name = FileNameOf(paths[i]);
    const Bytes bytes = Files::ReadAllBytes(paths[i]);
    rows.push_back({.FileName = name,
                    .Hash = CommonUtils::ComputeHash(bytes),
                    .SizeInByte = static_cast<int64_t>(bytes.size()),
                    .IsBundle = ExtensionOf(name) == AssetBundleFileExtension});
    if (onProgress) {
      onProgress(name, paths.size() > 1 ? static_cast<float>(i) / static_cast<float>(paths.size() - 1) : 1.f);
    }
  }
  return rows;
}

List<BundleFileItem> CalculateMismatchedBundle(const List<BundleFileItem>& items) {
  // A file counts only under its own name: the loader opens patched bundles by name.
  std::map<std::string, std::string, std::less<>> hashByName;
  for (const BundleFileItem& local : LoadBundleListItem(PatchBundleLocalFolder())) {
    hashByName[local.FileName] = local.Hash;
  }
  List<BundleFileItem> missing;
  for (const BundleFileItem& item : items) {
    const auto found = hashByName.find(item.FileName);
    if (found == hashByName.end() || found->second != item.Hash) missing.push_back(item);
  }
  return missing;
}

void UninstallPatch() { Files::Delete(LocalPatchPath()); }

namespace {

// A file of the folder with that content under another name, which a new patch may reuse without downloading.
std::optional<std::string> LocalCopyOf(const BundleFileItem& item) {
  for (const BundleFileItem& local : LoadBundleListItem(PatchBundleLocalFolder())) {
    if (local.Hash == item.Hash && local.FileName != item.FileName)
      return PatchBundleLocalFolder() + "/" + local.FileName;
  }
  return std::nullopt;
}

Task<> DownloadMissing(VersionObject newest, List<BundleFileItem> missing, Ptr<IVersionFlowView> view,
                       Ptr<IVersionFlowTranslator> translator) {
  int64_t total = 0;
  for (const BundleFileItem& item : missing) total += item.SizeInByte;
  const std::string totalText = StringUtils::ToSizeSuffix(total, 1);
  const bool onLocalNetwork = Device::Reachability() == NetworkReachability::LocalNetwork;
  if (!onLocalNetwork || state->isPendingRelease) {
    const std::string question = IsFirstPatch()
                                     ? Translate(*translator, VersionFlowTextEnum::FirstDownloadKorean, {totalText})
                                     : Translate(*translator, VersionFlowTextEnum::NeedToDownloadTip, {totalText});
    co_await view->OnShowDialog(question, false);
  }

  int64_t downloaded = 0;
  for (const BundleFileItem& item : missing) {
    const std::string target = PatchBundleLocalFolder() + "/" + item.FileName;
    if (const std::optional<std::string> copy = LocalCopyOf(item)) {
      Log::Info("copy:{} -> {}", *copy, target);
      Files::WriteAllBytes(target, Files::ReadAllBytes(*copy));
      downloaded += item.SizeInByte;
      continue;
    }
    const std::string url = GetPatchUrl(newest) + "/" + item.FileName;
    Log::Info("download:{}", url);
    view->SetTextInfo(Translate(*translator, VersionFlowTextEnum::Downloading, {"", totalText}));
    const auto share = [](int64_t part, int64_t whole) {
      return whole > 0 ? std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.f, 1.f) : 1.f;
    };
    const Bytes bytes = co_await WebUtils::DownloadFromUrl(
        url, {kNoOwner, [view, share, item, downloaded, total](const HttpOperation& operation) {
                view->SetProgress(share(operation.DownloadedBytes(), item.SizeInByte));
                view->SetTotalProgress(share(downloaded + operation.DownloadedBytes(), total));
              }});
    downloaded += item.SizeInByte;
    Files::WriteAllBytes(target, bytes);  // atomic: a kill leaves the old file or the new one
  }
  SetIsFirstPatch(false);
}

}  // namespace

Task<> DownloadPatch(VersionObject newest, List<BundleFileItem> items, Ptr<IVersionFlowView> view,
                     Ptr<IVersionFlowTranslator> translator) {
  while (true) {
    std::string failure;
    try {
      const List<BundleFileItem> missing = CalculateMismatchedBundle(items);
      if (missing.empty()) co_return;
      co_await DownloadMissing(newest, missing, view, translator);
      co_return;
    } catch (const std::exception& error) {
      failure = error.what();
    }
    Log::Error("download patch failed: {}", failure);
    const bool retry =
        co_await view->OnShowDialog(Translate(*translator, VersionFlowTextEnum::DownloadFailedRetry, {failure}), true);
    if (!retry) {
      ApplicationUtils::Quit();
      throw IoError(failure);
    }
  }
}

Task<> UpdatePatch(VersionObject newest, Ptr<IVersionFlowView> view, Ptr<IVersionFlowTranslator> translator) {
  view->SetTextInfo(Translate(*translator, VersionFlowTextEnum::FetchingPatch, {newest.ToString()}));
  const std::string url = GetPatchUrl(newest) + "/" + std::string(PatchJsonFileName);
  Log::Info("download patch info {}", url);
  const Bytes body = co_await WebUtils::DownloadFromUrl(url);
  const std::string text(body.begin(), body.end());
  view->SetTextInfo(Translate(*translator, VersionFlowTextEnum::ParsingPatch));
  std::optional<BundlePatch> patch;
  try {
    patch = BundlePatch::Parse(text);
  } catch (const FormatError& error) {
    Log::Error("patch list {}: {}", url, error.what());
  }
  if (!patch) {
    co_await view->OnShowDialog(Translate(*translator, VersionFlowTextEnum::PatchFileProblem, {url, text}), false);
    ApplicationUtils::Quit();
    throw StateError("the patch list is unreadable");
  }
  co_await DownloadPatch(newest, patch->Items, view, translator);
  view->SetTextInfo(Translate(*translator, VersionFlowTextEnum::WritingPatchInfo));
  Files::WriteAllText(LocalPatchPath(), text);
}

Task<bool> Start(Ptr<IVersionFlowConfig> config, Ptr<IVersionFlowView> view, bool isPendingRelease,
                 Ptr<IVersionFlowTranslator> translator) {
  Log::Info("VersionFlow Start, config:{} isPendingRelease:{}", config ? config->ConfigName() : "", isPendingRelease);
  Files::CreateFolder(PatchBundleLocalFolder());
  state->config = config;
  state->isPendingRelease = isPendingRelease;
  if (!translator) translator = New<VersionFlowDefaultTranslator>();

  view->SetProgress(0);
  view->SetTextInfo(Translate(*translator, VersionFlowTextEnum::FetchingVersion));
  const std::optional<VersionObject> newest = co_await FetchNewestVersionObj();
  if (!newest) {
    co_await view->OnShowDialog(fmt::format("version文件解析失败 pending:{}", isPendingRelease ? "True" : "False"),
                                false);
    ApplicationUtils::Quit();
    co_return false;
  }

  for (int pass = 0;; ++pass) {
    if (pass > 2) {
      Log::Error("VersionFlow failed!\n{}", DeviceEnvironment::GetSummary());
      co_await view->OnShowDialog(Translate(*translator, VersionFlowTextEnum::VersionFailed, {newest->ToString()}),
                                  false);
      ApplicationUtils::Quit();
      co_return false;
    }
    const VersionCompareResult decision = VersionCompareDecision(*newest, true);
    Log::Info("VersionCompareDecision:<color=cyan>{}</color> {}", ToString(decision), pass);
    switch (decision) {
      case VersionCompareResult::Success: co_return true;
      case VersionCompareResult::ForceUpdate: {
        co_await view->OnShowDialog(Translate(*translator, VersionFlowTextEnum::VersionOutOfDate, {newest->ToString()}),
                                    false);
        const std::string store = PackageUrl(*config);
        if (store.empty()) {
          ApplicationUtils::Quit();
        } else {
          Device::OpenUrl(store);
        }
        co_return false;
      }
      case VersionCompareResult::UninstallPatch: UninstallPatch(); break;
      case VersionCompareResult::OptionalPatch:
      case VersionCompareResult::ForcePatch: co_await UpdatePatch(*newest, view, translator); break;
    }
  }
}

Task<VersionCompareResult> CheckVersionStatusInGame() {
  const std::optional<VersionObject> newest = co_await FetchNewestVersionObj();
  if (!newest) throw StateError("CheckVersionStatusInGame failed, see console for detail");
  co_return VersionCompareDecision(*newest, false);
}

AssetBundleLoader::AssetBundleLoader() {
  if (GetLocalVersion(false).IsFromPatch) {
    try {
      for (const BundleFileItem& item : ReadLocalPatchList().Items) {
        if (!item.IsBundle) continue;
        const std::string& name = item.FileName;
        patched_.insert(name.ends_with(AssetBundleFileExtension)
                            ? name.substr(0, name.size() - AssetBundleFileExtension.size())
                            : std::filesystem::path(name).stem().string());
      }
    } catch (const std::exception& error) {
      Log::Info("Load Patch info failed {}", error.what());
      patched_.clear();
    }
  }
  Log::Info("VersionFlowLoader:{}", Join(",", patched_));
}

std::string AssetBundleLoader::GetLoadingPath(std::string_view bundleName) const {
  if (patched_.contains(bundleName)) {
    return PatchBundleLocalFolder() + "/" + std::string(bundleName) + std::string(AssetBundleFileExtension);
  }
  return DefaultAssetBundleLoader::GetLoadingPath(bundleName);
}

}  // namespace VersionFlow
}  // namespace game
