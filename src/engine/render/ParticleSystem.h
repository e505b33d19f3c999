#pragma once

#include "engine/anim/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Each particle draws its own value between the two. Templates write "2" or "1 3".
struct ParticleRange {
  ParticleRange(float only = 0) : low(only), high(only) {}
  ParticleRange(float low, float high) : low(low), high(high) {}
  float low, high;
};
void ParseField(std::string_view text, ParticleRange& range);

// Discs and rings lie in the node's xy plane.
enum class EmitterShape : uint8_t { Disc, Ring, Sphere, Box };

// Emits and draws particles. Lengths are in its node's units, so under a canvas they are design units.
//
//     <ParticleSystem burst="30" speed="2 4" lifetime="0.4 0.8" startSize="0.3" colors="white gold red/0"/>
class ParticleSystem : public Renderer {
  REFLECTED;

  ParticleSystem() : Renderer("Additive") {}

  // Each of these also acts on the systems below its node unless told not to.
  // Starts emitting, unless it is. While it is not running this takes effect when it next is.
  void Play(bool withChildren = true);
  // Ends emission; the particles live out their time.
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  void Restart(bool withChildren = true);

  void Emit(int count);
  // The frame step calls it with the frame's time multiplied by `simulationSpeed`.
  void Simulate(float seconds);
  bool IsEmitting() const { return emitting_; }
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }

  // When
  float rate = 0;  // particles a second
  int burst = 0;   // particles at the start of each round
  float duration = 1;
  std::optional<bool> loop;  // unless given: whether it has a rate
  float delay = 0;
  bool playOnEnable = true;
  bool prewarm = false;  // starts as if it had been running for a while
  int maxParticles = 500;
  float simulationSpeed = 1;
  bool unscaled = false;  // ignores the time scale

  // Where, and which way
  EmitterShape shape = EmitterShape::Disc;
  float radius = 0;
  Vec3 box{1.f};
  Vec3 direction{0.f};  // zero: outwards
  float spread = 0;     // the largest angle from `direction`
  ParticleRange speed = 1;
  Vec3 acceleration{0.f};
  float drag = 0;           // how fast speed decays, per second
  bool worldSpace = false;  // particles stay behind when the node moves

  // Looks
  ParticleRange lifetime = 1;
  ParticleRange startSize = 0.2f;  // its width
  Curve sizes;                     // a factor over its life
  ParticleRange angle = 0;
  ParticleRange spin = 0;  // degrees a second
  Color startColor = kWhite;
  Gradient colors{{{0, kClearWhite}, {0.1f, kWhite}, {0.6f, kWhite}, {1, kClearWhite}}};  // multiplies it over its life
  AssetRef<Sprite> sprite;                                                                // none: a soft dot
  List<AssetRef<Sprite>> frames;  // shown in turn over its life, in place of `sprite`
  float stretch = 0;              // above 0 it points along its way, longer by this many seconds of travel
  bool flat = false;              // lies in the node's xy plane and does not face the camera

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr Color kClearWhite{1, 1, 1, 0};

  struct Particle {
    Vec3 position, velocity;
    Color color;
    float age, lifetime, size, angle, spin;
  };

  void OnLateUpdate() override;
  void Draw(DrawList& list) override;
  void ForFamily(bool withChildren, void (*act)(ParticleSystem&));
  void Start();
  void RunEmitter(float seconds);
  void Spawn(float age);
  void Move(Particle& particle, float seconds) const;
  float Random(ParticleRange range);
  Vec3 RandomDirection(Vec3 axis, float degrees);

  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool burstDue_ = false;
  float clock_ = 0;  // into the round; negative during the delay
  float owed_ = 0;   // the fraction of a particle that the rate has earned
  uint32_t random_ = 0;
};

}  // namespace engine
