#pragma once

#include "common/text/ParseExcelStringTool.h"
#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ItemShowView;

/// The rewards of one rank tier of the world trend, a copy of the item view for each.
class WorldTrendRankElement : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> ItemShowMod;
  List<Ref<ItemShowView>> _itemList;

  void Show(const List<IntPair>& items);
};

/// A score step of the world trend: the score it takes and its reward, or the mark that it was taken.
class WorldTrendScoreView : public Component {
  REFLECTED;

 public:
  Ref<Text> Text;
  Ref<Image> GotIcon, ItemShow;
  Ref<Node> Slider;

  void Show(int64_t scoreNum, int32_t gropId, bool isGot, int64_t thisScore);
  void OnBottonClicked();
};

/// A stage of the world trend, passed, under way or locked.
class WorldTrendStatge : public Component {
  REFLECTED;

 public:
  enum class StageState : int32_t { InThisStage = 0, Stagepassed = 1, StageLocked = 2 };

  Ref<Node> Lock;
  Ref<engine::Text> NameText;
  Ref<Image> ProgressBar, HighLightImg, NormalLightImg;
  Color NorMalTextColor{1, 1, 1, 1}, HighLightTextColor{1, 1, 1, 1};
  Ref<Node> redPoint;
  /// Told the stage's index when it is tapped.
  Callback<void(int32_t)> OnClickAction;

  void SetShow(StageState state, std::string_view stageName, int32_t index);
  /// Nothing for a locked stage.
  void OnButtonClicked();
  void OnNormalButtonClicked();
  StageState State() const { return _state; }

 private:
  StageState _state = StageState::StageLocked;
  int32_t _index = 0;
};

/// The words of a stage of the world trend.
class StageDescriptionView : public Component {
  REFLECTED;

 public:
  Ref<engine::Text> Text;

  void Show(std::string_view text);
};

/// Holds the stages of the world trend in its window.
class WorldTrendStages : public Component {
  REFLECTED;
};

/// The world trend's rank rewards by tier, and where the player stands.
class WorldTrendRankWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> PlayerIndex;
  List<Ref<WorldTrendRankElement>> ElemList;
  Ref<Node> VertLayout;

  void Show(int32_t rolrEventId);
  Task<> ShowIndex();

 protected:
  void OnFirstFrame() override;

 private:
  Task<> Relayout();
};

}  // namespace game
