#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "worldmap/contest/ClippedListView.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace proto {
struct SC_CityVieReady;
struct SC_CityVieJL;
struct SC_CityScoreJL;
struct CityVieJL;
struct CityScoreJL;
}  // namespace proto

namespace game {

class UISelectGroup;

/// The amount to pledge for a city: a slider with plus and minus between 0 and what may be pledged now, checked
/// against the smallest first pledge and the amount already pledged.
class CityBetViewWindow : public WindowBase {
  REFLECTED;

 public:
  int32_t count = 0;
  Ptr<SC_CityVieReady> cityData;
  /// False while the view moves the slider itself.
  bool setValue = true;

  Ref<Image> cityIcon;
  Ref<Text> cityName, lastText, minText, maxText, currentText, description;
  Ref<Node> addBtn, reduceBtn;
  Ref<Slider> slider;

  void DoEnable() override;
  void DoDisable() override;
  void ShowData(const Ptr<SC_CityVieReady>& terms);
  void SetValue(float v);
  void AddValue();
  void ReduceValue();
  Task<> Submit();
  void OnClick_Close();

 private:
  void MoveSlider(float v);
  void ShowCount();
  int32_t HaveVie() const;
};

/// A pledge made for the city: the guild, when and how much.
class CityBetRecordListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ptr<CityVieJL> data;
  Ref<Text> title, time, count;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
};

class CityBetRecordListView : public ClippedListView {
  REFLECTED;

 public:
  List<Ptr<CityVieJL>> datas;

  void ShowData(const List<Ptr<CityVieJL>>& records);
};

/// The pledges made for a city, newest last.
class CityBetRecordViewWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<CityBetRecordListView> recordList;

  /// None shows an empty list.
  void ShowData(const Ptr<SC_CityVieJL>& recordData);
  void OnClick_Close();
};

/// A place of the score ranking: its badge, the player, the guild and the score.
class CityBetScoreListItem : public BaseListViewItem {
  REFLECTED;

 public:
  int32_t index = 0;
  Ptr<CityScoreJL> data;
  Ref<UISelectGroup> group;
  Ref<Text> rank, title, gangName, count;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
};

class CityBetScoreListView : public ClippedListView {
  REFLECTED;

 public:
  List<Ptr<CityScoreJL>> datas;

  void ShowData(const List<Ptr<CityScoreJL>>& scores);
};

/// The score ranking of a city's battle, and the player's own score and place.
class CityBetScoreViewWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<CityBetScoreListView> scoreList;
  Ref<Text> myRank;

  /// None shows an empty list and no numbers.
  void ShowData(const Ptr<SC_CityScoreJL>& recordData);
  void OnClick_Close();
};

}  // namespace game
