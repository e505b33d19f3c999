#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct BaseAutoToolInfo;
struct SC_AutoToolInfo;
}  // namespace proto

namespace game {

class ChoiceToggle;
enum class ServerState;

/// The bought builder in the queue panel: its remaining time and switch while it runs, a buy button once it ran out.
class AutoToolBaner : public Component {
  REFLECTED;

  Ref<Image> icon;
  Ref<ChoiceToggle> toolSwith;
  Ref<Text> timeTxt;
  Ref<Node> BuyBtn;
  /// What the buy button costs, from the tool's row: the first good's icon and count. Optional.
  Ref<Image> priceIcon;
  Ref<Text> priceTxt;

  void OnMes(const Ptr<SC_AutoToolInfo>& info);
  void OnToggleChange(int i);
  Task<> OnBtnClick();
  void OnIconClick();
  void UpdateMes();
  void UpdateTime();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  /// The line went down while the state was asked for: that ask's failure says nothing of the banner, which asks again.
  bool lostWhileAsking_ = false;
  bool asking_ = false;
  Task<> AskMes();
  Task<> SwitchTool(int open);
  void ShowTime(int seconds);
  void ShowPrice();
  void OnLineState(ServerState state);

  bool needAskMes = false;
  Ptr<BaseAutoToolInfo> _ifo;
  std::unique_ptr<BindableProperty<int>> _time;
};

}  // namespace game
