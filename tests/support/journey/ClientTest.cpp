#include "support/journey/ClientTest.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "app/AppSettings.h"
#include "assets/AssetBundleManager.h"
#include "assets/AudioManagerExtension.h"
#include "city/hud/BtnUnlockController.h"
#include "city/scene/CityCamera.h"
#include "common/audio/AudioManager.h"
#include "config/ConfigInitRuntime.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/bundle/Bundle.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/io/Clock.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "engine/text/Unicode.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace test {

using namespace game;

namespace {

constexpr int64_t kStartTime = 1'767'268'800'000;  // Noon UTC on 1 January 2026.

constexpr char kEnglishSettings[] = R"({"SoudValue":1,"IsSoundOn":true,"MusicValue":0.5,"IsMusicOn":true,)"
                                    R"("GraphicLevel":1,"IsShowTittle":true,"IsShowVip":true,"Languange":1})";

}  // namespace

ClientTest::ClientTest(Unbooted) {
  Folders::SetPackage(BuildDir() / "content");
  Clock::MakeVirtual(kStartTime);
  Clock::SetTimeZone("UTC");
  int width = 1280, height = 720;
  if (const char* size = std::getenv("SCREEN_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
  Screen::SetSize(width, height);
  Preferences::SetString(std::string(GameSettingManager::SettingSaveName), kEnglishSettings);
}

ClientTest::ClientTest() : ClientTest(Unbooted{}) { BootServices(); }

void ClientTest::Speak(LanguageType language) {
  GameSettingManager& settings = GameSettingManager::GetInstance();
  const std::string key(GameSettingManager::SettingSaveName);
  settings.SaveToLocal();
  nlohmann::json record = nlohmann::json::parse(Preferences::GetString(key));
  record["Languange"] = std::to_underlying(language);
  Preferences::SetString(key, record.dump());
  settings.LoadLocalSetting();
  LanguageManager::SetCurLanguageType(language);
}

void ClientTest::BootServices() {
  Bundle::BuiltIn();
  AssetContainerCollector::Install();
  AssetBundleRefChecker::Install();
  ConfigInitRuntime::Install();
  AssetBundleManager::LoadManifest();
  SetupAssetContainers();
  AppSettings::Init();
  AudioManager::Init(New<AudioManagerExtension::AudioLoader>());
  LanguageManager::Init();
  TableLoaderExtension::Bake();
  UIManager::Instance().Init();
}

void ClientTest::Step(float seconds) {
  FollowTheClock(seconds);
  ScreenTest::Step(seconds);
}

bool ClientTest::PanToward(Vec2 point) {
  const Ref<Camera> camera = Camera::Main();
  const Ref<CameraTranslation> pan = camera ? camera->node->Get<CameraTranslation>() : nullptr;
  if (!pan || !pan->move) return false;
  // Where the ray through the point meets the ground.
  const Ray ray = camera->ScreenPointToRay(point);
  if (ray.direction.z == 0) return false;
  const Vec3 ground = ray.At(-ray.origin.z / ray.direction.z);
  pan->SetTarget(Vec3(ground.x, ground.y, 0), false);
  Advance(2s);
  return true;
}

std::string ClientTest::TextOf(std::string_view path) const {
  const Ref<Text> label = Find(path)->GetInChildren<Text>();
  if (!label) throw NoneError(fmt::format("there is no label at \"{}\"", path));
  return label->PlainText();
}

bool ClientTest::Shows(std::string_view words) const { return AllTexts().contains(words); }

std::string ClientTest::AllTexts() const {
  std::string all;
  for (const Ref<Text>& label : Scenes::FindAll<Text>()) all += label->PlainText() + '\n';
  return all;
}

std::vector<std::string> ClientTest::CutTexts(std::string_view path) const {
  const Ref<Node> root = Find(path);
  Layout::RebuildNow(root);
  std::vector<std::string> cut;
  for (const Ref<Text>& label : root->GetAllInChildren<Text>()) {
    if (label->CurrentLayout().truncated) cut.push_back(label->PlainText());
  }
  return cut;
}

std::vector<std::string> ClientTest::BrokenWords(std::string_view path) const {
  const Ref<Node> root = Find(path);
  Layout::RebuildNow(root);
  const auto inWord = [](char32_t c) { return c < 128 && std::isalnum(static_cast<int>(c)); };
  std::vector<std::string> broken;
  for (const Ref<Text>& label : root->GetAllInChildren<Text>()) {
    if (label->RichText() && label->Value().contains('<')) continue;  // the lines count the tags' characters
    const std::u32string characters = unicode::Decode(label->Value());
    const auto& lines = label->CurrentLayout().lines;
    std::string read;
    bool splits = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      const size_t end = std::min(lines[i].end, characters.size());
      read += (i == 0 ? "" : "|") + unicode::Encode(characters.substr(lines[i].start, end - lines[i].start));
      splits = splits || (i + 1 < lines.size() && end > 0 && end < characters.size() && inWord(characters[end - 1]) &&
                          inWord(characters[end]));
    }
    if (splits) broken.push_back(read);
  }
  return broken;
}

void ClientTest::PlayOnToMidnight() {
  constexpr int64_t kDay = 24LL * 3600 * 1000;
  const int64_t now = Clock::UnixMilliseconds();
  Clock::Advance(std::chrono::milliseconds((now / kDay + 1) * kDay - now) - 2s);
  Advance(4s);
}

bool ClientTest::Comes(std::string_view what, const std::function<bool()>& condition, Seconds limit) {
  if (RunUntil(condition, limit)) return true;
  ADD_FAILURE() << what << " did not come. Shown:\n" << AllTexts();
  return false;
}

void ClientTest::OpenBundle(const std::string& bundle) {
  const auto opening = AssetBundleManager::CacheAssetBundleAsync(bundle);
  RunUntil([&] { return !opening.IsPending(); });
}

void ClientTest::LoadScene(AC_Scenes::Items scene) {
  const std::string name(AC_Scenes::ToStringQuick(scene));
  OpenBundle(AC_Scenes::Container().GetBundleName(name));
  Scenes::Load(name);
  Frame(2);
}

void ClientTest::EnterCity() {
  LoadScene(AC_Scenes::Items::MyCity);
  // The HUD's first notice follows its buttons' unlock animations.
  RunUntil([&] { return IsShown("UnlockBtnWindow") || !BtnUnlockController::Instance()->IsWorking; }, 10s);
  DismissNotices();
}

void ClientTest::DismissNotices() {
  Frame(3);
  for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
    Tap("UnlockBtnWindow/close");
    Frame(3);
  }
  Frame(2);
}

void ClientTest::Picture(std::string_view name) {
  Advance(400ms);
  if (const char* folder = std::getenv("PICTURE_DIR")) {
    std::filesystem::create_directories(folder);
    Rendering::Capture().SavePng(fmt::format("{}/{}.png", folder, name));
  }
}

}  // namespace test
