#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "social/mail/MailBaseWindow.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class UIContentHeightFitter;
class UIContentSizeFitter;
class UIGridCount;
class UIResourceItem;

/// One army in a scout or gathering report: its owner and one soldier view per group, or only "???" in each when the
/// scouts could not make the groups out.
class SearchSoldierGroup : public Component {
  REFLECTED;

 public:
  Ref<Text> nameLbl;
  Ref<UIGridCount> gridCount;
  Ptr<MailArmyInfo> mailData;
  Ref<UIContentHeightFitter> teamFitter, teamPanelFitter;

  void SetData(Ptr<MailArmyInfo> data, bool show);

 protected:
  void OnCreate() override;

 private:
  /// The caption before the owner's name, as the template has it.
  std::string prefix_;
};

/// The player's scout report on another lord's city. How much it tells depends on the scouts' detail level.
class SearchWindow : public MailBaseWindow {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Text> lvLbl, vipLbl, timeLbl, nameLbl, partyLbl, buildLbl, fightLbl;
    Ref<Image> headImg;
    Ref<UIResourceItem> woodItem, foodItem, ironItem, stoneItem;
    Ref<Text> enemyNum, cityDefenceLbl;
    Ref<UIGridCount> gridCount;
    Ref<Button> cordBtn;
    Ref<Text> cordLbl;
    Ref<UIContentSizeFitter> sizeFitter;
    Ref<Text> armyScienceLbl, developScienceLbl, assistantScienceLbl;
  };
  TransformData data;
  Ptr<SpecialMailZhencha> specialMailData;

  void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) override;
  void AddListener() override;
  void RemoveListener() override;
  void CordBtn();
  bool IsShowArmy(const MailArmyInfo& info) const;

  /// The troops of every army, in the words the detail level allows.
  static std::string TroopText(int total, int chaju);
  static std::string ScienceText(const List<Ptr<MailKejiInfo>>& kejis, int type, int chaju);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// The player's scout report on a city of the map.
class SearchOtherWindow : public MailBaseWindow {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Text> timeLbl, nameLbl, partyLbl;
    Ref<Image> headImg;
    Ref<Text> enemyNum;
    Ref<UIGridCount> gridCount;
    Ref<Button> cordBtn;
    Ref<Text> cordLbl;
  };
  TransformData data;
  Ptr<SpecialMailZhCCity> specialMailData;

  void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) override;
  void AddListener() override;
  void RemoveListener() override;
  void CordBtn();
  bool IsShowArmy(const MailArmyInfo& info) const;

  static std::string TroopText(int total, int chaju);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // The template's picture, for a city that the tables do not know.
  Ref<Sprite> unknownCity_;
};

/// The notice that another lord scouted the player.
class BeSearchedWindow : public MailBaseWindow {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Button> selfCordBtn, targetCordBtn;
    Ref<Image> headImg;
    Ref<Text> nameLbl, partyLbl, targetLbl, targetCordLbl, selflbl, selfCordLbl, timeLbl, warningLbl;
  };
  TransformData data;
  Ptr<SpecialMailBeiZhencha> specialMailData;

  void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) override;
  void AddListener() override;
  void RemoveListener() override;
  void SelfCordBtn();
  void TargetCordBtn();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
