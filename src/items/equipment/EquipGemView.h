#pragma once

#include "common/Prelude.h"
#include "common/text/TextId.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class EquipAbstractInfo;
class Hero;
class ItemBase;

/// One socket of the piece on the gem page: closed until a level, to be opened, empty or holding a gem.
class EquipGemListItem : public Component {
  REFLECTED;

 public:
  static constexpr TextId kUnlockAt{13533}, kRate{10777}, kEmpty{10472}, kUpgradeAsk{13535};

  Ref<Text> desTxt, pemNameTxt, properNameTxt, properValTxt;
  Ref<Node> notOpenObj, upgradeObj, lockObj;
  Ref<Image> IconImg, addImg;
  Ref<Button> HoleBtn, addBtn, replaceBtn, upgradeBtn;
  Ref<Image> holeOpenerIcon, holeOpenerBg;
  Ref<Text> holeOpenerNumText;
  Ref<ParticleSystem> unlockEff, upGradeEff;
  int32_t opernerId = 0;
  bool fullUnlockConsum = true;
  int32_t upGradeGemId = 0;
  int32_t upGradeGemNeedNum = 0;
  Ptr<EquipCellBean> thisGem;

  /// `within`: the position lies inside the piece's socket count.
  void Show(Ptr<ItemBase> equip, int pos, bool within);
  void HideAll();
  void ShowHaveGem();
  void ShowLockedState();
  /// Holds when the bag has the other gems that fusing the inlaid one needs.
  bool CanUpgrade(const ItemDefine& gem);
  void OnOpenerClicked();
  void OnGem();
  Task<> OnUnlockHole();
  void OnUpgrade();
  Task<> Upgrade();

  int Position() const { return _pos; }

 private:
  Ptr<ItemBase> _equip;
  int _pos = 0;
};

/// A mark of the piece's header for one socket that holds a gem.
class EquipGemHole : public Component {
  REFLECTED;

 public:
  Ref<Image> Icon, Lock;

  /// False when the socket is closed or empty, which the header does not mark.
  bool Show(const Ptr<ItemBase>& item, int pos);
};

/// One socket line of the information page: its number, and the gem it holds with its attribute, or that it is
/// empty or closed.
class UIGemItem : public Component {
  REFLECTED;

 public:
  static constexpr TextId kOpen{11299}, kClosed{11300}, kTitle{11301};

  struct TransformData {
    REFLECTED;
    Ref<Image> icon;
    Ref<Text> title, desc, value;
  };
  TransformData data;

  /// Gem -1: no socket there yet; 0: an open, empty socket.
  void ShowData(int32_t gemId, int32_t pos);
  void SetTitle(int32_t pos);
  void DefaultData(int32_t pos, bool open);
};

/// The gem page of the equipment window: five socket rows of the piece the hero wears at one body position.
class EquipGemView : public Component {
  REFLECTED;

 public:
  static constexpr int kRows = 5;

  Ref<EquipAbstractInfo> info;
  Ref<EquipGemListItem> itemMod;

  void Show(Ptr<Hero> hero, int pos);
  void Refresh();
  /// The lord level that opens a socket row, by position 0 to 8.
  static int32_t GetUnLockLevels(int32_t pos);

  const List<Ref<EquipGemListItem>>& Rows() const { return _list; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ptr<ItemBase> _equip;
  std::unique_ptr<GoPool<EquipGemListItem>> _pool;
  int _pos = 0;
  Ptr<Hero> _hero;
  List<Ref<EquipGemListItem>> _list;
};

}  // namespace game
