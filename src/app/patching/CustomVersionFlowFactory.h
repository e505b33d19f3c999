#pragma once

#include <map>

#include "app/patching/VersionFlow.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"

namespace game {

/// Where the update servers and the store pages are; a built-in settings asset, since it is read before patching.
class UpdateServers : public Settings {
  REFLECTED;
  static constexpr std::string_view ResourceName = "UpdateServers";

  /// The development server of the local network, the maker's public one and the regional content server.
  std::string InternalServer, PublicServer, RegionalServer;
  /// The maker's download page and the regional forum page.
  std::string DownloadPage, ForumPage;
  /// A certificate to trust besides the system's for these servers alone, relative to the installed package; empty
  /// for none. The update flow runs before the other settings are loaded, so it has its own.
  std::string TrustedCertificateFile;

  /// Trusts the built-in settings' certificate for the update servers, when they name one that is there.
  static void TrustCertificate();
};

/// The named update channels of this game. A channel built on another differs only in its folder.
class CustomVersionFlowFactory : public IVersionFlowConfigFactory {
 public:
  /// Throws for a key not in the table; keys are matched exactly.
  Ptr<IVersionFlowConfig> Create(std::string_view name) override;
  Ptr<IVersionFlowConfig> CurrentFlowConfigForEditor() override;
  std::string CurrentVersionCode() override;

  static const std::map<std::string, Ptr<IVersionFlowConfig>, std::less<>>& AllConfigs();
};

/// The update flow's texts from the language table.
class VersionFlowCustomTranslator : public IVersionFlowTranslator {
 public:
  std::string Translate(VersionFlowTextEnum text, const List<std::string>& args) override;
};

}  // namespace game
