#pragma once

#include <vector>

#include "engine/canvas/layout/Layout.h"

namespace engine {

struct LayoutChild;

/// Along a row or column.
enum class Justify { Start, Center, End, SpaceBetween, SpaceAround, SpaceEvenly };

/// Sizes and places its node's active children, and hugs them where it has no size of its own.
class LayoutGroup : public Component, public Measurable {
  REFLECTED;

  Insets Padding() const { return padding_; }
  void SetPadding(Insets padding);

  float PreferredWidth() final;
  float PreferredHeightFor(float width) final;
  /// Places the children in the node's present rectangle.
  void Arrange();

  void OnFieldsChanged() override;

 protected:
  using Children = std::vector<LayoutChild>;

  void OnEnable() override;

  // These work inside the padding.
  virtual float MeasureWidth(Children& children) = 0;
  virtual float MeasureHeight(Children& children, float width) = 0;
  /// Fills each child's `offset` (from the upper left corner, y down) and `size`.
  virtual void Place(Children& children, Vec2 space) = 0;

 private:
  /// Appends the children that the layout places.
  void Gather(Children& children) const;

  Insets padding_;
  // Answers hold until anything is marked dirty, which keeps deep nesting linear.
  uint64_t widthEpoch_ = 0, heightEpoch_ = 0;
  float width_ = 0, height_ = 0, heightForWidth_ = 0;
};

/// What `Row` and `Column` share.
class LinearLayout : public LayoutGroup {
  REFLECTED;

  float Gap() const { return gap_; }
  void SetGap(float gap);
  void SetAlign(Align align);
  void SetJustify(Justify justify);

 protected:
  explicit LinearLayout(int axis) : axis_(axis) {}

  float MeasureWidth(Children& children) override;
  float MeasureHeight(Children& children, float width) override;
  void Place(Children& children, Vec2 space) override;

 private:
  float Gaps(const Children& children) const;
  float Extent(const Children& children, int axis) const;
  void SizeAlong(Children& children, float space) const;
  void SizeAcross(Children& children, float space) const;
  void SizeWidths(Children& children, float width) const;

  int axis_;
  float gap_ = 0;
  Align align_ = Align::Stretch;
  Justify justify_ = Justify::Start;
  bool reverse_ = false;
};

class Row : public LinearLayout {
  REFLECTED;
  Row() : LinearLayout(0) {}
};

class Column : public LinearLayout {
  REFLECTED;
  Column() : LinearLayout(1) {}
};

/// Equal cells, filled row by row; column by column when it has a number of `rows`.
class Grid : public LayoutGroup {
  REFLECTED;

  /// Zero on an axis: as large as the largest child or, with a number of columns, an equal share of the width.
  Vec2 Cell() const { return cell_; }
  void SetCell(Vec2 cell);
  Vec2 Gap() const { return gap_; }
  void SetGap(Vec2 gap);
  /// Zero: as many as fit.
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  /// Zero: filled row by row.
  int Rows() const { return rows_; }
  void SetRows(int rows);

 protected:
  float MeasureWidth(Children& children) override;
  float MeasureHeight(Children& children, float width) override;
  void Place(Children& children, Vec2 space) override;

 private:
  struct Shape {
    Vec2Int count;
    Vec2 cell, extent;
  };
  Shape ShapeFor(const Children& children, float width) const;

  Vec2 cell_{0}, gap_{0};
  int columns_ = 0, rows_ = 0;
  Justify justify_ = Justify::Start;
  Align align_ = Align::Start;
};

}  // namespace engine
