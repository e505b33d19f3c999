/*
 * Draws each march on the world map as a line with a head at its end and a figure moving along it.
 * The pool class keeps the list of march records and as many lines as records, and hands each line
 * its record through Init, which places the line and sets its state, colour, figure and sound.
 * From then on SetLine advances the record's own Percent every update and moves the figure,
 * without waiting for the server. Lines no longer needed are hidden and kept for reuse. Figures
 * that are showing can be picked by LineAt.
 */
#include "worldmap/marches/WorldMapArmyItinerary.h"

#include <algorithm>
#include <cmath>

#include "assets/AC_Audio.h"
#include "assets/AC_UI.h"
#include "assets/AC_WorldMap.h"
#include "common/time/Timer.h"
#include "common/value/Numbers.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "network/GameDocument.h"
#include "player/GameSettingManager.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/menu/WorldMapMenu.h"

namespace game {

COMPONENT(ArmyItinerary, Component, OPTIONAL(wight, _lineImage, _head, _army));
COMPONENT(WorldMapArmyItinerary, Component);

namespace {

// Marches draw over the objects of the map.
constexpr int kLineOrder = 20000;
constexpr float kSoundDelay = 0.6f;
constexpr std::string_view kLineSprite = "TY198_Route03", kHeadSprite = "TY198_Route05";
// The order is a contract with SetMarthType, which picks by index: 0 for the ordinary army, 1 for
// the scout and 2 for the cart.
constexpr std::array<std::string_view, 3> kFigures{"MapMarchArmy", "MapMarchScout", "MapMarchCart"};

// Code 3 and every unlisted code fall through to green.
Color ColourOf(int code) {
  switch (code) {
    case 1: return {1, 1, 1, 1};
    case 2: return {1, 0, 0, 1};
    case 4: return {0, 0, 1, 1};
    case 5: return {1, 0.92156863f, 0.015686275f, 1};
    case 6: return ArmyItinerary::color6;
    default: return {0, 1, 0, 1};
  }
}

bool Waiting(int state) {
  return state == static_cast<int>(ArmyState::MassWait) || state == static_cast<int>(ArmyState::TeamWait);
}

// An army id alone does not name a march: two players may both have an army 1, so the owner is
// compared as well.
bool SameMarch(const SC_PushArmyOne& a, const SC_PushArmyOne& b) {
  return a.RoleId == b.RoleId && a.ArmyId == b.ArmyId;
}

Ref<SpriteRenderer> Renderer(const Ref<Node>& parent, std::string_view name, std::string_view sprite, int order) {
  const Ref<SpriteRenderer> renderer = Node::Create(name, parent)->Add<SpriteRenderer>();
  renderer->sprite = AC_UI::GetAssetFromUI<Sprite>(sprite);
  renderer->sortingOrder = order;
  return renderer;
}

}  // namespace

Vec3 Vector3UniformSmoothExtension::UniformSmooth(Vec3 /*target*/, Vec3 startMarker, Vec3 endMarker, float totalTime,
                                                  float wallTime) {
  // Past the end the position is pinned to endMarker. Before it the move is linear: from x -2 to
  // 1.95 in 10000 ms, 2500 ms give -2 + 3.95 / 10000 * 2500 = -1.0125.
  if (wallTime > totalTime) return endMarker;
  return startMarker + (endMarker - startMarker) / totalTime * wallTime;
}

// ---- One line

Ref<ArmyItinerary> ArmyItinerary::Create(Ref<Node> parent) {
  const Ref<Node> node = Node::Create("Line", std::move(parent));
  const Ref<ArmyItinerary> line = node->Add<ArmyItinerary>();
  line->_lineImage = Renderer(node, "line", kLineSprite, kLineOrder);
  line->_lineImage->drawSize = Vec2(0, kLineHeight);
  // Head and figure hang under the line's node, so turning and placing that node in Draw carries
  // them along, and their local x axis runs along the march.
  line->_head = Renderer(line->_lineImage->node, "head", kHeadSprite, kLineOrder + 1);
  line->_head->drawSize = Vec2(0.3f, 0.3f);
  const Ref<Node> figure = Node::Create("army", line->_lineImage->node);
  line->_army = figure->Add<SpriteRenderer>();
  for (size_t kind = 0; kind < kFigures.size(); ++kind) {
    const Ref<SpriteRenderer> shown = Renderer(figure, kFigures[kind], kFigures[kind], kLineOrder + 2);
    shown->drawSize = Vec2(0.5f, 0.5f);
    line->_marthObj.push_back(shown->node);
  }
  return line;
}

void ArmyItinerary::Init(const Ptr<SC_PushArmyOne>& data) {
  if (!data) return;
  // A push for the same march in the same state is ignored when its progress is within kRedrawStep
  // of what the line has counted, or when the line has run past its total time. The line then goes
  // on with its earlier record, which avoids a jump and a restarted sound. The subtraction is done
  // in 64 bits so that it cannot overflow.
  if (armyData && SameMarch(*armyData, *data) && armyData->State == data->State &&
      (std::abs(int64_t{armyData->Percent} - data->Percent) < kRedrawStep || armyData->Percent > armyData->AllTime)) {
    return;
  }
  // Comes after the early return, so a push that changes nothing visible leaves the player's
  // selection alone.
  if (const Ref<WorldMapMenu> menu = WorldMapControl::Instance().MapMenu()) menu->OnClick_CancelSelect();
  armyData = data;
  startType = data->StartType;
  endType = data->EndType;
  _lineImage->drawSize = Vec2(0, kLineHeight);
  // A tile far beyond the map, as a careless server may send, must not overflow on its way to the screen.
  const auto shifted = [](int32_t tile) { return SaturatingAdd(tile, int32_t{WorldMapTool::mapConfine}); };
  Draw(Vec2Int(shifted(data->Startx), shifted(data->Starty)), Vec2Int(shifted(data->Endx), shifted(data->Endy)));
  // True means the state has settled what is shown, and the steps for a moving or waiting march
  // are left out.
  if (!SetStatus()) {
    node->SetActive(true);
    SetColor();
    SetMarthType();
    PlayAudio();
  }
}

void ArmyItinerary::PlayAudio() {
  if (Waiting(armyData->State)) return;
  // Without this, two redraws within the delay would each start the sound.
  TryKill(soundTimer_);
  soundTimer_ = Timer::DelayAction(kSoundDelay, {this, [this](Timer&) {
                                                   if (!_sound) _sound = node->Add<AudioSource>();
                                                   _sound->clip = AC_Audio::GetAssetFromAudio<AudioClip>(
                                                       AC_Audio::ToStringQuick(AC_Audio::Items::xingjun_jingxing));
                                                   _sound->Play();
                                                 }});
}

void ArmyItinerary::Draw(Vec2Int form, Vec2Int to) {
  const Vec2 end = WorldMapTool::GetTypeOffset(WorldMapIndex(to.x, to.y, false), endType);
  const Vec2 start = WorldMapTool::GetTypeOffset(WorldMapIndex(form.x, form.y, false), startType);
  // The length is rounded to a whole number and the line is centred between both ends, so the
  // markers lie half a length to each side. A length of 4 gives -2 and 1.95; the head sits at the
  // latter, just short of the end.
  length = static_cast<int32_t>(std::lround(glm::distance(end, start)));
  angle = WorldMapTool::PointAngle(start, end);
  startMarker = Vec3(-0.5f * static_cast<float>(length), 0, 0);
  endMarker = Vec3(0.5f * static_cast<float>(length) - 0.05f, 0, 0);
  _head->node->SetLocalPosition(endMarker);
  _lineImage->node->SetPosition(Vec3((start + end) / 2.f, 0));
  _lineImage->node->SetLocalEuler(Vec3(0, 0, angle));
  _army->node->SetLocalScale(FigureScale(angle));
}

Vec3 ArmyItinerary::FigureScale(float angle) {
  const float d = std::fmod(angle, 360.f);
  // A line pointing left turns its children upside down, so the figure is flipped in y to stand
  // upright again. At 0, 90 or 300 degrees y is 1; at 180 it is -1.
  const bool upright = (d > 270 && d <= 360) || (d > -90 && d <= 90);
  return {-1, upright ? 1 : -1, 1};
}

bool ArmyItinerary::SetStatus() {
  // A figure hidden by an earlier waiting state comes back here, but while a fight effect is
  // running it stays hidden until the timer below shows it.
  if (!fightEffect) _army->node->SetActive(true);
  switch (static_cast<ArmyState>(armyData->State)) {
    case ArmyState::Pause:
    case ArmyState::GatherOccupy:
    case ArmyState::GatherPause:
    case ArmyState::Help:
    case ArmyState::Defend:
    case ArmyState::YijiSearch:
    case ArmyState::Over: node->SetActive(false); return true;
    case ArmyState::MassWait:
    case ArmyState::TeamWait:
      node->SetActive(true);
      _army->node->SetActive(false);
      return false;
    case ArmyState::UsualFight:
      _army->node->SetActive(false);
      LoadEffect();
      // The timer of an earlier fight would otherwise end this one's effect too soon.
      TryKill(timer);
      timer = Timer::DelayAction(kFightTime, {this, [this](Timer&) {
                                                _army->node->SetActive(true);
                                                UnloadEffect();
                                              }});
      return true;
    default: node->SetActive(true); return false;
  }
}

void ArmyItinerary::LoadEffect() {
  // Must come before effectType is overwritten, because the old effect has to be recycled under
  // the type it was created with.
  UnloadEffect();
  effectType = ToMapResDesDefine(armyData->EndType) ? WorldEffectManager::EffectType::Fight1
                                                    : WorldEffectManager::EffectType::Fight2;
  const Ref<WorldEffectManager> effects = WorldMapControl::Instance().EffectManager;
  if (!effects) return;
  fightEffect = effects->Instantiation(effectType);
  // The fight is shown at the head, which Init has already moved to the new march's end by calling
  // Draw first.
  if (fightEffect) fightEffect->SetPosition(_head->node->Position());
}

void ArmyItinerary::UnloadEffect() {
  if (!fightEffect) return;
  if (const Ref<WorldEffectManager> effects = WorldMapControl::Instance().EffectManager)
    effects->Recycle(fightEffect, effectType);
  fightEffect = nullptr;
}

void ArmyItinerary::SetColor() {
  const Color colour = ColourOf(armyData->Colour);
  _lineImage->color = colour;
  _head->color = colour;
}

void ArmyItinerary::SetMarthType() {
  size_t chosen = 0;
  if (armyData->TroopType == static_cast<int>(TroopType::ToSpyon)) chosen = 1;
  if (armyData->TroopType == static_cast<int>(TroopType::ToEscort) ||
      armyData->TroopType == static_cast<int>(TroopType::ToGangescort)) {
    chosen = 2;
  }
  for (size_t kind = 0; kind < _marthObj.size(); ++kind) _marthObj[kind]->SetActive(kind == chosen);
}

void ArmyItinerary::OnUpdate() { SetLine(Time::Delta()); }

void ArmyItinerary::SetLine(float deltaSeconds) {
  if (!armyData) return;
  SC_PushArmyOne& march = *armyData;
  // A waiting march keeps its progress, but its line goes on being animated below.
  if (!Waiting(march.State)) {
    // The test comes before the step, so the update that crosses the end is still drawn. With
    // AllTime 5000 and Percent 4990, a step of 16 ms gives 5006 and the figure stands at the end;
    // the next update sets 5000 and hides the line.
    if (march.Percent >= march.AllTime) {
      march.Percent = march.AllTime;
      node->SetActive(false);
      return;
    }
    // Whole milliseconds, as the server counts them.
    march.Percent = SaturatingAdd(march.Percent, static_cast<int32_t>(deltaSeconds * 1000));
  }
  // The drawn width shrinks by a sixtieth of wight per update and jumps back to the full length
  // once it has lost more than two wights, roughly every 120 updates. The width of 0 set by Init
  // triggers the same jump on a line longer than two wights, so a redrawn line starts at full
  // length.
  temp_x -= wight / 60;
  const float width = _lineImage->drawSize ? _lineImage->drawSize->x : 0;
  if (width < static_cast<float>(length) - 2 * wight) temp_x = static_cast<float>(length);
  _lineImage->drawSize = Vec2(temp_x, kLineHeight);
  // Read on every update, so a change in the settings is heard while the sound is playing.
  if (_sound) {
    const auto& sound = GameSettingManager::GetInstance().Sound;
    _sound->SetVolume(sound.IsOn ? sound.Value : 0);
  }
  _army->node->SetLocalPosition(Vector3UniformSmoothExtension::UniformSmooth(
      _army->node->LocalPosition(), startMarker, endMarker, static_cast<float>(march.AllTime),
      static_cast<float>(march.Percent)));
}

Vec3 ArmyItinerary::FigurePosition() const { return _army->node->Position(); }

// Both nodes count, since a fight or a wait hides the figure while the line itself may stay
// visible.
bool ArmyItinerary::FigureShown() const { return node->ActiveInHierarchy() && _army->node->ActiveInHierarchy(); }

void ArmyItinerary::OnClick_Army() {
  WorldMapControl& control = WorldMapControl::Instance();
  control.SetOldSelectItem({});
  control.SelectArmy = Ref<ArmyItinerary>(this);
  if (const Ref<WorldMapMenu> menu = control.MapMenu()) menu->ShowMenu(_army->node, armyData);
}

void ArmyItinerary::OnDestroy() {
  // Both callbacks use this line's nodes, so neither may fire after it is gone.
  TryKill(timer);
  UnloadEffect();
  TryKill(soundTimer_);
}

void ArmyItinerary::OnDisable() {
  if (_sound) _sound->Stop();
}

// ---- The pool

void WorldMapArmyItinerary::OnCreate() { root_ = Node::Create("Root", node); }

void WorldMapArmyItinerary::Init() {
  datas.clear();
  Resize(0);
}

void WorldMapArmyItinerary::Resize(size_t count) {
  while (lines_.size() > count) {
    const Ref<ArmyItinerary> line = lines_.back();
    lines_.pop_back();
    if (!line) continue;
    // Clearing the record matters for reuse: Init would otherwise take the same march for already
    // drawn and return with the line still hidden. It also keeps SetLine and LineAt off pooled
    // lines.
    line->armyData = nullptr;
    line->node->SetActive(false);
    pool_.push_back(line);
  }
  while (lines_.size() < count) {
    Ref<ArmyItinerary> line;
    if (!pool_.empty()) {
      line = pool_.back();
      pool_.pop_back();
    } else {
      line = ArmyItinerary::Create(root_);
    }
    lines_.push_back(line);
  }
}

void WorldMapArmyItinerary::UpdateList(std::vector<Ptr<SC_PushArmyOne>> list) {
  // The searches below dereference every entry unchecked, so nulls must not get into datas;
  // UpdateOneArmy turns them away too.
  std::erase(list, nullptr);
  datas = std::move(list);
  UpdateList();
}

void WorldMapArmyItinerary::UpdateList() {
  Resize(datas.size());
  for (size_t i = 0; i < datas.size(); ++i) lines_[i]->Init(datas[i]);
}

void WorldMapArmyItinerary::AddOneArmy(const Ptr<SC_PushArmyOne>& data) { UpdateOneArmy(data); }

void WorldMapArmyItinerary::UpdateOneArmy(const Ptr<SC_PushArmyOne>& data) {
  if (!data) return;
  const auto found = std::ranges::find_if(datas, [&](const auto& shown) { return SameMarch(*shown, *data); });
  if (found == datas.end()) {
    datas.push_back(data);
    // There was one line per record before, so this adds exactly one line, at the back, and the
    // new march goes to it.
    Resize(datas.size());
    lines_.back()->Init(data);
    return;
  }
  // The line keeps its slot; the list takes the new record at its end.
  datas.erase(found);
  datas.push_back(data);
  for (const Ref<ArmyItinerary>& line : lines_) {
    if (line && line->armyData && SameMarch(*line->armyData, *data)) line->Init(data);
  }
}

void WorldMapArmyItinerary::DelOneArmy(const SC_PushArmyDel& data) {
  const auto found = std::ranges::find_if(
      datas, [&](const auto& shown) { return shown->RoleId == data.RoleId && shown->ArmyId == data.ArmyId; });
  if (found == datas.end()) return;
  datas.erase(found);
  // Every line takes its index's march again: those after the removed one move up a slot, and those before it see
  // their own march and keep their progress.
  UpdateList();
}

Ptr<SC_PushArmyOne> WorldMapArmyItinerary::GetArmyById(int armyId) const {
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<PlayerData> player =
      document && document->PlayerManager ? document->PlayerManager->mPlayerData : Ptr<PlayerData>();
  // Only the player's own marches are searched; without player data there is no owner to compare
  // with.
  if (!player) return nullptr;
  for (const Ptr<SC_PushArmyOne>& march : datas) {
    if (march->RoleId == player->Id && march->ArmyId == armyId) return march;
  }
  return nullptr;
}

Ref<ArmyItinerary> WorldMapArmyItinerary::LineAt(Vec3 scenePoint, float reach) const {
  Ref<ArmyItinerary> nearest;
  // The reach is the first distance to beat, and it shrinks to the nearest figure found so far.
  // With a reach of 0.5 and figures at 0.4 and 0.3, the second wins; at equal distance the later
  // line does. Depth is ignored, and none is returned when nothing lies within reach.
  float best = reach;
  for (const Ref<ArmyItinerary>& line : lines_) {
    if (!line || !line->armyData || !line->FigureShown()) continue;
    const float distance = glm::distance(Vec2(line->FigurePosition()), Vec2(scenePoint));
    if (distance <= best) {
      best = distance;
      nearest = line;
    }
  }
  return nearest;
}

}  // namespace game
