#pragma once

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"

namespace engine {
class Button;
class Image;
class Text;
class Toggle;

}  // namespace engine

namespace proto {
struct CarMember;
struct EscortReward;
struct GangCar;
struct GroupInfo;
}  // namespace proto

namespace game {

class ButtonEffect;
class Timer;
class EscortManager;
class GangEscortWindow;
class ItemShowView;
class MaterialPool;

/// One of the guild's caravans: its cart and its number in the guild.
class GangEscortCarItem : public EasyGridItem {
  REFLECTED;

 public:
  /// Set by the layout.
  Ref<GangEscortWindow> window;
  Ptr<GangCar> data;
  Ptr<MaterialPool> materialPool;
  Ref<Image> icon, selectImage;
  Ref<Text> name;
  Ref<Toggle> toggle;

  void SetData(const std::any& entry) override;
  void OnClick_Toggle(bool isOn);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
};

/// One member of the caravan on show: avatar, level, name, whether ready, and the leader's way to remove him.
class GangEscortPlayerItem : public EasyGridItem {
  REFLECTED;

 public:
  Ptr<CarMember> data;
  Ref<Image> icon;
  Ref<Text> level, name;
  /// Optional.
  Ref<Node> ready;
  Ref<Button> kick;

  void SetData(const std::any& entry) override;
  void OnClick_KickPlayer();

 private:
  Task<> Kick(int64_t playerId);
};

/// One reward of the caravan on show.
class GangEscortAwardItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<ItemShowView> item;

  void SetData(const std::any& entry) override;
};

/// One troop group of the chosen army.
class GangEscortArmyItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<Image> icon;
  Ref<Text> lv;

  void SetData(const std::any& entry) override;
};

/// The guild's caravans: the list, the chosen caravan's target, time, rewards and members, the army the player brings,
/// and the ways to create, join or leave, get ready or start, share it to the guild and remove members.
class GangEscortWindow : public WindowBase {
  REFLECTED;

 public:
  enum class PlayerState { Idle = 0, Join = 1, Ready = 2 };

  PlayerState state = PlayerState::Idle;
  int64_t curCarId = 0;
  /// A regular army 1 to 5, 0 for none.
  int32_t curArmyId = 0;
  /// A caravan position to select after the player's own; 0 for none.
  int initIndex = 0;
  List<Ptr<GangCar>> carsData;
  Ptr<Timer> timer;

  Ref<Text> targetName, wallTime, armyPower, joinBtnName, startBtnName;
  Ref<EasyGrid> carList, awardList, armyList, playerList;
  Ref<Node> carListMask;
  Ref<ButtonEffect> joinBtn, startBtn;
  Ref<Node> addArmyTag, startMass, hintTag, createCar;
  /// The army's power with its title, shown only while an army is chosen.
  Ref<Node> powerTitleObj;

  Task<> Init(int index);
  void DynamicCall(const List<std::string>& param) override;

  // ---- Called by the escort manager on its pushes.
  void RefreshCars(List<Ptr<GangCar>> cars, int index, int64_t carId, int armyId, int ready, int role);
  void RefreshUI(const Ptr<GangCar>& car);
  void ClaerUI();

  // ---- Actions.
  void OnClick_CreateCar();
  void OnClick_OpenSelecteArmy();
  void OnClick_JoinCar();
  void OnClick_StartEscort();
  void OnClick_StartMass();
  void OnClick_Close();
  void OnClick_SelectCar(int64_t carId);
  void OnClick_KickPlayer(int64_t playerId);

  void SetStatue(PlayerState value);
  Task<> ChangeArmy(int32_t armyId);

 protected:
  void DoEnable() override;
  void DoDisable() override;
  /// Tips shown just before the window opens stay on screen.
  void CloseTipsItem() override;
  /// Its opening asks for the guild's caravans (`Init`), so reading again asks for them again: one that set out or
  /// went meanwhile leaves the list, as it does from a window opened afresh.
  void ReadWhatItShows() override;

 private:
  Task<> RequestCarData();
  Task<> JoinGangCar();
  Task<> StartOrReady();
  Task<> CarateCar();
  Task<> ShareToChat();
  void ApplyArmy(int32_t armyId);
  void SelectEntry(int index);

  static Ref<EscortManager> Manager();
};

}  // namespace game
