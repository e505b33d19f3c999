#pragma once

#include <deque>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/anim/Curve.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace game {

class EquipAttrNameAndNum;
class GameObjectPool;
class Timer;
class ItemShowView;
class OfficialManager;
class OfficialPartyWindow;

/// A seat of the court: a post and its holder. A tap opens the seat's menu in the court window.
class OfficialPartyRole : public Component {
  REFLECTED;

 public:
  /// 0 for a card without a post.
  int32_t guanzhiId = 0;
  Ref<Text> officialNameTxt, playerNameTxt;
  Ref<Image> officialNameImg;
  Ref<Node> optionPos;
  Ref<OfficialPartyWindow> window;

  void Show(OfficialPartyWindow* win);
  /// The post's name in its colour on its plate; the appointment list shows posts this way too.
  static void ShowGuanzhiToCard(int32_t guanzhiId, const Ref<Text>& txt, const Ref<Image>& guanzhiBg);
  void OnClick();

 protected:
  void OnEnable() override;

 private:
  void Tapped();
};

/// A row of the officials list: a post, its holder's flowers and the post's bonuses.
class OfficialPartyLeftListItem : public Component {
  REFLECTED;

 public:
  Ref<Text> officialNameTxt, flowerNumTxt;
  Ref<Image> officialNameBgImg;
  List<Ref<Text>> buffTxts;
  int32_t id = 0;

  /// `data` may be none.
  void Show(const GuanZhiDefine& def, const Ptr<HuangGongPlayerData>& data);
  static List<std::string> GetBuffStringOfOfficial(int32_t officialId);
};

/// One visitor's message, rising in the court's column.
class HuangGongFly : public Component {
  REFLECTED;

 public:
  Ref<Text> nameTxt;
  Ptr<HuangGongVisitor> data;
  int index = 0;
  /// Steps above the bottom; negative while it grows in.
  float animationIndex = 0;
  /// The scale while growing in, over 0 to 1.
  Curve scaleAnim = Curve::Linear(0, 0, 1, 1);

  void UpdatePosition();
};

/// Relays the end events of the cup and egg effects to the court window.
class CupAndEggAnimationEvent : public Component {
  REFLECTED;

 public:
  Ref<OfficialPartyWindow> win;

  void OnCupEnd();
  void OnEggEnd();
  void OnEggEnd2();
};

/// The royal court: the throne and the posts as cards, the officials with their bonuses and flowers, the policy in
/// force, talk over the seats and the stream of visitors. A seat's menu offers what the player may do there.
class OfficialPartyWindow : public WindowBase {
  REFLECTED;

 public:
  List<Ref<OfficialPartyRole>> roles;
  Ref<Text> kingBuffNameTxt;
  List<Ref<OfficialPartyLeftListItem>> leftListItems;
  Ref<EquipAttrNameAndNum> buffItemMod;
  Ref<Node> buffEmpty;
  Ref<GameObjectPool> buffPool;
  Ref<Text> kingFllowerTxt;
  Ref<Node> roleBtns;
  Ref<Node> bamian, shemian, cefeng;
  Ref<Text> cefengBtnTxt;
  Ref<Image> cefengBtnImg;
  Ref<Node> ciguan, zhuhe, qiyi, tuoqi, mobai, dachaohui, pogetiba, pogebianchi;
  Ref<Node> maskImg;
  Ref<Animator> cupAnimation, eggAnimation;
  bool isEgging = false, isCupping = false;
  int32_t clickedRoleGuanzhiId = 0;
  bool mesListened = false;
  /// The talk bubble, shown for `talkDuration` seconds and one more.
  Ref<Node> talk;
  Ref<Text> talkTxt;
  float talkDuration = 2;

  Ref<HuangGongFly> flyMod;
  Ref<GameObjectPool> _flyPool;
  float askTime = 3;
  int32_t testNum = 10;
  bool isTest = false;
  int32_t maxQueueCount = 500;
  int32_t inShowMaxIndex = 0;
  List<Ref<HuangGongFly>> inShowSet;
  std::deque<Ptr<HuangGongVisitor>> dataQueue;
  float flySpeed = 1;
  float lastDequeueTime = 0;
  float flyOneTime = 0.5f;

  void DoEnable() override;
  void DoDisable() override;
  void DynamicCall(const List<std::string>& param) override;

  Task<> Show();
  Task<> Resfresh(Ptr<SC_HuangGong> mes);
  void OnHuangGongMes(Ptr<SC_HuangGong> mes);
  void AddListenMes();
  void RemoveListenMes();
  void OnRoleClicked(int32_t guanzhiId);
  void HideAllBtns();
  void OnBgClicked();
  void OnAfterRoleActionBtnClick();
  Task<> StartTalk();
  bool BubbleUnderMenu() const;
  Ref<OfficialManager> _mgr() const;

  // Seat actions.
  void On_cefengClick();
  void On_pogetiba();
  void On_pogebianchi();
  void OnForceUoGuan();
  Task<> On_bamianClick();
  Task<> On_ciguanClick();
  void On_zhuheClick();
  void On_tuoqiClick();
  void On_mobai();
  Task<> ZhuHeTuoQi();
  void On_qiyiClick();
  void QiYiMes(int armyId);
  void On_dazhaohui();
  Task<> SendShengzhi();
  void OnGuoCeClick();
  void OnHelpClick();
  void OnClose();
  Task<> Cup(Vec3 pos);
  Task<> Egg(Vec3 pos);
  void OnCupEnd();
  void OnEggEnd();

  // Visitors.
  void InitFlys();
  Task<> ShowFlys();
  Task<> AskAndShowFly(bool isShowAtOnece);
  bool PeeKQueue();
  void AddNewFly(bool isQuik, Ptr<HuangGongVisitor> data);
  void FlyUpdate();
  Ref<GameObjectPool> GetHuangGongFlyPool();
  /// The visitors' messages on screen, newest first.
  List<Ref<HuangGongFly>> Flys() const;

 private:
  Task<> PlayEffect(Ref<Animator> animator, bool* flag, Vec3 pos);
  /// Counts the court's loops; a new Show ends those of the one before.
  int showGeneration_ = 0;
  Ptr<Timer> frames_;
  List<Ref<Node>> buffLines_;
};

/// What congratulating, spurning or worshipping brought in; it closes itself after a few seconds.
class OfficialPartyGainItemWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ItemShowView> itemMod;
  Ref<GameObjectPool> _itemsPool;
  Ref<Image> bgImg;
  Ref<Text> tittleTxt;
  Ptr<SC_SayGuan> data;

  Task<> Show(Ptr<SC_SayGuan> reply, std::string bgImgName, std::string tittle);
  void Close();

 private:
  List<Ref<Node>> items_;
};

}  // namespace game
