#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class BreakThroughWindow;

/// One champion of a stage: what the record stands for, who set it, how fast and how strong; its button shows the
/// army that did it.
class RankOverviewItem : public Component {
  REFLECTED;

 public:
  Ref<engine::Text> lableTxt, nameTxt, timeTxt, powerTxt;
  Ref<BreakThroughWindow> window;
  List<Ptr<ChallengeArmy>> armys;

  /// The texts come formatted.
  void Show(std::string_view lable, std::string_view playerName, std::string_view time, std::string_view power,
            List<Ptr<ChallengeArmy>> armyList);
  void OnMoreClick();
};

/// One group of a champion's army: the hero with its grade's frame, name and level, and its soldiers.
class RankAmyInfoItem : public Component {
  REFLECTED;

 public:
  Ref<engine::Image> heroHeadImg, heroBgImg;
  Ref<engine::Text> heoNameTxt, soldierNameTxt, SoldierNumTxt;

  void Show(const Ptr<ChallengeArmy>& army);
};

}  // namespace game
