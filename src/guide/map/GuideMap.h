#pragma once

#include "common/pool/MaterialPool.h"
#include "engine/scene/Component.h"
#include "ui/widgets/ModelContainers.h"

namespace engine {
class TweenAnimation;
}  // namespace engine

namespace game {

class GuideMapCtrl;
class WorldMapItem;
class WorldMapStage;

/// The holder through which the tutorial's steps reach the introduction map.
class GuideMap {
 public:
  /// Made again with every reset of the client.
  static GuideMap& Instance();

  /// None while the introduction scene is not loaded.
  Ref<GuideMapCtrl> GuideMapCtrl;
  /// The view of the first staged city, which the steps point at; it keeps its last value.
  Ref<WorldMapItem> MapItem;
};

/// An army of the introduction: its commander's and soldiers' figures and, on its child "Arrow", its march.
class GuideMapArmyItem : public Component {
  REFLECTED;

  struct UI {
    REFLECTED;
    Ref<CharacterContainer> generalModel;
    List<Ref<CharacterContainer>> soldierModel;
  };

  static constexpr std::string_view kArrow = "Arrow";

  UI ui;

  /// The commander takes the first model; the soldiers keep theirs.
  void Init(std::string_view modelName1, std::string_view modelName2);
  void UpdateGeneralModel(std::string_view modelName);
  void UpdateSoldierModel(std::string_view modelName);

 protected:
  void OnCreate() override;
};

/// The introduction map: a small world on which the client alone stages a war. Cities are placed on tiles, six armies
/// march and three of them fight while the story is told, then the camera moves and the clouds close. Nothing of it
/// comes from the server.
class GuideMapCtrl : public Component, public IGetMaterialPool {
  REFLECTED;

 public:
  enum class PlayScene { Scene1 = 0, Scene2 = 1, Scene3 = 2 };

  struct UI {
    REFLECTED;
    Ref<WorldMapStage> mapManager;
    Ref<Node> model;
    Ref<GuideMapArmyItem> army, army1, army2;
    Ref<Node> roleArmy;
    Ref<TweenAnimation> cameraAnimation;
  };

  UI ui;
  Vec2Int viewPoint{46, 69};
  int32_t playCount = 0;

  /// Scene1 ends half a second into the clouds; the other two change nothing.
  Task<> Play(PlayScene scene);
  MaterialPool& GetMaterialPool() override;
  void ShowMainCityMask(bool show);
  void InitCity(int level);
  Task<> PlayScene1();
  Task<> PlayScene2();
  Task<> PlayScene3();
  /// Ends when the dialog has; the answer does not matter here.
  Task<> GuideDialog(int id, float waitTime);
  Task<> GetHero(int heroId);
  Task<> InitModel(std::string name, Vec2 point);
  /// Types 1 to 3 are the three army templates; any other throws.
  Task<Ref<Node>> InitArmy(int type, Vec2 startPoint);
  Task<Ref<Node>> InitRoleArmy(Vec2 point);
  Task<> InitArmyModel(Ref<GuideMapArmyItem> army, std::string generalModelName, std::string soldierModelName);
  Task<> PlayAnimation(Ref<Node> army, int actionEnum);
  Task<> StartMoveArmy(Ref<Node> army, Vec2 endPoint, float time);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  Ref<Node> Copy(const Ref<Node>& prototype, Vec2 point);
  std::unique_ptr<MaterialPool> materialPool_;
};

}  // namespace game
