#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace proto {
struct SC_SearchNamePlayer;
}  // namespace proto

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

/// Finds a lord by name to put a bounty on.
class OfferRewardSearchWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<InputField> Input_Search;
  Ref<Node> GO_Result, GO_NoFound;
  Ref<Image> Img_Head;
  Ref<Text> Text_Name;
  Ptr<SC_SearchNamePlayer> result;

  void ShowUI();
  Task<> OnSearch();
  void ShowSearchPlayerInfo(const Ptr<SC_SearchNamePlayer>& found);
  void OnAddPlayer();
  void OnClose();
};

}  // namespace game
