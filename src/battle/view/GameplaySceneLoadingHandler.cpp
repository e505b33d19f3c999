/*
 * Collects the soldiers and heroes of a battle as config ids, turns them into asset bundle names,
 * and loads those bundles together with the battle effects before the fight is shown. Both
 * constructors reduce their input to one preview, which the loading coroutine then reads. Every id
 * is resolved before a request is built, so a missing row fails before loading starts. The layer
 * helpers at the end look up their layer once and cache it.
 */
#include "battle/view/GameplaySceneLoadingHandler.h"

#include "assets/AC_Battle.h"
#include "assets/AC_Characters.h"
#include "assets/AssetContainer.h"
#include "battle/logic/GameplayContext.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "protocol/battle/LiveBattle.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {

constexpr int kBattlePreloadFailed = 10620;

/// The bundle that holds the figure of a hero row in the character container; empty when the pack has no such figure.
std::string HeroBundle(const tables::HeroDefine& hero) {
  const auto& assets = AC_Characters::Container().AssetsDic();
  const auto found = assets.find(hero.Model);
  return found == assets.end() ? std::string() : found->second.AssetBundleName;
}

}  // namespace

// A null preview becomes an empty one, so the loading code and Preview() can dereference it
// unchecked.
GameplaySceneLoadingHandler::GameplaySceneLoadingHandler(Ptr<proto::BattlePreview> preview)
    : _battlePreview(preview ? std::move(preview) : New<proto::BattlePreview>()) {}

GameplaySceneLoadingHandler::GameplaySceneLoadingHandler(const proto::BattleInitData& initData)
    : _battlePreview(New<proto::BattlePreview>()) {
  for (const auto& actor : initData.ActorDatas) {
    if (!actor) continue;
    // Hero and soldier are tested separately, so one actor can add to both lists, to one or to
    // neither. Repeated ids are kept.
    if (GameplayContext::HasHeroInFormation(*actor)) _battlePreview->Heroes.push_back(actor->HeroConfigId);
    if (GameplayContext::HasSoldierInFormation(*actor)) _battlePreview->Soldiers.push_back(actor->SoldierConfigId);
  }
}

Task<> GameplaySceneLoadingHandler::StartSceneLoadingHandle(Ptr<ILoadingView> loadingView) {
  List<std::string> bundles;
  bool resolved = true;
  for (const int id : _battlePreview->Soldiers) {
    const auto soldier = ToSoldierDefine(id);
    if (!soldier) {
      resolved = false;
      break;
    }
    // A soldier's Model is used as the bundle name directly, while a hero's is first looked up in
    // the character container.
    bundles.push_back(soldier->Model);
  }
  for (const int id : _battlePreview->Heroes) {
    // After a soldier has failed to resolve, no hero is looked up.
    if (!resolved) break;
    const auto hero = ToHeroDefine(id);
    if (!hero) {
      resolved = false;
      break;
    }
    // A hero whose figure the pack lacks fights unseen (the scene's objects warn of it again); the battle still plays.
    std::string bundle = HeroBundle(*hero);
    if (bundle.empty()) {
      Log::Warning("GameplaySceneLoadingHandler: hero {0} has no figure {1} to preload", id, hero->Model);
      continue;
    }
    bundles.push_back(std::move(bundle));
  }
  if (!resolved) {
    Log::Error("战场预加载失败, 一般是英雄配置找不到，留意一下前面的警告");
    UIUtils::SimpleTips(ToLanguage(kBattlePreloadFailed));
    throw KeyError("the battle's figures cannot be preloaded");
  }
  List<Ptr<PreloadRequest>> requests;
  auto effects = New<PreloadRequest>();
  effects->Container = &AC_Battle::Container();
  const auto& battleBundles = AC_Battle::Container().BundleAssets();
  if (battleBundles.contains("battle_effect")) {
    for (const AssetItem& item : battleBundles.at("battle_effect")) effects->AssetNames.push_back(item.ItemName);
  }
  requests.push_back(effects);
  // Only one container is passed in, so only the first request is taken; with no character
  // request, the effects load alone.
  const auto characters = AssetContainer::CreateRequestsByBundleList(bundles, {&AC_Characters::Container()});
  if (!characters.empty()) requests.push_back(characters.front());
  co_await AssetContainer::PreLoadContainers(
      [loadingView](float fraction, std::string_view) {
        // Maps the preload's own progress onto the last 0.3 of the bar, matching HandlePercent: a
        // fraction of 0.5 shows as 0.85.
        if (loadingView) loadingView->SetProgress(0.7f + 0.3f * fraction);
      },
      requests);
  Log::Info("PrepareAssets complete!");
}

int GameplayLayers::Gameplay() {
  static const int layer = Layers::FromName("Gameplay");
  return layer;
}

int GameplayLayers::TerrainMask() {
  static const int layer = Layers::FromName("Terrain");
  // A negative index gives an empty mask, as shifting by it would be undefined; index 8 would give
  // 256.
  return layer < 0 ? 0 : 1 << layer;
}

}  // namespace game
