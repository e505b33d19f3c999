#pragma once

#include "city/research/ScienceBlockData.h"
#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class CityBuilding;
class Timer;
class UITextTime;

/// A technology's name, level and its bonus now and at the next level.
class ScienceTopInfo : public Component {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Image> iconImg;
    Ref<Text> nameLbl, levelLbl, propertyLbl, propertyNumLbl, propertyAddLbl, fightNumLbl, fightAddLbl;
    Ref<Node> arrows, propertyObj;
  };
  TransformData data;
  Ptr<ScienceBlockData> scienceData;
  Maybe<const ScienceLevelDefine> currentLevelDefine, nextLevelDefine;

  void SetData(const Ptr<ScienceBlockData>& item, Maybe<const ScienceLevelDefine> current,
               Maybe<const ScienceLevelDefine> next);

 private:
  void InitData();
  void SpecialScience();
  void SetPropertyAndFightAdd(Maybe<const AdditiveDefine> bonus, const ScienceLevelDefine& row);
  void SetPropertyAndFight(Maybe<const AdditiveDefine> bonus, const ScienceLevelDefine& row);
};

/// One requirement of the next level, with the button that helps to meet it.
class ScienceScrollItem : public Component {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Image> iconImg;
    Ref<Text> descriptionLbl;
    Ref<Node> completeObj, uncompleteObj;
    Ref<Button> gotBtn;
  };
  TransformData data;
  Ptr<ScienceScrollItemData> itemData;
  bool finish = false;
  /// The first prerequisite row of its list: an any-of list names its first alternative without the joining word.
  bool firstPrerequisite = false;
  Ptr<CityBuilding> build;
  Ptr<ScienceBlockData> preData, otherData;
  Ptr<Timer> countDownTimer;

  void SetData(const Ptr<ScienceScrollItemData>& row, bool finished);
  void GotBtn();

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  void InitData();
  void ShowComplete(bool done);
  void WriteOtherLearning(int seconds);
  void BuildBtn();
  void PreConditionBtn();
  void OtherLearningBtn();
  void ResourceBtn();
};

/// The requirements of a technology's next level, one row each, in order.
class ScienceScrollInfo : public Component {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Node> itemObj;
    Ref<ScrollRect> scorllRect;
    Ref<Node> scrollContent;
  };
  TransformData data;
  List<Ref<ScienceScrollItem>> items;
  List<Ptr<ScienceScrollItemData>> datas;
  bool finish = false;

  void SetData(const List<Ptr<ScienceScrollItemData>>& rows, bool finished);
  /// Again with the stored rows, when the player's resources change.
  void UpdateData();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void CreateItem(const Ptr<ScienceScrollItemData>& row, bool firstPrerequisite);
  void HideAll();
};

}  // namespace game
