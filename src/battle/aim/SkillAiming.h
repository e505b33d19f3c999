#pragma once

#include <array>
#include <string_view>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

namespace tables {
struct SkillConifgDefine;
}

namespace proto {
struct CS_HeroSkillRequest;
}

namespace game {

class Splat;

/// Hears once how an aim ended: the marker that was shown, or none when the skill needed none.
class ISplatHandler {
 public:
  virtual ~ISplatHandler() = default;
  virtual void Done(bool isComplete, Splat* result) = 0;
};

/// Where the player aims on the ground, and whether that lies out of the skill's reach.
class IIconOperationProvider {
 public:
  virtual ~IIconOperationProvider() = default;
  virtual Vec3 GetDir() = 0;
  virtual bool IsOutRange() = 0;
};

/// The battle field's rectangle between two corners, the lower first.
class XZRegionDefine : public Component {
  REFLECTED;

  Ref<Node> StartPoint;
  Ref<Node> EndPoint;
  List<Ref<Node>> PlaceHolders;
  Color DebugColor{0, 1, 0, 1};

  /// Strictly inside on x and z.
  bool Contains(Vec3 pos) const;
  std::array<Vec3, 4> GetRegionPoints() const;

 protected:
  void OnCreate() override;
};

/// A marker drawn on the ground while a skill is aimed: green while the aim is valid, red otherwise.
class Splat : public Component {
  REFLECTED;

  static constexpr std::string_view MainColor = "_MainColor";
  static constexpr float RotateSpeed = 15;

  virtual bool IsValid() { return false; }
  /// Throws for a marker that aims no direction.
  virtual Vec3 ResultDir();
  /// Throws for a marker that aims no point.
  virtual Vec3 ResultPos();
  void ShowOrClose(bool isShow);

  /// Where the pointer meets the terrain, flattened; the origin when it meets none within reach.
  static Vec3 Get3DMousePosition();
  static Vec3 GetFlattenPosition(Vec3 pos) { return {pos.x, 0, pos.z}; }
  void Rotate();
  void SetShaderColor(Color c);
  void SetShaderFloat(std::string_view property, float value);
  const List<Ref<Renderer>>& Renderers();
  static Ref<Material> GetMaterial(const Ref<Renderer>& renderer);
  Color CurrentColor() const { return _curColor; }

 protected:
  void OnUpdate() override { Refresh(); }
  virtual void Refresh() {}
  void ApplyValidColor() { SetShaderColor(IsValid() ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1)); }
  /// Faces the heading of the provider's direction from the origin.
  static void Follow(Node& self, const Ref<Node>& origin, IIconOperationProvider* provider);

 private:
  List<Ref<Renderer>> _renderers;
  bool _renderersCached = false;
  Color _curColor{1, 1, 1, 1};
};

/// A circle on the ground at a point, following the pointer when it tracks.
class Circle : public Splat {
  REFLECTED;

  Ref<Node> Content;

  void Config(float radius, Ref<XZRegionDefine> region, bool track);
  void SetPos(Vec3 pos);
  bool IsValid() override;
  Vec3 ResultPos() override { return _pos; }

 protected:
  void Refresh() override;

 private:
  Ref<XZRegionDefine> _region;
  Vec3 _pos{0};
  bool _track = false;
};

/// A circle around the hero that grows to its radius.
class FixedCircle : public Splat {
  REFLECTED;

  Ref<Node> Content;
  float Speed = 10;
  float StandDistance = 10;

  void Config(Ref<Node> origin, float radius, IIconOperationProvider* iconOperation);
  void SetRadius(float r);
  bool IsValid() override;
  float CurrentRadius() const { return _currentRadius; }

 protected:
  void Refresh() override;

 private:
  friend class GameSplatController;
  IIconOperationProvider* _iconOperation = nullptr;
  Ref<Node> _origin;
  float _currentRadius = 0;
  float _targetRadius = 0;
};

/// A band from the hero in the aimed direction.
class Ray : public Splat {
  REFLECTED;

  Ref<Node> Body;
  Ref<Node> Head;

  void Config(float length, float width, Ref<Node> origin, IIconOperationProvider* iconOperation);
  bool IsValid() override;
  Vec3 ResultDir() override;

 protected:
  void Refresh() override;
  void OnDestroy() override { _origin = nullptr; }

 private:
  Ref<Node> _origin;
  IIconOperationProvider* _iconOperation = nullptr;
};

/// A fan from the hero that opens to its angle.
class Sector : public Splat {
  REFLECTED;

  static constexpr std::string_view Degree = "_Degree";
  float ScaleOffset = 1;
  float Speed = 160;
  float StandDistance = 160;
  Ref<Node> Content;
  Ref<Node> ContentBorder;
  Ref<Node> ContentBorder2;

  void Config(float length, float angle, Ref<Node> origin, IIconOperationProvider* iconOperation);
  /// Opens anew toward that angle, from a fifth of it.
  void SetDegree(float degree);
  bool IsValid() override;
  Vec3 ResultDir() override;
  float CurrentAngle() const { return _currentAngle; }

 protected:
  void Refresh() override;
  void OnDestroy() override { _origin = nullptr; }

 private:
  void _SetDegree(float degree);

  IIconOperationProvider* _iconOperation = nullptr;
  Ref<Node> _origin;
  float _targetAngle = 0;
  float _currentAngle = 0;
};

/// The battle scene's four markers, of which it shows at most one, and the handler of the aim in progress.
class GameSplatController : public Component {
  REFLECTED;

  Ref<game::FixedCircle> FixedCircle;
  Ref<game::Circle> Circle;
  Ref<game::Ray> Ray;
  Ref<game::Sector> Sector;

  /// The controller of the loaded battle scene, if any.
  static Ref<GameSplatController> Current();

  Ref<game::Ray> ShowRay(Ref<Node> origin, IIconOperationProvider* iconOperation, float length, float width,
                         ISplatHandler* handler);
  Ref<game::Sector> ShowSector(Ref<Node> origin, IIconOperationProvider* iconOperation, float length, float angle,
                               ISplatHandler* handler);
  Ref<game::FixedCircle> ShowFixedCircle(Ref<Node> origin, float radius, IIconOperationProvider* iconOperation,
                                         ISplatHandler* handler);
  Ref<game::Circle> ShowCircle(float radius, ISplatHandler* handler, bool track);
  /// Ends the aim and tells its handler, once the controller is idle again.
  void Do(bool isValid);
  /// Ends the aim and tells no one.
  void Reset();
  bool IsHolding() const { return static_cast<bool>(_curSplat); }
  Ref<Splat> CurSplat() const { return _curSplat; }
  void SetCurSplat(Ref<Splat> splat);
  ISplatHandler* CurHandler() const { return _handler; }

 private:
  Ref<Splat> _curSplat;
  ISplatHandler* _handler = nullptr;
};

/// Aims one hero skill with its marker and sends the aimed request, turned from the viewer's field to the server's.
class HeroSkillExecutor {
 public:
  enum class SkillRangeType { None = 0, Single, Ray, FixedCircle, Circle, Sector, Nearest, HpLowest };

  HeroSkillExecutor(const tables::SkillConifgDefine& skillConfig, int32_t actorId, Ref<Node> origin,
                    IIconOperationProvider* iconOperation);

  /// True when the skill needed no aim and the handler has already heard.
  bool Ready(ISplatHandler* handler);
  /// Each frame of the aim: releasing the pointer ends it.
  void OnHolding();
  /// Builds the request for an aimed result; none when its aim is not a number. Throws for an unknown range.
  Ptr<proto::CS_HeroSkillRequest> BuildRequest(Splat* result) const;
  /// Sends the request for an aimed result.
  void Execute(Splat* result);
  void Reset();

 private:
  std::string SkillName() const;
  [[noreturn]] void UnknownRange() const;

  const tables::SkillConifgDefine& _skillConfig;
  int32_t _actorId;
  Ref<Node> _origin;
  IIconOperationProvider* _iconOperation;
};

/// The fixed aim of a scripted battle: it points one way and is never out of reach.
class TutorialIconOperationProvider final : public IIconOperationProvider {
 public:
  explicit TutorialIconOperationProvider(Vec3 dir) : _dir(dir) {}
  Vec3 GetDir() override { return _dir; }
  bool IsOutRange() override { return false; }

 private:
  Vec3 _dir;
};

/// A scripted battle's markers only illustrate: the end of their aim does nothing.
class TutorialSplatHandler final : public ISplatHandler {
 public:
  void Done(bool, Splat*) override {}
};

using TutorialIconFirstOperationProvider = TutorialIconOperationProvider;
using TutorialFirstSplatHandler = TutorialSplatHandler;

}  // namespace game
