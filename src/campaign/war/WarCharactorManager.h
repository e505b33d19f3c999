#pragma once

#include <map>

#include "campaign/map/WarMapData.h"
#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIGridCount;
class UISelectGroup;
class WarBuffIconItem;

/// What a unit view shows of its area.
struct WarCharactor {
  int32_t Id = 0;
  Ptr<WarTerrain> warTerrain;
  int32_t heroId = 0, heroHp = 0, heroHpMax = 0, soldId = 0, soldNum = 0, soldNumMax = 0;
  int32_t energyCount = 0;
  bool isDied = false;
  int32_t armyType = 0;
  List<Ptr<GodsWarBuffItem>> buffs;
};

/// A view standing on one cell for one area: a unit or a camp.
class WarCharactorBase : public Component {
  REFLECTED;

 public:
  Ref<Node> HpObj;
  int32_t posId = 0;
  int32_t serverId = 0;
  Ptr<WarTerrain> warTerrain;
  bool isDied = false;

  virtual void SetData(const Ptr<GodsWarArea>& area);
  /// Refreshes from the manager's area of the same id; a view that died is never refreshed again.
  virtual void UpdateNewArea();
  virtual void Died() {}
  void SetPosition();
};

/// The overhead panel of a unit: its health, energy, initial, side and buffs.
class WarCharactorUI : public Component {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Image> soldierIcon;
    Ref<Text> heroName;
    Ref<Image> selfHpSlider, enemyHpSlider;
    /// One pip a point of energy, ten at most.
    Ref<UIGridCount> energyCount;
    /// Key 1 the player's look, key 2 the enemy's.
    Ref<UISelectGroup> flagSelect, hpSelect;
    Ref<Node> buffGrid;
  };

  TransformData data;
  Ref<Node> Root;
  /// The unit the panel follows, from a layer of panels above every unit.
  Ref<Node> charactor;
  Ptr<WarCharactor> warCharactor;

  void ShowData(Ptr<WarCharactor> shown);
  void SetVisible(bool visible);
  /// (hero + soldiers) over their maxima, 0 when both maxima are 0.
  static float HpFill(const WarCharactor& shown);

 protected:
  void OnLateUpdate() override;

 private:
  void SetSoldierHp();
  void SetEnergyCount();
  void SetHeroName();
  void SetSoldierIcon();
  void SetFlag();
  void SetBuff();
};

/// The detail panel of one unit: its soldiers, its hero, its health and its energy.
class WarCharactorBaseUI : public Component {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Image> soldierIcon;
    Ref<Text> soldierName, soldierCount, soldierType;
    Ref<Image> heroIcon;
    Ref<Text> heroName;
    Ref<Image> hpSlider;
    Ref<Text> actionCount;
  };

  TransformData data;
  Ptr<WarCharactor> warCharactor;

  void ShowData(Ptr<WarCharactor> shown);
  void SetSoldierIcon();
  void SetSoldierName();
  void SetSoldierType();
  void SetSoldierHp();
  void SetHeroIcon();
  void SetHeroName();
  void SetEnergyCount();
  /// The soldiers left over their most, 0 when the most is 0.
  static float SoldierFill(const WarCharactor& shown);
};

/// A unit on the map, led by a hero.
class WarCharactorItem : public WarCharactorBase {
  REFLECTED;

 public:
  Ref<WarCharactorUI> HpUI;
  Ref<Image> headIcon;
  Ref<Node> Root;
  Ptr<WarCharactor> warCharactor;
  Ptr<GodsWarArea> area;
  /// The effects the unit carries, by name.
  std::map<std::string, Ref<Node>, std::less<>> effects;
  /// The buffs gained since the update before.
  List<Ptr<GodsWarBuffItem>> buffGot;

  void SetData(const Ptr<GodsWarArea>& shown) override;
  void Died() override;
  void SetBuff(const std::string& effectName);
  void CreateBuff(const std::string& effectName);
  void HideEffect(bool hide);
  void ReleaseEffect();

 protected:
  void OnDestroy() override;

 private:
  void AnalysisBuffGot(const GodsWarArea& shown);
  void SetCharactorData();
  void SerHero();
  void UpdateActionState();
  void UpdateCampBuff();
  void UpdateMapBuff();
  void SetTreeState();
  void UpdateFogView();
  void Leave();
};

/// The units on the map by server id.
class WarCharactorManager : public Component {
  REFLECTED;

 public:
  /// The layer of the units' overhead panels, above every unit.
  Ref<Node> hpParent;
  std::map<int32_t, Ref<WarCharactorItem>> selfs, enemys, all;

  void CreateCharator(const Ptr<GodsWarArea>& area);
  /// Refreshes every unit and takes the dead off the map.
  void UpdateAllCharator();
  Ref<WarCharactorItem> GetCharItem(int32_t serverId) const;
  void ReleaseCharator(Ref<WarCharactorItem> item);

 private:
  void AddToList(const Ptr<GodsWarArea>& area, const Ref<WarCharactorItem>& item);
  static void AddToDic(const Ref<WarCharactorItem>& item, std::map<int32_t, Ref<WarCharactorItem>>& dictionary);
  void RemoveFromDictionary(int32_t serverId);
};

/// The label over a camp: its name, its short type name and its side's flag.
class WarCampUI : public Component {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Text> campName, campType;
    /// Flags by the bit of their key: the first is keyed 1, the next 2, then 4.
    List<Ref<Node>> flagGroup;
    /// The camp view that the label stands over.
    Ref<Node> camp;
  };

  TransformData data;
  Ptr<GodsWarArea> area;
  Maybe<const GodsWarArmyIconDefine> define;

  /// A camp of no army type leaves the label as it was.
  void ShowData(const Ptr<GodsWarArea>& shown);
  void SetCampName();
  void SetCampType();
  void SetCampFlagType();

 protected:
  void OnLateUpdate() override;
};

/// A camp or base on the map. It stays where it is when it falls.
class WarCampItem : public WarCharactorBase {
  REFLECTED;

 public:
  Ref<Image> image;
  Ref<WarCampUI> HpUI;

  void SetData(const Ptr<GodsWarArea>& shown) override;
  void SetCampIcon();
};

/// The camps on the map by server id; they are drawn once, when the map opens.
class WarCampManager : public Component {
  REFLECTED;

 public:
  /// The layer of the camps' labels, above every unit.
  Ref<Node> hpParent;
  std::map<int32_t, Ref<WarCampItem>> campDic;

  void CreateCamp(const Ptr<GodsWarArea>& area);
  void UpdateAllCamp();
  Ref<WarCampItem> GetCampItem(int32_t serverId) const;
  void AddToDic(const Ref<WarCampItem>& item);
};

}  // namespace game
