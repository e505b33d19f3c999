#pragma once

#include <memory>

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Text;
}

namespace game {

class EquipAttrNameAndNum;
class Hero;
class Hero2EquipView;
class Hero2Window;
class ItemBase;
class ItemShowView;

/// One attribute change of a batch: the attribute, its signed text, its place in the batch and whether it rose.
struct EquipChangeEntry {
  int32_t key = 0;
  std::string text;
  int32_t index = 0;
  int32_t count = 0;
  bool increase = true;
};

/// Lets a batch of attribute changes float up one after another as green or red lines that fade out.
class Hero2EquipChangeShow : public Component {
  REFLECTED;

 public:
  Ref<EquipAttrNameAndNum> itemMod;
  engine::Curve posAnimationCurve = engine::Curve::Linear(0, 0, 1, 1);
  float maxPosY = 40;
  float minPosY = 60;
  engine::Curve alphaAnimationCurve = engine::Curve::Linear(0, 1, 1, 0);
  engine::Curve scaleAnimationCurve = engine::Curve::Linear(0, 1, 1, 1);
  Color Red{0.9f, 0.3f, 0.25f, 1};
  Color Green{0.4f, 0.85f, 0.35f, 1};
  Ref<Node> Effect;
  float DisTime = 0.1f;
  float LifeTime = 1.0f;

  void Show(const List<EquipChangeEntry>& entries, bool add);
  static void SetAlphaOfItem(EquipAttrNameAndNum& line, float alpha);
  size_t Queued() const { return queue.size(); }
  List<Ref<EquipAttrNameAndNum>> Flying() const;

 private:
  void OnUpdate() override;

  std::unique_ptr<GoPool<EquipAttrNameAndNum>> _pool;
  std::deque<EquipChangeEntry> queue;
  float _lastFlyTime = 0;
  List<Ref<EquipAttrNameAndNum>> _markedToRecycleList;
};

/// One body position of the hero's equipment page: the worn piece, or an empty frame with an add mark when a piece
/// in the bag fits it.
class Hero2EquipUiitem : public Component {
  REFLECTED;

 public:
  int32_t Pos = 0;
  Ref<ItemShowView> Equips;
  Ref<Node> AddObg;
  Ref<Node> BgObg;
  Ref<Node> selectBg;
  Ref<Hero2EquipView> EquipView;
  Ptr<ItemBase> equip;
  /// When set, a tap on a worn piece chooses this position instead of opening the piece.
  Callback<void(int32_t)> OnPick;

  void Show(Ptr<Hero> hero);
  void OnClick();

 private:
  std::function<void()> onClickAction;
};

/// The hero window's equipment page: six slots, one-key dress and undress, and the set bonuses the worn pieces reach.
class Hero2EquipView : public Component {
  REFLECTED;

 public:
  List<Ref<Hero2EquipUiitem>> EquipUiitems;
  List<Ref<EquipAttrNameAndNum>> EquipAttrNameAndNums;
  Ref<Text> ColorDesTxt;
  Ref<Node> RedPoint;
  Ref<Hero2Window> Win;
  Ref<Hero2EquipChangeShow> equipUpShow;
  Ref<Node> OneKeyDress;
  Ref<Node> OneKeyDisDress;
  bool canRefresh = true;

  void Show(Ptr<Hero> hero);
  void OnItemChange();
  void OnOneKeyDress();
  void OnOneKeyDisDress();
  /// Every hero's equipment in one window.
  void OnAllHeroes();
  List<Ptr<ItemBase>> GetCanChangeItems() const;
  void ShowEquipAnimation(const HeroInfoOne& before, const HeroInfoOne& after, bool add);
  static void SetMask(bool on);
  static std::string GetEquipTypeName(int32_t type);
  static int32_t GetEquitype(const ItemBase& item);
  /// The attribute sums of the sets the worn pieces reach, in order of first mention, and the names of the sets, each
  /// once.
  static std::pair<List<std::pair<int32_t, int32_t>>, List<std::string>> SetBonuses(const List<Ptr<ItemBase>>& worn);
  const Ptr<Hero>& ShownHero() const { return _hero; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task<> DressAll(bool dress);
  void ShowSets(const List<Ptr<ItemBase>>& worn);

  Ptr<Hero> _hero;
};

}  // namespace game
