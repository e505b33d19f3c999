#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/canvas/layout/Layout.h"

namespace engine {

class Sprite;

enum class ImageKind {
  Auto,  ///< Sliced when the sprite has a border, else simple.
  Simple,
  Sliced,
  Tiled,
  Filled,
};

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// Where a fill starts. A quarter circle turns about the corner that follows this side clockwise (`Bottom`: the lower
/// left one); a half circle about the middle of this side.
enum class FillOrigin { Auto, Bottom, Left, Top, Right };

/// A sprite, or without one a plain rectangle.
class Image : public Graphic, public Measurable {
  REFLECTED;

  Ref<Sprite> GetSprite() const;
  void SetSprite(AssetRef<Sprite> sprite);

  ImageKind Kind() const { return kind_; }
  void SetKind(ImageKind kind);
  /// Fits the sprite inside the rectangle at its own shape, leaving bands.
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve);
  /// Fills the rectangle at the sprite's own shape, cutting what lies beyond; for backdrops.
  bool Cover() const { return cover_; }
  void SetCover(bool cover);

  /// From 0 to 1. Below 1 it also fills an image whose kind is `Auto`.
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  void SetFillMethod(FillMethod method, FillOrigin origin = FillOrigin::Auto, bool clockwise = true);
  /// Whether the fill amount is meant to show.
  bool IsFilled() const;

  /// The sprite's size in canvas units; zero without one.
  Vec2 NativeSize() const;
  void SetNativeSize();

  float PreferredWidth() override;
  float PreferredHeightFor(float width) override;
  bool IsRigid() const override;
  bool IsWaitingForAsset() const override;

 protected:
  void BuildMesh(GraphicMesh& mesh) override;

 private:
  bool HasBorder() const;

  AssetRef<Sprite> sprite_;
  ImageKind kind_ = ImageKind::Auto;
  std::optional<FillMethod> fillMethod_;
  FillOrigin fillOrigin_ = FillOrigin::Auto;
  float fillAmount_ = 1;
  float borderScale_ = 1;
  bool clockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
  bool cover_ = false;
};

/// A whole texture, such as a camera's picture. Without one it draws nothing.
class RawImage : public Graphic {
  REFLECTED;

  Ref<Texture> GetTexture() const;
  void SetTexture(AssetRef<Texture> texture);
  Rect UvRect() const { return uvRect_; }
  void SetUvRect(Rect uvRect);
  void SetNativeSize();
  /// As for `Image`: inside the rectangle with bands, or filling it and cut.
  void SetPreserveAspect(bool preserve);
  void SetCover(bool cover);

  bool IsWaitingForAsset() const override;

 protected:
  void BuildMesh(GraphicMesh& mesh) override;

 private:
  AssetRef<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
  bool preserveAspect_ = false;
  bool cover_ = false;
};

}  // namespace engine
