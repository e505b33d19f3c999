#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace tables {
struct MonsterModelDefine;
}

namespace game {

class ItemShowView;
class RenderTextureTool;

/// A world boss on the map: who it is and where, its model, strength, health and the time it has left, what its kill
/// and taking part pay, and the player's team against it, which the window creates, opens or sends to attack.
class BossgardInfoWindow : public WindowBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Text> name, levle, postion, fightPower, showHp, countdown;
    Ref<RenderTextureTool> modleTool;
    Ref<Slider> slider;
    Ref<UIGridCount> killRewardGrid, atkRewardGrid, teamGrid;
    Ref<Node> detailsObj, atkObj, createObj;
  };
  UI ui;
  Ptr<SC_BossInfo> data;
  Maybe<const MonsterModelDefine> define;
  int type1 = 0;
  int type2 = 0;

  void Init(Ptr<SC_BossInfo> info, int sceneType, int sceneTypeSub);
  void RefreshTop();
  void RefreshLeft();
  void RefreshBottom();
  void RefreshContent();
  /// With one or two members it asks first; a started team closes the window.
  Task<> Attack();
  void OpenTeamUI();
  void OpenDetails();
  void Close();
  /// The health left as a percentage; 0 for a boss without health.
  static float HealthPercent(int currHp, int maxHp);

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  Ref<Node> stage_;
  void OnUpdate() override;
  void ShowRewards(const Ref<UIGridCount>& grid, int dropId);
  bool HasMembers() const;
};

/// One member of the team against the boss.
class BossgardPlayerItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<Image> icon;
    Ref<Text> name;
  };
  UI ui;
  Ptr<TeamUnitInfo> data;

  void SetData(Ptr<TeamUnitInfo> member);
};

/// One reward of the boss: the item with its count, marked as certain or possible.
class BossgardRewardItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<ItemShowView> item;
    Ref<Node> tag1, tag2;
  };
  UI ui;
  std::tuple<int32_t, int32_t, bool> data;

  void SetData(std::tuple<int32_t, int32_t, bool> reward);
};

/// The count of boss fights left, with the button that buys more.
class BossFightNum : public Component {
  REFLECTED;

 public:
  Ref<Text> text;

  void Refresh();
  void OnAddClick();
  /// Sends the purchase without waiting: the new count arrives as a push.
  Task<bool> OnBuyFightTime(int time);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
