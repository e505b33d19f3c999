#pragma once

#include <map>

#include "city/research/ScienceBlockData.h"
#include "common/Prelude.h"
#include "common/pool/MaterialPool.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class Timer;

/// A grid cell, compared by column then row.
struct BlockCell {
  int x = 0, y = 0;
  auto operator<=>(const BlockCell&) const = default;
};

enum class ScienceLineForward { Up = 0, Down = 1, Left = 2, Right = 3 };

/// One half-line, from the centre of a path cell to one of its sides. Several paths may share it.
class BlockLineBase : public Component {
  REFLECTED;

 public:
  enum class Type { Normal = 0, Arraw = 1 };

  Ref<Image> lineImg, arrowImg;
  float Width = 112, Height = 82, ArrowWidth = 12;
  std::map<int32_t, Ptr<BlockDataBase>> fromList, toList;

  static Ref<BlockLineBase> CreateLine(Type type, ScienceLineForward direction, Ref<Node> prefab, Ref<Node> parent);
  void SetRect(float width, float height, float arrowWidth);
  void SetData(Type type, ScienceLineForward direction);
  void SetData(const Ptr<BlockDataBase>& from, const Ptr<BlockDataBase>& to, MaterialPool* pool);
  void SetData(Type type, ScienceLineForward direction, const Ptr<BlockDataBase>& from, const Ptr<BlockDataBase>& to,
               MaterialPool* pool);
  void SetGray(MaterialPool* pool);
  virtual bool IsGray() const { return true; }
  void Reset();

 private:
  static void AddToList(const Ptr<BlockDataBase>& data, std::map<int32_t, Ptr<BlockDataBase>>& list);
};

/// A research half-line: lit once a prerequisite is researched and its dependant is researched or available.
class ScienceLine : public BlockLineBase {
  REFLECTED;

 public:
  bool IsGray() const override;
};

/// One cell crossed by a line, with up to one half-line per side.
class ScienceBlock : public Component {
  REFLECTED;

 public:
  Ref<Node> lineObj;
  float Width = 112, Height = 82, ArrowWidth = 12;
  std::map<ScienceLineForward, Ref<BlockLineBase>> lines;

  static Ref<ScienceBlock> CreateBlock(BlockCell cell, Ref<Node> prefab, Ref<Node> parent, float width, float height);
  static ScienceLineForward GetForward(BlockCell neighbour, BlockCell own);
  void SetRect(float width, float height, float arrowWidth);
  BlockCell pos() const { return pos_; }
  void SetPos(BlockCell cell);
  void SetData(const Ptr<BlockDataBase>& from, const Ptr<BlockDataBase>& to, BlockCell previous, BlockCell next,
               bool isLast, MaterialPool* pool);
  void Hide();

 private:
  void Lay(const Ptr<BlockDataBase>& from, const Ptr<BlockDataBase>& to, ScienceLineForward direction,
           BlockLineBase::Type type, MaterialPool* pool);
  BlockCell pos_;
};

/// One node view of a block tree.
class BlockItemBase : public Component {
  REFLECTED;

 public:
  enum class ColorType { Light = 1, Normal = 2, Gray = 3 };
  struct TransformData {
    REFLECTED;
    Ref<Image> iconImg, lockImg;
    Ref<Text> numLbl, nameLbl;
    Ref<Button> itemBtn;
    Ref<Node> itemObj, effectObj;
    Ref<Button> helpBtn, freeSpeedUpBtn;
  };

  TransformData data;
  float Width = 112, Height = 82;
  Ptr<BlockDataBase> blockData;
  Event<int32_t>* OnClick = nullptr;
  bool isActivity = false;
  MaterialPool* pool = nullptr;

  void SetRect(float width, float height);
  void SetData(const Ptr<BlockDataBase>& record, Event<int32_t>* onClick, MaterialPool* materialPool);
  void SetItemColor(ColorType type);
  void ItemBtn();

  virtual void SetIsActivity() {}
  virtual void UpdateData() {}
  virtual void DoDisable() {}
  virtual Task<> HelpBtn() { co_return; }
  virtual void FreeSpeedUpBtn() {}

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// A research node: lock, tint, running effect, guild help and the free finish.
class ScienceItem : public BlockItemBase {
  REFLECTED;

 public:
  Ptr<ScienceBlockData> scienceData;
  Ptr<Timer> timer;
  bool isFreeBtnShow = false;

  void SetIsActivity() override;
  void UpdateData() override;
  void DoDisable() override;
  Task<> HelpBtn() override;
  void FreeSpeedUpBtn() override;
  void ShowOrHideFreeBtn(const Ptr<ScienceBlockData>& item);
  void ShowFreeSpeedUpBtn(bool show);
};

/// Lays a list of block records out on a grid, with right-angled lines from each prerequisite to its dependant.
class ScienceBlockManager : public Component {
  REFLECTED;

 public:
  Ref<Node> block, blockParent, itemObj, itemParent, content;
  float Width = 112, Height = 82, ArrowWidth = 12, offsetWidth = 0;

  List<Ptr<BlockDataBase>> lists;
  std::map<BlockCell, Ref<BlockItemBase>> items;
  std::map<BlockCell, Ref<ScienceBlock>> blocks;
  Event<int32_t> OnClick;
  MaterialPool materialPool;

  void SetData(const List<Ptr<BlockDataBase>>& records);
  Ref<Node> GetObjByData(const Ptr<BlockDataBase>& record) const;
  /// The cells a line from one cell to another passes, both ends included.
  static List<BlockCell> Route(BlockCell from, BlockCell to);
  static BlockCell CellOf(const BlockDataBase& record);

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HideAll();
  void DrawLine(const Ptr<BlockDataBase>& from, const Ptr<BlockDataBase>& to);
};

}  // namespace game
