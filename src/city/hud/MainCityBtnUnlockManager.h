#pragma once

#include <map>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
class Sprite;
class Text;
class LayoutHint;
}  // namespace engine

namespace tables {
struct CityBtnUnlockDefine;
}

namespace game {

class ButtonEffect;
class CityBtnUnlockData;

/// Shows a HUD button only while its feature is unlocked, and plays its appearance.
class MainCityBtnState : public Component {
  REFLECTED;

  /// The CityBtnUnlock row; 0 for a button that is always there.
  int id = 0;
  /// The button shows only while this activity is open; 0 or less for none.
  int activeOpenId = 0;
  Ref<Node> btnObj;
  Ref<Node> effect;
  /// Left out of the bar's layout while locked, so the bar closes up.
  Ref<LayoutHint> element;
  /// Unlocks itself, with its animation, once its conditions hold.
  bool AutoActive = false;

  Maybe<const tables::CityBtnUnlockDefine> Define();
  /// The row's first condition and its chapter condition, as "kind:value" and "quest:state" pairs.
  Ptr<const IntPair> CommonCon();
  Ptr<const IntPair> ChapterCon();
  /// The chapter that lists the chapter condition's quest.
  int ChapterNum();
  void InitData();
  bool IsActiveOpen() const;
  void SetUnlockState(bool state);
  Task<> UnlockBtnSelf();
  /// Opens the folding bar that holds the button, if it is folded.
  Task<> OpenTopBar();
  Task<> DoBtnLockAnimation();
  Task<> DoBtnStateAnimation();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Listens to, or lets go of, the state that decides whether the button shows.
  void Follow(bool on);
  void OnPlayerData(Ptr<PlayerData> data);

  Maybe<const tables::CityBtnUnlockDefine> define_;
  bool unlocking_ = false;
};

/// A preview of a feature still locked. When the feature unlocks, a trail flies from it to the real button.
class MainCityBtnLock : public Component {
  REFLECTED;

  struct TransformData {
    REFLECTED;
    Ref<Image> icon;
    Ref<Text> name;
    Ref<Node> trailEff;
    Ref<ButtonEffect> btnEffect;
  };

  TransformData data;
  Ptr<const CityBtnUnlockData> define;

  void ShowData(Ref<Sprite> icon, std::string_view name, Ptr<const CityBtnUnlockData> row);
  /// Tells what the feature still lacks.
  void OnClick();
  Task<> ShowEffect(Vec3 tarPos);
  void SetButtonEffect();
};

/// Finds the HUD's unlockable buttons, previews the next group of locked features and plays a button's unlock.
class MainCityBtnUnlockManager : public Component {
  REFLECTED;

  /// Where the unlockable buttons are.
  List<Ref<Node>> Parents;
  /// Holds the previews; shown only while there are some.
  Ref<Node> btnLockParent;
  List<Ref<MainCityBtnState>> cityBtns;
  std::map<int, Ref<MainCityBtnLock>> lockBtns;
  /// Rows that can be previewed and are not yet unlocked; only shrinks.
  Ptr<List<Ptr<const CityBtnUnlockData>>> cityDatas;
  Ptr<List<Ptr<const CityBtnUnlockData>>> showDatas;

  void ShowLockBtn();
  Task<> ExcuteBtnAnimaiton(int id);
  Task<> DoLockAnimation(Ref<MainCityBtnState> btn);
  void ReleaseLockBtn(int id);
  void SetSceneChange(bool enable);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTiggerBtnChange(Ptr<SC_TiggerHeroBtn> data);
  void InitCityBtns();
  void AnalysisDatas();
  void SetLockBtn();
  void RemoveUnlockBtn();
  bool SelectShowLockBtn();
  List<Ptr<const CityBtnUnlockData>> GetShowData() const;
  void ReleaseAndCreate(const List<Ptr<const CityBtnUnlockData>>& rows);
  void CreateCityBtnLock(const Ptr<const CityBtnUnlockData>& row);
};

/// Whether the city scene is the one shown.
bool IsInCityScene();

}  // namespace game
