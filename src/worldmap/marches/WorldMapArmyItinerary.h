#pragma once

#include <vector>

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "worldmap/views/WorldEffectManager.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
}  // namespace engine

namespace proto {
struct SC_PushArmyDel;
struct SC_PushArmyOne;
}  // namespace proto

namespace game {

class Timer;

/// Where the figure of a march stands after `wallTime` of `totalTime`: evenly along the way, at the end once the time
/// is up. The current position does not matter.
namespace Vector3UniformSmoothExtension {
Vec3 UniformSmooth(Vec3 target, Vec3 startMarker, Vec3 endMarker, float totalTime, float wallTime);
}

/// One march on the map: a coloured line from its start to its end tile with a head at the end, and the army's figure
/// sliding along it. The march's progress runs on between the server's updates.
class ArmyItinerary : public Component {
  REFLECTED;

 public:
  /// Near-equal updates of the same march (same state, progress within this many milliseconds) are not redrawn.
  static constexpr int kRedrawStep = 1000;
  static constexpr float kLineHeight = 0.14f;
  static constexpr float kFightTime = 5;
  static constexpr Color color6{1, 0.87f, 0.27f, 1};

  float wight = 0.4f;
  Ref<SpriteRenderer> _lineImage, _head, _army;
  /// The marching sound, made with the first march that plays it.
  Ref<AudioSource> _sound;
  /// The figures by kind: 0 an army, 1 scouts, 2 an escort cart.
  List<Ref<Node>> _marthObj;
  Ptr<SC_PushArmyOne> armyData;
  int32_t length = 0;
  float angle = 0;
  float temp_x = 0;
  Vec3 startMarker{0}, endMarker{0};
  int32_t startType = 0, endType = 0;
  Ptr<Timer> timer;
  /// The fight shown at the line's head while the march fights, and its kind.
  Ref<Node> fightEffect;
  WorldEffectManager::EffectType effectType = WorldEffectManager::EffectType::Fight2;

  /// Builds a line object with its sprites and figures under `parent`.
  static Ref<ArmyItinerary> Create(Ref<Node> parent);

  /// Shows a march; a near-equal update of the march shown keeps the line as it runs.
  void Init(const Ptr<SC_PushArmyOne>& data);
  /// A tap on the figure: the march's own menu over it.
  void OnClick_Army();
  /// The figure's place in the scene, where taps find it.
  Vec3 FigurePosition() const;
  bool FigureShown() const;

  /// Hidden states hide the line; false when the line shows the march moving.
  bool SetStatus();
  void SetMarthType();
  /// The fight at the head: `Fight1` against an object of the map's kinds, else `Fight2`.
  void LoadEffect();
  void UnloadEffect();
  void SetColor();
  /// The tramp of the march, a moment after it shows; waiting armies make no sound.
  void PlayAudio();
  void Draw(Vec2Int form, Vec2Int to);
  /// One frame of `deltaSeconds`.
  void SetLine(float deltaSeconds);

  /// The figure's local scale keeps it upright for a line of this direction.
  static Vec3 FigureScale(float angle);

 protected:
  void OnDestroy() override;
  void OnDisable() override;

 private:
  void OnUpdate() override;
  Ptr<Timer> soundTimer_;
};

/// The march lines of the map: the marches in view, as the server last listed them, each on a pooled line object.
class WorldMapArmyItinerary : public Component {
  REFLECTED;

 public:
  /// The marches shown, in the order of the last full list and its later additions.
  std::vector<Ptr<SC_PushArmyOne>> datas;

  void Init();
  /// The full list of the view replaces what is shown.
  void UpdateList(std::vector<Ptr<SC_PushArmyOne>> list);
  void AddOneArmy(const Ptr<SC_PushArmyOne>& data);
  /// A march already shown is redrawn on its line and moves to the end of the list; a new one takes a new line.
  void UpdateOneArmy(const Ptr<SC_PushArmyOne>& data);
  void DelOneArmy(const SC_PushArmyDel& data);
  /// The player's own march of this army, or none.
  Ptr<SC_PushArmyOne> GetArmyById(int armyId) const;

  /// The lines in slot order; a slot shows `datas` at its index after a rebuild.
  const std::vector<Ref<ArmyItinerary>>& Lines() const { return lines_; }
  size_t PooledCount() const { return pool_.size(); }
  /// The shown line whose figure lies nearest a scene point, within `reach`; none when none is that close.
  Ref<ArmyItinerary> LineAt(Vec3 scenePoint, float reach) const;

 protected:
  void OnCreate() override;

 private:
  void UpdateList();
  void Resize(size_t count);

  Ref<Node> root_;
  std::vector<Ref<ArmyItinerary>> lines_;
  std::vector<Ref<ArmyItinerary>> pool_;
};

}  // namespace game
