#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class QuestsData;

/// The chapter's current quest and how far the chapter is, while chapters run. Its button opens the chapter.
class MainCityGuideQuest : public Component {
  REFLECTED;

  Ref<Text> content;
  Ref<Node> completeObj, recieveEffectObj;
  Maybe<QuestsData> questsData;

  void OnChapterChange();
  void SetCurrentData(Maybe<QuestsData> data);
  void OpenChapterWindow();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The first main quest once every chapter is done: its button claims it, or goes where it is done.
class MainCityMainQuest : public Component {
  REFLECTED;

  Ref<Node> commendObj;
  Ref<Text> questTitle, questProgress;
  Ref<Image> questState;
  Ref<Node> questCompleteEffect, finishState;
  Ref<ButtonEffect> buttonEffect;
  Maybe<QuestsData> questData;

  void ShowCommendQuests();
  void CompleteBtn();
  Task<> CompleteQuest();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
