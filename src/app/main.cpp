// The client: opens the window, loads the first scene, whose root starts everything else.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "assets/Catalog.h"
#include "config/ConfigInitRuntime.h"
#include "engine/app/App.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Folders.h"
#include "engine/scene/Scene.h"

namespace {

constexpr std::string_view kFirstScene = "GameStart";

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
  CLI::App app("The game's client.");
  app.add_option("--content", content, "The installed package; by default \"content\" beside the program's folder");
  app.add_option("--data", data, "Where the player's settings, documents and patches are kept");
  CLI11_PARSE(app, argc, argv);

  if (!content.empty()) engine::Folders::SetPackage(std::filesystem::absolute(content).string());
  if (!data.empty()) engine::Folders::SetPersistentData(std::filesystem::absolute(data).string());
  engine::Folders::SetApplicationName("k47");
  if (!std::filesystem::is_directory(engine::Folders::Package() + "/AssetBundles")) {
    std::fprintf(stderr, "client: no game content in %s (give it with --content)\n",
                 engine::Folders::Package().c_str());
    return 1;
  }
  return engine::App::Run({.title = "Kingdoms"}, Boot);
}
