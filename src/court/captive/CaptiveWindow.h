#pragma once

#include "common/Prelude.h"
#include "common/flow/SimActor.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CaptivDataEntity;
class CaptivDataIfoEntity;
class CaptiveWindow;
class HeroShow;
class RenderTextureTool;

/// One captive as a row of the prison's list.
struct CaptiveHeroListData {
  Ptr<CaptivDataEntity> CaptiveDataEntity;
  Ref<CaptiveWindow> Window;
};

/// A captive in the list: its portrait, its lord and the time until it escapes.
class CaptiveHeroListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<HeroShow> HeroShowView;
  Ref<Node> SelectImg;
  Ref<engine::Image> EscapCountDownSlider;
  Ref<engine::Text> EscapCountDownText, PlayerNameText;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void Onclick();
  int GetCountDownTime() const;
  Ptr<CaptiveHeroListData> GetData() const { return _data; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void ShowEscape(int, int seconds);

  Ptr<CaptiveHeroListData> _data;
  BindableProperty<int> _escapCountDownTime;
};

/// A captive's portrait, lord and attributes, as the ransom and execution windows show it.
class CaptiveHeroInfoBse : public Component {
  REFLECTED;

 public:
  Ref<engine::Text> PlayerName;
  Ref<HeroShow> HeroShow;
  /// Each with a name text as its first child and a value text as its second.
  List<Ref<Node>> AttrObjList;

  void Show(const CaptivDataEntity& data);
};

/// The prison: the enemy heroes held, each with its escape count-down, and the selected one's figure, lord and the
/// orders its state allows. It hears the captive manager while shown.
class CaptiveWindow : public WindowBase, public ISimActor {
  REFLECTED;

 public:
  Ref<ListView> LeftListView;
  Ref<Node> ReleaseButton, ExcutButton, RansomButton, CutDetailButton, WaitForRansomButton, HeroPlayerDetailButton,
      CancelRansomButton;
  Ref<engine::Text> HeroNameText, HeroLevelText, CutHeadTimeText, PrisonerMaxText, HeroPlayerNameText;
  Ref<engine::Image> CutHeadTimeSlider;
  Ref<Node> LoadingHero, Empty, NotEmpty;
  /// The three groups of orders on the right: for a held captive, one on offer and one being executed.
  Ref<Node> OrderGroup, RansomWaitGroup, ExecutionGroup;
  Ref<RenderTextureTool> RenderTextureTool;

  /// The prison's level, 1 for a city without one; the ransom and execution windows read it.
  int CellBuildingLevel = 1;

  CaptiveWindow();

  void Tell(const std::any& mes, ISimActor* sender) override;
  void ReFresh(const Ptr<CaptivDataIfoEntity>& ifo);
  const Ptr<CaptiveHeroListData>& SelectedHero() const { return _selectedHero; }
  /// What a tap on a row does: refused while the selected figure loads.
  void SetSelectedHero(Ptr<CaptiveHeroListData> value);
  const List<Ptr<CaptiveHeroListData>>& HeroList() const { return *_heroList; }
  void DisplayRightBottonUi(bool isApear);
  static int GetCutHeadCountDown(const CaptivDataEntity& enity);
  bool LoadingHeroModel() const { return _loadingHeroModel.Value(); }

  void OnExcutButton();
  void OnRansomButton();
  void OnCancelRansomButton();
  void OnReleaseButton();
  void OnCutDetailButton();
  void OnHeroPlayerDetailButton();
  void OnWaitForRansomButton();
  void OnClose();

 protected:
  void OnAwake() override;
  void OnDestroy() override;
  void DoEnable() override;
  void DoDisable() override;
  void OnUpdate() override;

 private:
  void Select(Ptr<CaptiveHeroListData> value);
  Task<> RefreshRight(Ptr<CaptivDataEntity> entity);
  void ShowCutHead(int, int seconds);
  void ShowLoading(bool, bool loading);
  void Order(int32_t method);

  Ptr<List<Ptr<CaptiveHeroListData>>> _heroList;
  Ptr<CaptiveHeroListData> _selectedHero;
  BindableProperty<bool> _loadingHeroModel;
  BindableProperty<int> _cutHeadCountDown;
  /// Counts the figure loads: only the newest one lifts the loading mark.
  int loadGeneration_ = 0;
  /// The list's height when its rows were last realised: the first list comes before the list has its size.
  float listHeight_ = 0;
  Ref<Node> stage_;
};

}  // namespace game
