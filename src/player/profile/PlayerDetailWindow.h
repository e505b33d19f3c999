#pragma once

#include <map>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Button;
class Camera;
class Image;
class RawImage;
class RenderTexture;
class Slider;
class Text;
}  // namespace engine

namespace game {

template <class T>
class GoPool;
class PlayerDetailBuffItem;
class PlayerManager;
class TitleModule;

/// One common buff of the last buff list with its table row.
struct PlayerBuffData {
  Ptr<CommonBuffData> Data;
  Maybe<const CommonBuffDefine> Def;
};

/// The active buffs, a separator and the debuffs, each with a placeholder when there is none. Follows the player
/// manager's buff list while it is active.
class PlayerDetailBuffPanel : public Component {
  REFLECTED;

 public:
  Ref<PlayerDetailBuffItem> Mod;
  Ref<Node> MidObj, EmptyObj1, EmptyObj2;

  void Show();

  ~PlayerDetailBuffPanel() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::unique_ptr<GoPool<PlayerDetailBuffItem>> _pool;
};

/// One buff: its name, its source and the time it has left, which changes once a second.
class PlayerDetailBuffItem : public Component {
  REFLECTED;

 public:
  Ref<Text> Text1, Text2, ItemName;
  Ref<Node> ItemObj;
  BindableProperty<int> Time;

  void Show(const PlayerBuffData& data);
  void GetTIme();
  void OnItemUseButtonClicked();

 protected:
  void OnUpdate() override;

 private:
  void ShowTime(int seconds);

  PlayerBuffData _data;
  bool _counting = false;
};

/// The figure's frame with its change button.
class PlayerDetailShow : public Component {
  REFLECTED;

 public:
  Ref<Text> PlayerShowImg;
  Ref<Button> ChangeButton;
};

/// Three buttons that each open a window.
class PlayerRightButtons : public Component {
  REFLECTED;

 public:
  Ref<Button> Button1, Button2, Button3;

  /// Opens the window over a mask, hiding the one below, at each click.
  void AddListener(Ref<Button> button, std::string windowName);
};

/// An avatar's figure drawn by a camera of its own into a raw image.
class PlayerShowSpines : public Component {
  REFLECTED;

 public:
  Ref<Node> SpineRoot;
  Ref<engine::Camera> Camera;
  Ref<engine::RawImage> RawImage;
  float BaseScale = 1;
  /// Thousandths of a unit.
  int YOffset = 0;

  void Create(std::string_view avatarName, int width, int height, Ref<engine::RawImage> img);

 private:
  Ref<Node> _spine;
};

/// The player's own profile: name, avatar, figure, power, main hall, guild, level and bars, VIP, signature and title;
/// a second page with the lifetime counters and the buffs. Follows the player's record while it is shown.
class PlayerDetailWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> PlayerName, AttakPowerNum, MainBuildingLv, Party, Level, VipLevel, Signature;
  Ref<Image> PlayerIcon;
  Ref<Button> SignatureEditButton;
  /// The fills of the experience, action-point and stamina bars.
  Ref<Image> Exp, MoveNum, Energy;
  Ref<Text> ExpText, MoveNumText, EnergyText;
  Ref<Node> PlayerShow, MoreInfomationObj, BaseInfomationObj, customerBtn, naverCafeBtn;
  Ref<TitleModule> Titlemodule;
  Ref<Node> PlayerSpineRoot;
  Vec3 SpineLocalPosition{0};
  float SpineScale = 55.0f;
  Ref<Node> PlayerSpine;
  Ref<game::PlayerDetailBuffPanel> PlayerDetailBuffPanel;
  int ChageNameCardId = 5001001;
  Ref<Text> enemyNum, resNum, sienceLv, achieve;

  void RefreshView();
  void OnPlayerDataChange(Ptr<PlayerData> data);
  void OnVipChange(Ptr<SC_VipInfo> info);
  void OnTitleChange();
  void ShowMoreInfo();
  void OnMoreInfoClicked();
  void ShowMoreInfoData();
  void SetNaverCafe();
  void OpenNaverCafe();
  void OnChageNameButtonClicked();
  Task<> ChangeName(std::string name);
  void OnChangSignButtonClicked();
  void OnChangeShowButtonClicked();
  void OnLookForTitle();
  void OnVipButtonClicked();
  void OnGameSettingButtonClicked();
  void OnTalentButtonClicked();
  void OnClose();

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> SendSignature(std::string sign);

  Ptr<PlayerData> _playerData;
  std::map<int32_t, Maybe<const PlayerLevelDefine>> _levelAndMaxExp;
};

}  // namespace game
