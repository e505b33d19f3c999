#pragma once

#include "common/text/ParseExcelStringTool.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace proto {
enum class GotoType : int32_t;
}

namespace tables {
struct MonsterModelDefine;
}

namespace game {

class RenderTextureTool;
class UIGridCount;
class UISelectGroup;

/// A band of raiders on the map: its name, level and strength, what beating it pays (the first defeat's rewards while
/// they are still to be had), whether the lord may attack it yet, and the way to the next band worth fighting.
class MonsterDetail : public WindowBase {
  REFLECTED;

 public:
  /// The reward list's titles, read again in the player's language whenever a monster window is made.
  static inline std::string FirstRewardTitle, NormalRewardTitle, GangBossRewardTitle, EnemyRewardTitle;
  static constexpr int monsterKillCondition = 12775;
  static constexpr int kAttackSet = 1, kLockedSet = 2;
  static constexpr int kVisibleRewards = 6;

  struct UI {
    REFLECTED;
    Ref<Text> typeName, level, power, itemTitle, enemyDesc, monsterLv;
    Ref<UIGridCount> itemGrid;
    Ref<ScrollRect> scroll;
    Ref<Image> icon;
    Ref<Node> powerObj, followObj;
    Ref<UISelectGroup> btnSelect;
    Ref<RenderTextureTool> render;
  };
  UI ui;
  Callback<void(GotoType)> callback;
  Maybe<const MonsterModelDefine> define;

  void Init(int monsterId, Callback<void(GotoType)> call, int64_t power);
  void OnClcik_Attack();
  void GotoTarget();
  Task<> SearchMonster();
  void OnClick_Close();
  /// Whether the open window shows a monster of this level and of one of the kinds in `names` ("12001:12002"; empty
  /// for any kind).
  bool IsMonster(std::string_view names, int level) const;
  static std::string GetTypeNameByType(int type);
  /// The reward pairs of a drop group as the grid shows them, best grade first.
  static List<IntPair> RewardsOf(int dropId, int bigType);

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void SetDropItem(int dropId, int bigType, bool showNum);

  /// Where the band's figure stands, out of sight, while the window is open.
  Ref<Node> stage_;
};

}  // namespace game
