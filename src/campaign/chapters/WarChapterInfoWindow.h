#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ArmyFormation;
class ButtonEffect;
class ItemShowView;
class RenderTextureTool;
class UISelectGroup;
class WarChapterHeros;

/// One instance before the player enters it: the enemy heroes, the rewards, the win condition, the best result, the
/// attempts of the day, the level it needs and what an entry costs. From here the player fights, sweeps an instance
/// won with the full score, or buys attempts; the server decides each.
class WarChapterInfoWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> title, winCondition, allowTimes, playerLv, scoreText, costNum;
  Ref<Image> costIcon;
  Ref<UIGridCount> rewardCount, scoreCount;
  Ref<Node> fight, quickFight;
  Ref<UISelectGroup> fightGroup, quickFightGroup;
  /// The picture of the enemy heroes' stage, which the window puts in the world while it lives.
  Ref<RenderTextureTool> heroPicture;
  Ref<WarChapterHeros> heros;
  Ref<ButtonEffect> addTimesBtn;

  int32_t chapterId = 0;
  Maybe<const GodsWarDefine> define;
  /// None while the player has no progress in the instance.
  Ptr<GodsWarJindu> serverData;
  /// The item and count of one entry.
  IntPair cost;
  List<int32_t> heroIds;
  List<IntPair> Rewards;

  void ShowData(int32_t id);
  /// Every fill again but the heroes, the title and the win condition.
  void UpdateData();
  void RefreshBtnState(Ptr<PlayerData> playerData);
  /// Attempts left and the entry paid for.
  bool EnableToFight() const;
  /// Won with the full score, attempts left and the entry paid for.
  bool EnableToQuickFight() const;

  void Fight();
  Task<> QuickFight();
  void BuyTimes();
  void OnGetConsumClicked();
  /// The picker's confirmation: every chosen army must have soldiers.
  Task<> ArmySubmit(Ptr<ArmyFormation> team);
  void ArmyCancle(Ptr<ArmyFormation> team);
  Task<bool> BuyTimesWithCount(int count);

 protected:
  void OnAwake() override;
  void OnDestroy() override;
  void DoEnable() override;
  void DoDisable() override;

 private:
  void Load();
  void ShowHeroes();
  void ShowRewards();
  void ShowTitle();
  void ShowScore();
  void ShowWinCondition();
  void ShowAttempts();
  void ShowPlayerLevel();
  void ShowCost();
  void ShowQuickFight();
  void ShowFight();
  void ShowAddTimes();
  void OnChapterChange();
  int32_t OwnedCost() const;
};

/// One reward of an instance, marked as the first clear's, certain or by chance.
class WarChapterInfoAwardItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<ItemShowView> item;
  Ref<UISelectGroup> types;

  using UIGridItemBase::ShowData;
  /// `type` 0 first clear, 1 certain, 2 by chance.
  void ShowData(IntPair data, int type);
};

}  // namespace game
