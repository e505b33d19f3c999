#pragma once

#include <map>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/PagedListViews.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace game {

template <class T>
class GoPool;
class ButtonEffect;
class ItemBase;
class ItemShowView;
class PlayerVipWindow;
class RenderTextureTool;

/// A privilege's name in the help texts: "_" stands for the value.
struct VipBuffConfig {
  int Id = 0;
  std::string BuffName;
  int IsNew = 0;
};

/// One row of the Vip table with its lists read.
struct VipConfigData {
  int Index = 0;
  Maybe<const VipDefine> VipDefine;
  Ptr<List<IntPair>> Privs, FreeBoxItems, NotFreeBoxItems;
};

/// One privilege of a level: what it gives and whether this level adds it.
class VipDetailLeftItem : public Component {
  REFLECTED;

 public:
  Ref<Text> Des, Num;
  Ref<Node> NewObj;
};

/// The page of one VIP level: its privileges, its free daily box and its VIP box, and a picture or a hero.
class VipDetailShow : public HListViewItem {
  REFLECTED;

 public:
  Ref<Text> _vipLevelTextLeft, _vipLevelTextRight, _box1PriceOld, _box1PriceNew, _box2Price, _box1NameText,
      _box2NameText, leftTittle, leftDes;
  Ref<Image> _box1Img, _box2Img, leftImg, leftDesImg;
  Ref<ButtonEffect> _box1Button, _box2Button, GetRewardButton;
  Ref<PlayerVipWindow> _playerVipWindow;
  /// Text ids of the box names, in which "_" stands for the level.
  int Box1Text = 0, Box2Text = 0;
  Ref<Node> ButtonRedPoint, GemBg, HaveGetReward, ItemBg, rawImg;
  Ref<ItemShowView> rewardMod;
  Ref<VipDetailLeftItem> ItemMod;
  Ref<game::RenderTextureTool> RenderTextureTool;

  void SetData(int index) override;
  static bool IsLevelCanGetItem(int index, int mask);
  void RenderBuffDataToPool();
  void LoadHero(int heroId);
  void OnBox1Click();
  void Onbox2Click();
  void OnBox1ItemGetClick();
  void OnBox2ItemGetClick();

  int Level() const { return _thisLevel; }

  ~VipDetailShow() override;

 protected:
  void OnEnable() override;
  void OnUpdate() override;

 private:
  int _thisLevel = 0;
  int _index = -1;
  int count = -999;
  std::string _lastHeroName;
  std::unique_ptr<GoPool<ItemShowView>> _rewardPool;
  std::unique_ptr<GoPool<VipDetailLeftItem>> _pool;
};

/// The VIP screen: the level and progress on top, a page per level below with its privileges and boxes, and red
/// marks towards the levels whose daily box waits.
class PlayerVipWindow : public WindowBase, public IHListViewListener {
  REFLECTED;

 public:
  Ref<Image> _vipSlider, _vipIcon;
  Ref<Text> _vipPointText, _nextDayLoginPoint, _loginDays, _vipLevelTextTop;
  Ref<ButtonEffect> _morePointButton;
  Ref<Button> _helpButton;
  Ref<Node> _prevVipShowButtn, _nextVipShowButtn, LeftRedPoint, RightRedPoint;
  Ref<game::HListView> HListView;

  std::map<int, VipConfigData> VipConfigDatas;
  int ThisViewVipLevel = -1;

  void Show() {}
  void Refresh();
  void LoadConfigs();
  void RenderUpperUi();
  void RenderBottomUi();
  void ShowIcon(std::string_view iconName);
  void OnVipDataRefresh(Ptr<SC_VipInfo> info);
  void OnIndexChange(int oldIndex, int newIndex) override;
  void OnBox1Clicked(int level);
  void OnBox2Clicked(int level);
  void OnBox1ItemGetClicked(int level);
  Task<> OnBox2ItemGetClicked(int level);
  Task<> BuyItem(int level);
  Task<> GainItem(int level);
  void OpenItemGainWindow(const Ptr<List<IntPair>>& list, int hero);
  void OpenRewardViewWindow(const Ptr<List<IntPair>>& list);
  void PagePrev();
  void PageNext();
  void OnClose();

  /// The VIP record, or one made of the player record's level with zeros before any has come.
  static Ptr<VipInfo> CurrentVipInfo();
  const VipBuffConfig* FindBuff(int id);
  /// The privilege as written in its name: minutes for a name of minutes, percent for one with "%".
  static std::string PrivilegeText(std::string_view buffName, int value);
  int ThisLevelIndex() const { return _thisLevelIndex; }

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> RenderLater();
  void LoadBuffConfigs();

  int _thisLevelIndex = 0;
  std::optional<List<VipBuffConfig>> _vipBuffsConfig;
};

}  // namespace game
