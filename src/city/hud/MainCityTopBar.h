#pragma once

#include <array>
#include <map>
#include <memory>

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MyCityResView;

/// The HUD's top part on its own, for screens that want the player and the counters without the main-city window.
class MainCityTopBar : public Component {
  REFLECTED;

 public:
  Ref<Image> headIcon;
  Ref<Text> powerTxt, vip, level, playerName;
  Ref<Image> expSlider;
  Ref<MyCityResView> ResView;
  static constexpr std::array<int, 7> ShowResId{16, 15, 14, 13, 12, 11, 10};

  void Refresh();
  List<Ref<MyCityResView>> GetCurrentResUi() const;
  void PlayerDataEvent(const Ptr<PlayerData>& data);
  void OnVipInfo(const Ptr<SC_VipInfo>& info);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<GoPool<MyCityResView>> _resViewPool;
  std::map<int, Ref<MyCityResView>> _resViewDic;
};

/// The HUD's chat line: the two latest messages of the chosen channel, redrawn every `intervalTime` seconds.
class MainCityChatPanel : public Component {
  REFLECTED;

 public:
  /// The older message, then the newer.
  List<Ref<Text>> texts;
  Ref<Text> pindao;
  float intervalTime = 2.0f;
  float currTime = 0;

  void FillData();
  static std::string GetMsg(const Ptr<ChatMsgNotice>& msg);

 protected:
  void OnEnable() override;
  void OnUpdate() override;
};

}  // namespace game
