/*
 * Simulates particles on the CPU and draws each as a textured quad. Every late update moves the
 * living particles, removes those past their lifetime, and then lets the emitter add new ones. The
 * emitter runs on a clock that starts at minus the delay and ends or wraps at `duration`. Stopping
 * only ends emission, so particles already out live on, while disabling drops them too. Random
 * numbers come from a generator of each system's own, seeded on first use.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

constexpr int kPrewarmSteps = 20;

// Seeds follow the order of first use, so that the same run gives the same picture.
Resettable<uint32_t> seedsUsed;

}  // namespace

void ParseField(std::string_view text, ParticleRange& range) {
  Vec2 ends;
  ParseField(text, ends);
  range = {ends.x, ends.y};
}

COMPONENT(ParticleSystem, Renderer,
          FIELDS(rate, burst, duration, loop, delay, playOnEnable, prewarm, maxParticles, simulationSpeed, unscaled),
          FIELDS(shape, radius, box, direction, spread, speed, acceleration, drag, worldSpace),
          FIELDS(lifetime, startSize, sizes, angle, spin, startColor, colors, sprite, frames, stretch, flat));

void ParticleSystem::ForFamily(bool withChildren, void (*act)(ParticleSystem&)) {
  if (!withChildren) return act(*this);
  for (const Ref<ParticleSystem>& system : node->GetAllInChildren<ParticleSystem>(true)) act(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& system) { system.Start(); });
}

void ParticleSystem::Stop(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& system) { system.emitting_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForFamily(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

void ParticleSystem::Restart(bool withChildren) {
  // Stopping has to come first, since Start returns at once while a system is emitting.
  Stop(withChildren);
  Clear(withChildren);
  Play(withChildren);
}

void ParticleSystem::Start() {
  if (emitting_) return;
  emitting_ = burstDue_ = true;
  clock_ = -delay;
  owed_ = 0;
  // The steps together cover the delay and the longest lifetime: a delay of 1 and a lifetime of up
  // to 3 make twenty steps of 0.2 seconds.
  if (prewarm)
    for (int step = 0; step < kPrewarmSteps; ++step) Simulate((delay + lifetime.high) / kPrewarmSteps);
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnEnable) Start();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::OnLateUpdate() { Simulate((unscaled ? Time::UnscaledDelta() : Time::Delta()) * simulationSpeed); }

void ParticleSystem::Simulate(float seconds) {
  // Written this way round so that NaN returns too.
  if (!(seconds > 0)) return;
  // Comes before the emitter, because Spawn already moves each new particle by its own age.
  for (Particle& particle : particles_) Move(particle, seconds);
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
  if (emitting_) RunEmitter(seconds);
}

void ParticleSystem::RunEmitter(float seconds) {
  // Time spent in the delay emits nothing: from -0.1, a step of 0.3 leaves 0.2 seconds open.
  const float before = std::max(clock_, 0.f);
  clock_ += seconds;
  if (clock_ < 0) return;
  if (std::exchange(burstDue_, false)) Emit(burst);

  // Unless `loop` says otherwise, a system with a rate repeats and one with only a burst plays
  // once.
  const bool loops = loop.value_or(rate > 0);
  // Without looping, emission ends at `duration`: with a duration of 1, going from 0.9 to 1.2
  // opens 0.1 seconds.
  const float open = std::max((loops ? clock_ : std::min(clock_, duration)) - before, 0.f);
  // The fraction carries over to the next step. At a rate of 10, 0.25 seconds owe 2.5 particles:
  // two leave, aged 0.15 and 0.05, and 0.5 stays owed. The cap bounds the work after a long frame.
  owed_ = std::min(owed_ + rate * open, static_cast<float>(maxParticles));
  // Each is as old as if it had left on time, so that slow frames make no clumps.
  for (; owed_ >= 1; owed_ -= 1) Spawn((owed_ - 1) / rate);

  if (clock_ < duration) return;
  // A looping system gets its burst again and keeps the time past the end: with a duration of 2, a
  // clock of 2.1 becomes 0.1.
  emitting_ = burstDue_ = loops;
  clock_ = duration > 0 ? std::fmod(clock_, duration) : 0;
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < std::min(count, maxParticles); ++i) Spawn(0);
}

float ParticleSystem::Random(ParticleRange range) {
  // Zero marks a generator without a seed, and the shifts below could never leave it. The
  // multiplier is odd, so a nonzero count cannot give zero.
  if (random_ == 0) random_ = ++*seedsUsed * 2654435761u;
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  // The upper 24 bits fit a float exactly and give a fraction from 0 up to, but not including, 1.
  return Lerp(range.low, range.high, static_cast<float>(random_ >> 8) / (1 << 24));
}

// Evenly within that angle of the axis.
Vec3 ParticleSystem::RandomDirection(Vec3 axis, float degrees) {
  // The helper must not be parallel to `axis`, or the cross product would vanish. `axis` has to be
  // of unit length.
  const Vec3 first = glm::normalize(glm::cross(axis, std::abs(axis.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0)));
  // An even choice of cosine spreads directions evenly over the sphere's surface, where an even
  // choice of angle would crowd them at the axis. 180 degrees covers cosines from -1 to 1, the
  // whole sphere.
  const float along = Random({std::cos(degrees * kDegToRad), 1}), turn = Random({0, 2 * kPi});
  const Vec3 aside = first * std::cos(turn) + glm::cross(axis, first) * std::sin(turn);
  return axis * along + aside * std::sqrt(std::max(1 - along * along, 0.f));
}

void ParticleSystem::Spawn(float age) {
  if (ParticleCount() >= maxParticles) return;
  // Each Random call advances the sequence, so adding or reordering calls here changes what the
  // same seed shows.
  const float turn = Random({0, 2 * kPi});
  const Vec3 outwards =
      shape == EmitterShape::Sphere ? RandomDirection({0, 1, 0}, 180) : Vec3(std::cos(turn), std::sin(turn), 0);
  Particle particle{};
  switch (shape) {
    // The square root keeps the density even over the area: half the particles land beyond 0.71 of
    // the radius. The sphere's cube root does the same for volume.
    case EmitterShape::Disc: particle.position = outwards * radius * std::sqrt(Random({0, 1})); break;
    case EmitterShape::Ring: particle.position = outwards * radius; break;
    case EmitterShape::Sphere: particle.position = outwards * radius * std::cbrt(Random({0, 1})); break;
    case EmitterShape::Box:
      particle.position = box * (Vec3{Random({0, 1}), Random({0, 1}), Random({0, 1})} - 0.5f);
      break;
  }
  const Vec3 way = direction == Vec3(0.f) ? outwards : RandomDirection(glm::normalize(direction), spread);
  particle.velocity = way * Random(speed);
  // Converted once at birth, so a node that moves on leaves its particles behind. The 0 keeps the
  // node's position out of the velocity.
  if (worldSpace) {
    particle.position = node->ToWorld(particle.position);
    particle.velocity = node->WorldMatrix() * Vec4(particle.velocity, 0);
  }
  particle.color = startColor;
  particle.lifetime = Random(lifetime);
  particle.size = Random(startSize);
  particle.angle = Random(angle);
  particle.spin = Random(spin);
  // Catches up on the time since it should have left; one that has outlived its lifetime by then
  // is not added.
  Move(particle, age);
  if (particle.age < particle.lifetime) particles_.push_back(particle);
}

void ParticleSystem::Move(Particle& particle, float seconds) const {
  const Vec3 push = worldSpace ? Vec3(node->WorldMatrix() * Vec4(acceleration, 0)) : acceleration;
  // The exponential makes drag decay smoothly however long the step: a drag of 1 leaves about 37%
  // of the speed after one second.
  particle.velocity = (particle.velocity + push * seconds) * std::exp(-drag * seconds);
  particle.position += particle.velocity * seconds;
  particle.angle += particle.spin * seconds;
  particle.age += seconds;
}

void ParticleSystem::Draw(DrawList& list) {
  if (particles_.empty()) return;
  const Mat4& world = node->WorldMatrix();
  const Mat4 toWorld = worldSpace ? Mat4(1.f) : world;
  const float scale = glm::length(world[0]);
  // Flat quads lie in the node's own xy plane, while others face the camera.
  const Vec3 right = flat ? Normalized(Vec3(world[0])) : list.GetView().right;
  const Vec3 up = flat ? Normalized(Vec3(world[1])) : list.GetView().up;

  const Texture* const dot = Texture::SoftDot().Get();
  const Texture* streaming = nullptr;
  Geometry* geometry = nullptr;
  for (const Particle& particle : particles_) {
    const float life = particle.age / particle.lifetime;
    // Frames divide the lifetime evenly: with four of them, a life of 0.6 gives 2.4 and so index
    // 2. The minimum keeps the index within the list.
    const Sprite* art = frames.empty()
                            ? sprite.Get()
                            : frames[std::min(static_cast<int>(life * frames.Count()), frames.Count() - 1)].Get();
    const Texture* texture = art ? art->texture.Get() : dot;
    // Streams break only where the texture changes, which keeps the particles in order. The null
    // test is needed because the first texture may itself be null.
    if (!geometry || texture != streaming) geometry = &BeginStream(list, Vec3(world[3]), texture);
    streaming = texture;

    Vec2 half(particle.size * scale * (sizes.IsEmpty() ? 1 : sizes.Evaluate(life)) / 2);
    // `size` is the width, and the height follows the sprite: 64 by 32 is drawn half as high as
    // wide.
    if (art) half.y *= art->rect.height / art->rect.width;
    float radians = particle.angle * kDegToRad;
    if (stretch > 0) {
      const Vec3 velocity = toWorld * Vec4(particle.velocity, 0);
      // Only the motion seen in the quad's plane counts. It replaces the particle's angle and
      // lengthens the quad: a speed of 4 with a stretch of 0.1 adds 0.4 in all, half at each end.
      const Vec2 seen(glm::dot(velocity, right), glm::dot(velocity, up));
      radians = std::atan2(seen.y, seen.x);
      half.x += glm::length(seen) * stretch / 2;
    }
    const float cosine = std::cos(radians), sine = std::sin(radians);
    const Vec3 x = (right * cosine + up * sine) * half.x, y = (up * cosine - right * sine) * half.y;
    const Vec3 center = toWorld * Vec4(particle.position, 1);
    const Color32 tint = ToColor32(particle.color * colors.Evaluate(life));
    const Vec4 uv = art ? art->OuterUv() : Vec4(0, 0, 1, 1);
    geometry->AddQuad({center - x - y, tint, {uv.x, uv.y}}, {center - x + y, tint, {uv.x, uv.w}},
                      {center + x + y, tint, {uv.z, uv.w}}, {center + x - y, tint, {uv.z, uv.y}});
  }
}

}  // namespace engine
