#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/widgets/BindableProperty.h"

namespace proto {
struct RankFightStruct;
struct SC_GetRankFightPanel;
}  // namespace proto

namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class ItemShowView;
class UIGridCount;

/// One place of a rank race: its medal or number, its holder (a hero in the hero race), and its rewards.
class RankActivityViewItem : public Component {
  REFLECTED;

 public:
  static constexpr int kHeroPower = 2;

  List<Ref<Node>> ThreeOderObgs;
  Ref<Text> IndexTxt, NameTxt, RankTxt;
  Ref<Image> HeadIcon;
  Ref<Image> HeroIcon, HeroBg;
  Ref<Text> HeroName, HeroFightTxt;
  Ref<Node> HeroGroup;
  List<Ref<ItemShowView>> Items;
  List<Ref<Node>> EmptyObjs, NotEmptyObjs;

  void Show(const RankFightStruct& data, int type);

 private:
  /// False, with the hero group left undrawn, when the place holds no known hero.
  bool ShowHero(const RankFightStruct& data);
  void ShowRewards(int index, int type);
};

/// A rank race: the top places with their rewards, the player's own place, the time left, and a way to climb.
class RankActivityView : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  static constexpr int kPlacesListed = 10;

  List<Ref<Node>> OpenItems, NotOpenItems;
  Ref<ScrollRect> ScrollView;
  Ref<UIGridCount> Places;
  Ref<Text> TimeTxt, TittleTxt, MyIndexTxt, GotoTxt;
  Ref<Image> BanerImgBg, BanerImgFront, BanerImgFrontLeft;

  int _pageCode = 0;
  Maybe<const RankFightDefine> _rank;
  int _rankType = 0;
  Ptr<SC_GetRankFightPanel> _mes;
  double _mesGetTime = 0;
  BindableProperty<int> _timeCountDown;

  /// The rows with a name, in table order: one page each.
  static const List<Maybe<const RankFightDefine>>& GetRanks();
  static std::string Names();
  /// The places to list: those given, and empty ones up to the tenth, by place.
  static List<Ptr<RankFightStruct>> ListedPlaces(const SC_GetRankFightPanel& mes);

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void Show(Ptr<SC_GetRankFightPanel> mes, Maybe<const RankFightDefine> rank);
  void UpdateTime();
  void OnMyRewardBtn();
  void OnGotoBtn();

 protected:
  void OnUpdate() override;

 private:
  void ShowBanner(const RankFightDefine& rank);
  void ShowPlaces(const SC_GetRankFightPanel& mes);
  void ShowMyIndex(const SC_GetRankFightPanel& mes);
  void OnTimeChanged(int before, int now);
};

}  // namespace game
