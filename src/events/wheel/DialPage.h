#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Asset.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace proto {
struct DialAward;
struct SC_DialPanel;
}  // namespace proto

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class GameObjectPool;
class SpriteNumGroup;

namespace DialAwardExtension {
/// Throws for an item the table lacks.
std::string GetDialAwardName(const DialAward& award);
AssetRef<Sprite> GetDialAwardSprite(const DialAward& award);
}  // namespace DialAwardExtension

/// A prize on the wheel: it follows its slot around, upright.
class DialAwardItem : public Component {
  REFLECTED;

 public:
  Ref<Image> Icon;
  Ref<engine::Text> Text;
  Ref<Node> BindTargetTrans;

  void Init(const DialAward& award);
  void BindTarget(Ref<Node> target);

 protected:
  void OnLateUpdate() override;
};

/// A row of winnings: another player's gold, or one of the player's own prizes.
class DialAwardRecordItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<engine::Text> Info, Num;
  Ref<Image> Icon;

  void SetData(const std::any& data, Ref<ListView> listView) override;
};

/// The player's own prizes from the wheel, oldest first.
class DialMyRecordWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ListView> RecordListView;

  void ShowData(List<Ptr<DialAward>> awards);
  void OnClose();

 protected:
  /// Rows given before the window was laid out are drawn again once it has its height.
  void OnUpdate() override;
};

/// The wheel of fortune: one or ten draws stop the wheel on the prizes the server chose, and each is announced.
class DialPage : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  struct DialConfig {
    REFLECTED;
    int AddCircle = 0;
    float Speed = 0;
    float SpeedRange = 1;
  };

  int ItemCount = 8;
  int MaxHistoryRecordCount = 100;
  Ref<Node> ItemFirstItemPoint, RotatorParent, ItemParent, ItemTemplate, SelectedSymbolParent;
  List<Ref<Node>> Rotators, SelectedSymbol;
  DialConfig Config1, Config2;
  float AngleRandomRatio = 0;
  Curve SpeedCurve;
  float Config2Interval = 0.3f;
  Ref<engine::Text> RemianTxt, RemianFreeTxt;
  Ref<ListView> RecordListView;
  Ref<game::SpriteNumGroup> SpriteNumGroup;
  Ref<ButtonEffect> DialOneButton, DialTenButton;
  Ref<Node> redpointOne, redpointTen;
  bool IsMakingItemPoints = false;

  bool IsBusy = false;
  List<Ptr<DialAward>> Awards;
  float _currentAngle = 0;
  List<Ptr<DialAward>> _historyAwards;
  Ref<GameObjectPool> _pool;

  float Angle() const { return 360.0f / static_cast<float>(std::max(ItemCount, 1)); }

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  Task<> OnClickDialOne();
  Task<> OnClickDialTen();
  void OnClickMyRecord();
  Task<> OnScDialPanel(Ptr<SC_DialPanel> panel);
  /// Throws when the count is not `ItemCount`; the wheel then keeps its prizes.
  void InitItems(const List<Ptr<DialAward>>& awards);
  Task<> DialToIndex(int index, DialConfig config);
  Task<float> Dial(float from, float to, DialConfig config);
  void ShowSelectedSymbol(int index);
  void OnGetItem(const DialAward& award);
  void LoadHistory();
  void SaveHistory();
  void MakeItemPoints();
  void TestInit();
  /// The first slot showing that prize, -1 for none.
  int IndexOf(const DialAward& prize) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// The winners' list, filled before the page was laid out, draws its rows again once it has its height.
  void OnUpdate() override;

 private:
  void OnPanel(const Ptr<SC_DialPanel>& panel);
  void ApplyPanel(const SC_DialPanel& panel);
  bool historyLoaded_ = false;
};

}  // namespace game

namespace game::UIUtils {
void ShowDialMyRecordWindow(List<Ptr<DialAward>> awards);
}  // namespace game::UIUtils
