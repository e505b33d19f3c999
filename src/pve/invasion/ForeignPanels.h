#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class Hero;
class ItemShowView;
class UISelectGroup;

/// Donation kinds, as the server and the donation table number them.
enum class DonateType : int32_t { Resource = 1, Soldier = 2, Hero = 3, Item = 4 };

/// Steps an amount in whole units of `minNum`, never past what is owned: buttons add or take a unit, typing snaps down.
class ForeignInput : public Component {
  REFLECTED;

 public:
  Ref<InputField> input;
  Ref<Text> showTxt, addTxt, reduceTxt;
  Ref<Button> addBtn, reduceBtn;
  int32_t minNum = 1;
  int32_t maxNum = 0;
  int32_t currentNum = 0;
  Action OnChange;

  void Show(int32_t amount, int32_t step, int32_t maximum, Action onChange);
  void SetInputText(int32_t n);
  void Add();
  void Reduce();
  /// At the end of typing: any number, however large, negative or malformed, lands on a whole step.
  void Input(std::string text);
  void InputChange(std::string text);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// A row of the resource, soldier and item donations: what is given, how much is owned, and the stepper.
class ForeignItemBase : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<ForeignInput> input;
  Ref<Image> BgImage, iconImage;
  Ref<Text> nameTxt, OwnTxt;
  Ref<ItemShowView> item;
  Maybe<const WokouJXDefine> define;
  int32_t itemId = 0;
  Action OnChange;

  using UIGridItemBase::ShowData;
  void Show(Maybe<const WokouJXDefine> row, int32_t id, int32_t owned, Action onChange);
  int32_t currentNum() const;
  int32_t currentItemId() const { return itemId; }
  int32_t currentHonor() const;
  int32_t currentDefence() const;
  /// Whole units of the row's step times the gain per unit; a row without a rule or a step gains nothing.
  static int32_t Gain(int32_t amount, int32_t operMin, int32_t perUnit);

 private:
  void OnInputChange();
};

/// The common part of the donation panels: the rows, the preview of what the choice adds, and the submit.
class ForeignBasePanel : public Component {
  REFLECTED;

 public:
  Ref<UIGridCount> gridCount;
  Ref<Button> submitBtn;
  /// Look 1: something to give; look 2: nothing.
  Ref<UISelectGroup> btnSelect;
  Ref<Node> noObj;
  Ref<Text> noObjTxt;
  Callback<void(int32_t, int32_t)> OnChange;
  Ptr<SC_WKMainPanel> foreignData;
  int32_t currentFunc = 0;
  List<Ref<ForeignItemBase>> lists;

  virtual void Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange);
  virtual Task<> SubmitBtn();
  virtual void AddListener();
  virtual void RemoveListener();
  virtual void OnValueChange();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// Fills the rows of the donation table for the event and `currentFunc`, owned amounts from the bag.
  void FillFromTable();
  int32_t WaidiId() const;
  void OnSubmitClick();
};

class ForeignResPanel : public ForeignBasePanel {
  REFLECTED;

 public:
  void Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange) override;
};

class ForeignItemPanel : public ForeignBasePanel {
  REFLECTED;

 public:
  void Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange) override;
  void OnValueChange() override;
};

class ForeignSoldierPanel : public ForeignBasePanel {
  REFLECTED;

 public:
  void Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange) override;
};

class ForeignHeroItem;

/// Heroes to send to the wall: idle ones and those already defending (these first), up to the event's limit.
class ForeignHeroPanel : public ForeignBasePanel {
  REFLECTED;

 public:
  List<Ptr<Hero>> currentHero;
  Ref<Text> currentCount;
  int32_t dispatchHeroCount = 0;
  int32_t max = 0;

  void Show(Ptr<SC_WKMainPanel> data, Callback<void(int32_t, int32_t)> onChange) override;
  Task<> SubmitBtn() override;
  void AddListener() override;
  void RemoveListener() override;
  void SetHeros();
  void CaculateValue();
  void OnHeroChange(Ref<ForeignHeroItem> row);

 private:
  void OnOneHero(Ptr<Hero> hero);
};

class ForeignHeroItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Image> iconImg, bgImg, selectImg;
  Ref<Text> nameTxt, timeTxt;
  Ref<Node> select;
  Ref<Toggle> toggle;
  Ptr<Hero> hero;
  Callback<void(Ref<ForeignHeroItem>)> OnValueChange;

  using UIGridItemBase::ShowData;
  void Show(Ptr<Hero> shown, Callback<void(Ref<ForeignHeroItem>)> onChange);
  void SetTimeTxt(int64_t end);
  void Select(bool value);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The left column of every stage: the event's name and picture, the stage's name, description and count-down.
class ForeignLeftPanel : public Component {
  REFLECTED;

 public:
  static constexpr int32_t Stage1 = 30200, Stage2 = 30201, Stage3 = 30202, Stage4 = 30203, Stage5 = 30204;

  Ref<Text> nameTxt, titleTxt, descTxt;
  Ref<Image> iconImg;

  void Show(const Ptr<SC_WKMainPanel>& data);
  void SetStage(const Ptr<SC_WKMainPanel>& data);
  static std::string GetStageDesc(int32_t stage);
  static std::string GetStageName(int32_t stage);
};

class ForeignWallLevel : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Text> levelTxt;
  Ref<Node> lineObj;

  using UIGridItemBase::ShowData;
  void Show(int32_t level, bool last);
};

/// The wall's defence against its maximum, the preview of a donation, and the level marks along the bar.
class ForeignWallSlider : public Component {
  REFLECTED;

 public:
  static constexpr float width = 585.0f;

  Ref<Image> slider, sliderAddImg;
  Ref<Text> defenceNum, defenceAdd, defenceTotal;
  Ref<UIGridCount> levelGrid;
  Maybe<const WokouDefine> define;

  void Show(int32_t id, int32_t current);
  void SetSliderAdd(int32_t current, int32_t add);
  void SetLevelGrid(Maybe<const WokouDefine> row);
  void SetText(int32_t current, int32_t add, int32_t maximum);
  /// value / maximum, and an empty bar for a maximum of 0.
  static float Fill(double value, double maximum);
};

/// One line of the event's news: a tip text with the server's values, and its time.
class ForeignRecordItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Text> content, date;
  Ref<Image> background;
  Ptr<WokouPaper> reportData;

  using UIGridItemBase::ShowData;
  void ShowData(Ptr<WokouPaper> paper, int32_t index);
};

}  // namespace game
