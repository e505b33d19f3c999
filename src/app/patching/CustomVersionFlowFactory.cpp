#include "app/patching/CustomVersionFlowFactory.h"

#include "common/device/BuildConfig.h"
#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Http.h"
#include "engine/scene/Reflect.h"
#include "platform/PlatformSettings.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

SETTINGS(UpdateServers, FIELDS(InternalServer, PublicServer, RegionalServer, DownloadPage, ForumPage),
         OPTIONAL(TrustedCertificateFile));

void UpdateServers::TrustCertificate() {
  const Ref<UpdateServers> servers = FindAsset<UpdateServers>(ResourceName);
  if (!servers) return;
  PlatformSettings::TrustCertificateFor("updates", servers->TrustedCertificateFile,
                                        {PlatformSettings::OnLocalWebServer(servers->InternalServer),
                                         PlatformSettings::OnLocalWebServer(servers->PublicServer),
                                         PlatformSettings::OnLocalWebServer(servers->RegionalServer)});
}

namespace {

enum class Server { Internal, Public, Regional };

struct ChannelShape {
  Server server;
  bool regionalPage;
  VersionFlowUploaderType uploader;
  std::string_view uploaderConfig;
};

constexpr ChannelShape kInternal{Server::Internal, false, VersionFlowUploaderType::SFtp, "../../internal.json"};
constexpr ChannelShape kExternal{Server::Public, false, VersionFlowUploaderType::AliCdn, "../../external.json"};
constexpr ChannelShape kFirebase{Server::Public, false, VersionFlowUploaderType::AliCdn, "../../external.json"};
constexpr ChannelShape kKoreanOfficial{Server::Regional, true, VersionFlowUploaderType::Ftp,
                                       "../../korean_internal.json"};

// One channel: a base channel's members with a folder of its own. The addresses are read when asked for, so that
// they always follow the built-in settings.
class Channel : public IVersionFlowConfig {
 public:
  Channel(ChannelShape shape, std::string folder) : shape_(shape), folder_(std::move(folder)) {}

  std::string ConfigName() const override { return folder_; }
  std::string VersionFileName() const override { return "version.txt"; }
  std::string PendingVersionFileName() const override { return "pending_version.txt"; }
  std::string VersionUrlPrefix() const override { return PlatformSettings::OnLocalWebServer(ServerAddress()); }
  std::string ResourceUrlPrefix() const override { return PlatformSettings::OnLocalWebServer(ServerAddress()); }
  std::string AndroidPublishWebsite() const override { return Page(); }
  std::string IosPublishWebsite() const override { return Page(); }
  VersionFlowUploaderType UploaderType() const override { return shape_.uploader; }
  std::string UploaderConfigFilePath() const override { return std::string(shape_.uploaderConfig); }

 private:
  static Ref<UpdateServers> Servers() {
    const Ref<UpdateServers> servers = FindAsset<UpdateServers>(UpdateServers::ResourceName);
    if (!servers) throw StateError("the build has no UpdateServers");
    return servers;
  }
  std::string ServerAddress() const {
    const Ref<UpdateServers> servers = Servers();
    switch (shape_.server) {
      case Server::Internal: return servers->InternalServer;
      case Server::Public: return servers->PublicServer;
      case Server::Regional: return servers->RegionalServer;
    }
    return {};
  }
  std::string Page() const { return shape_.regionalPage ? Servers()->ForumPage : Servers()->DownloadPage; }

  ChannelShape shape_;
  std::string folder_;
};

constexpr std::array<int, 13> kTextIds{12362, 12363, 12364, 12365, 12366, 12367, 12368,
                                       12369, 12370, 12372, 12373, 15616, 15845};

}  // namespace

const std::map<std::string, Ptr<IVersionFlowConfig>, std::less<>>& CustomVersionFlowFactory::AllConfigs() {
  static const auto* configs = new std::map<std::string, Ptr<IVersionFlowConfig>, std::less<>>{
      {"internal", New<Channel>(kInternal, "internal")},
      {"firebase", New<Channel>(kFirebase, "firebase5")},
      {"firebasetest", New<Channel>(kFirebase, "FirebaseTest")},
      {"external", New<Channel>(kExternal, "external")},
      {"copyright", New<Channel>(kExternal, "copyright2")},
      {"release", New<Channel>(kExternal, "release")},
      {"demo", New<Channel>(kExternal, "demo")},
      {"another", New<Channel>(kExternal, "another")},
      {"korean", New<Channel>(kExternal, "korean")},
      {"koreanbeta", New<Channel>(kKoreanOfficial, "koreanbeta")},
      {"koreanofficial", New<Channel>(kKoreanOfficial, "korean")},
      {"koreanone", New<Channel>(kKoreanOfficial, "koreanone")},
  };
  return *configs;
}

Ptr<IVersionFlowConfig> CustomVersionFlowFactory::Create(std::string_view name) {
  const auto found = AllConfigs().find(name);
  if (found == AllConfigs().end()) throw KeyError(fmt::format("VersionFlowConfigFactory::Create {} not found", name));
  return found->second;
}

Ptr<IVersionFlowConfig> CustomVersionFlowFactory::CurrentFlowConfigForEditor() {
  return Create(BuildConfig::LoadCurrentBuildConfig()->VersionFlowConfig);
}

std::string CustomVersionFlowFactory::CurrentVersionCode() {
  return BuildConfig::LoadCurrentBuildConfig()->BundleVersion;
}

std::string VersionFlowCustomTranslator::Translate(VersionFlowTextEnum text, const List<std::string>& args) {
  try {
    const auto index = static_cast<size_t>(text);
    if (index >= kTextIds.size()) throw NotImplementedError(fmt::format("no text for {}", index));
    std::vector<FormatArg> values(args.begin(), args.end());
    return FormatWith(LanguageManager::ToLanguage(kTextIds[index]), values);
  } catch (const std::exception& error) {
    Log::Error("VersionFlow CustomTranslate:: {} {} translate failed!\n{}", static_cast<int>(text),
               "[" + Join(", ", args) + "]", error.what());
    return {};
  }
}

}  // namespace game
