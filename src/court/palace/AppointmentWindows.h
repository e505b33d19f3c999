#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class EquipAttrNameAndNum;
class GameObjectPool;
class Timer;
class GuoCeWindow;
class OfficialSelectPlayerWindow;

/// A candidate of the ranking, with the post he holds now and the button that appoints him.
class OfficialSelectPlayerItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Text> indexTxt, nameTxt, scoreTxt, btnTxt, roleTxt;
  Ref<Node> upBtn, downBtn;
  Ref<OfficialSelectPlayerWindow> win;
  int index = 0;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void SetData(int at);
  void OnBtnClick();
};

/// The king fills a post from the ranking: honour posts take only lords with enough kills.
class OfficialSelectPlayerWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ListView> listView;
  Ref<Image> bgImg;
  Ref<Text> guanziNameTxt, inThisRoleNameTxt, tittleTxt, tittleTxt2, numTxt;
  Ref<Node> emptyObj;
  List<Ptr<PlayerLevelRankData>> datas;
  bool isUp = false;
  std::map<int64_t, int32_t> playerGuanzhiId;
  int32_t guanId = 0;

  Task<> Show(int32_t guanzhiId);
  Task<> CefengPlayer(int64_t playerId);
  /// Sends the appointment and, once it is accepted, plays its sound and pop-up.
  static Task<bool> UpGuan(int64_t playerId, int32_t guanID, bool isUp, bool isForce);
  void OnClose();
};

/// The king fills a post by exception, naming the lord; it has a price.
class AppointmentWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<InputField> input;
  Ref<Image> avatarImg, goldImg;
  Ref<Text> nameTxt, goldTxt, tittleTxt, desTxt, btnTxt;
  Ref<Node> playerEmptyObj, playerNotEmptyObj;
  int32_t guanzhiId = 0;
  Ptr<SC_SearchNamePlayer> playerData;

  void Show(int32_t post);
  Task<> OnSearch();
  void RefreshPlayer(Ptr<SC_SearchNamePlayer> data, bool showTip);
  Task<> OnAppointment();
  void OnClose();
};

/// One national policy: its name, icon and bonuses; the one in force is checked and the king's choice marked.
class GuoCeItem : public Component {
  REFLECTED;

 public:
  Ref<Text> nameTxt;
  Ref<Node> selectedObj, checkedObj;
  List<Ref<EquipAttrNameAndNum>> buffs;
  Ref<Image> icon;
  Ref<GuoCeWindow> window;
  Maybe<const KingBuffDefine> def;

  void Show(const KingBuffDefine& row);
  void OnClick();
  /// The bonus lines of a policy.
  static List<std::string> GetBuffText(const KingBuffDefine& def);
  /// One bonus: its description and its signed value, green or red.
  static std::string GetAddtiveText(const AdditiveDefine& addtive);
};

/// The national policies; the king chooses the one in force, at its price.
class GuoCeWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<GuoCeItem> itemMod;
  Ref<Text> timeTxt;
  Ref<Node> button;
  int32_t selectedGuoCeId = -1;
  Ref<GameObjectPool> _pool;
  int64_t timeCountDown = 0;

  void DoEnable() override;
  void DoDisable() override;
  void Show();
  void Refresh();
  static bool AmIKing();
  void SelectGuoce(int32_t guoceId);
  Task<> OnGuoCeChangeClick();
  void UpdateTime();
  void OnMes(Ptr<SC_HuangGong> mes);
  void OnClose();

 private:
  void ShowCountDown();
  Ptr<Timer> frames_;
  List<Ref<Node>> entries_;
};

}  // namespace game
