#pragma once

#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"

namespace engine {
class Image;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace proto {
struct SC_CityVieInfo;
struct CityVieAllInfo;
struct GangVieInfo;
}  // namespace proto

namespace game {

class CityBetWindow;
class RankRewards;
class RankReward;
class UISelectGroup;
class UIToggleGroup;

/// One city of the contest in the city list, with a badge for how the player stands there.
class CityBetSelectItem : public EasyGridItem {
  REFLECTED;

 public:
  int32_t id = 0;
  std::string title;
  Ref<Text> nameText;
  Ref<CityBetWindow> window;
  /// States 1 to 8: ranks 1 to 5, ranked lower, not pledged, fighting.
  Ref<UISelectGroup> badge;

  using EasyGridItem::SetData;
  void SetData(const std::any& data) override;
  void ShowData(const Ptr<CityVieAllInfo>& info);
  void SetRank(int32_t r);
  void OnClick();
};

/// One guild of the contest: its pledge, and in the battle the toggle that chooses it for support.
class CityBetGangItem : public EasyGridItem {
  REFLECTED;

 public:
  int64_t gangId = 0;
  Callback<void(int64_t)> OnSelect;
  Ref<Image> flag;
  Ref<Text> nameText, titleText, amountText;
  Ref<Toggle> toggle;
  Ref<Node> supportMark;

  void ShowData(const GangVieInfo& gang, std::string_view title, std::string_view amount,
                Callback<void(int64_t)> onSelect);
  void EnableToggle(bool on);
  void Toggle(bool b);
  void Surport(bool b);
  using EasyGridItem::Select;
  void Select(bool b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// A perk or effect of the city and its value.
class CityBetInfoItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<Text> titleText, valueText;

  void ShowData(std::string_view content, std::string_view num);
};

/// One band of the rank rewards: its ranks and its items.
class CityBetListItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<Text> rankText;
  Ref<EasyGrid> items;

  void Show(const RankReward& band, int32_t nextRank, bool last);
};

/// The contest for one city at a time: the guilds and their pledges, the city's perks, the rank rewards, and below
/// either the pledging count-down or the player's score, with the ways to pledge, support, join and call to battle.
class CityBetWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int kTipsId = 12147;

  Ptr<SC_CityVieInfo> cityData;
  int32_t id = 0;
  List<int32_t> citys;
  int64_t suportGangId = 0;
  Ptr<RankRewards> rankRewards;

  Ref<EasyGrid> gangGrid, effectGrid, rankGrid, cityGrid;
  Ref<engine::ToggleGroup> gangToggles;
  Ref<Text> cityTitle, middleCityTitle, gangListTitle, countDownText, myScoreText, myRankText, callTimerText;
  Ref<Node> cityListPanel, massBtn, joinBtn, supportBtn, callTimerPanel;
  Ref<UISelectGroup> buttonGroup, bottomPanel;
  Ref<UIToggleGroup> cityMenu;

  void DoEnable() override;
  void DoDisable() override;
  void DynamicCall(const List<std::string>& param) override;

  void SetDataById(int32_t cityId);
  Task<> OnSelectCity(int32_t cityId, std::string title);
  void OnMenuSelet(std::string value);
  void SetRewardDefine(int32_t type);
  void ShowData(const Ptr<SC_CityVieInfo>& data);

  Task<> ShowBetWindow();
  Task<> ShowRecordWindow();
  Task<> ShowScoreWindow();
  void SupportGang();
  Task<> Support();
  void MassBattle();
  void SetArmy();
  Task<> ArmySubmit(int32_t army);
  void ArmyCancel(int32_t army);
  void ShowCitySelect();
  void HideCitySelect();
  void ShowPPTWindow();
  void OnClick_Close();

 private:
  void InitMenu();
  void SetGangTitle();
  void SetGangInfo();
  void SetInfos();
  void SetRank();
  void SetBottonInfo();
  void SetBetInfo();
  void SetScoreInfo();
  void ShowCitys();
  void InitScoreBtns();
  void OnSelectGang(int64_t gangId);
  Task<> UpdateData();
  bool Fighting() const;
};

}  // namespace game
