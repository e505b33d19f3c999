// The client: opens the window, loads the first scene, whose root starts everything else.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "assets/Catalog.h"
#include "config/ConfigInitRuntime.h"
#include "devtools/DebugConsoleRemote.h"
#include "engine/app/App.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Folders.h"
#include "engine/scene/Scene.h"
#include "platform/PlatformSettings.h"

namespace {

constexpr std::string_view kFirstScene = "GameStart";

// Without --console the log goes to a file in the data folder, a new one each run.
// Beneath the developer console's gate, the file gets every line, also those that the gate drops.
void LogToFile(bool beneathGate) {
  static std::mutex mutex;
  static std::ofstream file;
  file.open(engine::Folders::PersistentData() + "/client.log", std::ios::trunc);
  auto write = [](engine::LogLevel, std::string_view line) {
    const std::scoped_lock lock(mutex);
    file << line << '\n' << std::flush;
  };
  if (beneathGate) {
    engine::Log::SetObserver(write);
  } else {
    engine::Log::SetHandler(write);
  }
}

void Boot() {
  engine::Bundle::BuiltIn();
  game::AssetContainerCollector::Install();
  game::AssetBundleRefChecker::Install();
  game::ConfigInitRuntime::Install();
  engine::Scenes::Load(kFirstScene);
}

}  // namespace

int main(int argc, char** argv) {
  std::string content, data;
  bool console = false;
  CLI::App app("The game's client.");
  app.add_option("--content", content, "The installed package; by default \"content\" beside the program's folder");
  app.add_option("--data", data, "Where the player's settings, documents and patches are kept");
  int webPort = 0;
  app.add_option("--web-port", webPort,
                 "Use the web sandbox on this port of this machine for the platform's and the content server")
      ->check(CLI::Range(1, 65535));
  app.add_flag("--console", console, "Print the log here instead of into the data folder");
  bool testLog = false;
  app.add_flag("--test-log", testLog, "Log every line into the data folder, also while the developer console is shut");
  std::string logListener, logSecret;
  app.add_option("--log-listener", logListener, "The developer's log listener, a numeric IPv4 address");
  app.add_option("--log-secret", logSecret, "The file that holds the text shared with the log listener")
      ->check(CLI::ExistingFile);
  std::string size;
  app.add_option("--size", size, "The window's size, such as 1024x576; by default 1280x720 or less, to fit the display")
      ->check([](const std::string& text) {
        int width = 0, height = 0;
        char by = 0;
        return std::sscanf(text.c_str(), "%d%c%d", &width, &by, &height) == 3 && by == 'x' && width >= 640 &&
                       height >= 360
                   ? std::string()
                   : std::string("give the size as WIDTHxHEIGHT, at least 640x360");
      });
  bool fullscreen = false;
  app.add_flag("--fullscreen", fullscreen, "Fill the whole display");
  CLI11_PARSE(app, argc, argv);

  if (!content.empty()) engine::Folders::SetPackage(std::filesystem::absolute(content).string());
  if (!data.empty()) engine::Folders::SetPersistentData(std::filesystem::absolute(data).string());
  engine::Folders::SetApplicationName("k47");
  if (!std::filesystem::is_directory(engine::Folders::Package() + "/AssetBundles")) {
    std::fprintf(stderr, "client: no game content in %s (give it with --content)\n",
                 engine::Folders::Package().c_str());
    return 1;
  }
  std::filesystem::create_directories(engine::Folders::PersistentData());
  if (!console || testLog) LogToFile(testLog);
  if (!logSecret.empty()) {
    std::ifstream secret(logSecret);
    std::string shared;
    std::getline(secret, shared);
    QxCommon::DebugConsoleRemote::Configure({logListener, shared});
  }
  if (webPort != 0) game::PlatformSettings::SetLocalWebServer(webPort);
  engine::WindowOptions window{.title = "Kingdoms", .fullscreen = fullscreen};
  if (!size.empty()) std::sscanf(size.c_str(), "%dx%d", &window.width, &window.height);
  return engine::App::Run(window, Boot);
}
