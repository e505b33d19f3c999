/*
 * Turns a hero skill's configured range into an aim on the ground and then into a request to the
 * server. Ready has the scene's controller set up one marker and show it, or reports done at once
 * when the range needs no aim. The shown marker refreshes itself every update from the pointer or
 * from the aim provider, and colours itself by IsValid. Releasing the button in OnHolding ends the
 * aim through Do, which tells the handler. BuildRequest and Execute take the marker passed to that
 * handler, read its direction or point and send it.
 */
#include "battle/aim/SkillAiming.h"

#include <cmath>

#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "battle/view/GameplaySceneLoadingHandler.h"
#include "common/scene/TransfUtils.h"
#include "common/text/Format.h"
#include "common/value/CommonUtils.h"
#include "config/heroes/Skills.h"
#include "engine/core/Error.h"
#include "engine/input/Collider.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "network/ServerConnector.h"
#include "network/connection/GameSvrConnectProcessor.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Ticks.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(XZRegionDefine, Component, OPTIONAL(StartPoint, EndPoint, PlaceHolders, DebugColor));
COMPONENT(Splat, Component);
COMPONENT(Circle, Splat, FIELDS(Content));
COMPONENT(FixedCircle, Splat, FIELDS(Content), OPTIONAL(Speed, StandDistance));
COMPONENT(Ray, Splat, FIELDS(Body, Head));
COMPONENT(Sector, Splat, FIELDS(Content, ContentBorder, ContentBorder2), OPTIONAL(ScaleOffset, Speed, StandDistance));
COMPONENT(GameSplatController, Component, FIELDS(FixedCircle, Circle, Ray, Sector));

namespace {

/// How far the pointer's ray looks for the terrain.
constexpr float kPointerReach = 300;

}  // namespace

// ---- The battle region

void XZRegionDefine::OnCreate() {
  // Both corners have to be set before the component is created. The region is only measured,
  // never shown, so its node is switched off here; Contains reads just the corners' positions.
  if (!StartPoint || !EndPoint) throw StateError("startPoint == null || endPoint == null");
  node->SetActive(false);
}

bool XZRegionDefine::Contains(Vec3 pos) const {
  // Without both corners no point counts as inside, so a circle marker bound to such a region
  // stays red.
  if (!StartPoint || !EndPoint) return false;
  const Vec3 start = StartPoint->Position(), end = EndPoint->Position();
  // StartPoint has to be the lower corner on both axes, since swapped corners would contain
  // nothing. With corners (0, 0) and (10, 10), x = 9.9 is inside and x = 10 is not. Height plays
  // no part.
  return start.x < pos.x && pos.x < end.x && start.z < pos.z && pos.z < end.z;
}

std::array<Vec3, 4> XZRegionDefine::GetRegionPoints() const {
  const Vec3 start = StartPoint ? StartPoint->Position() : Vec3(0);
  const Vec3 end = EndPoint ? EndPoint->Position() : Vec3(0);
  // The corners go round the rectangle in order, so joining neighbours draws its outline and no
  // diagonal. The two derived corners lie at height 0, while the given ones keep their own.
  return {start, Vec3(end.x, 0, start.z), end, Vec3(start.x, 0, end.z)};
}

// ---- Markers

Vec3 Splat::ResultDir() { throw NotImplementedError(Format("{0} aims no direction", node->Name())); }

Vec3 Splat::ResultPos() { throw NotImplementedError(Format("{0} aims no point", node->Name())); }

void Splat::ShowOrClose(bool isShow) { node->SetActive(isShow); }

Vec3 Splat::Get3DMousePosition() {
  const Ref<Camera> camera = Camera::Main();
  if (!camera) return Vec3(0);
  const engine::Ray ray = camera->ScreenPointToRay(Input::MousePosition());
  // The mask limits the ray to the terrain layers, so colliders on other layers do not catch the
  // pointer. Without a main camera the result is the origin, the same as for a miss.
  const auto hit = Colliders::Raycast(ray, kPointerReach, static_cast<uint32_t>(GameplayLayers::TerrainMask()));
  return hit ? GetFlattenPosition(hit->point) : Vec3(0);
}

void Splat::Rotate() {
  // The turn is scaled by the frame time, so the spin is 15 degrees a second at whatever frame
  // rate: a frame of 0.02 s adds 0.3 degrees.
  node->SetLocalRotation(node->LocalRotation() *
                         glm::angleAxis(glm::radians(RotateSpeed * Time::Delta()), Vec3(0, 1, 0)));
}

void Splat::SetShaderColor(Color c) {
  // Markers ask for their colour on every refresh, and this check keeps unchanged frames from
  // touching the renderers. The colour starts as white, which is neither the valid green nor the
  // invalid red, so the first refresh does write.
  if (c == _curColor) return;
  _curColor = c;
  for (const auto& renderer : Renderers()) {
    if (const Ref<Material> material = GetMaterial(renderer)) material->SetColor(MainColor, c);
    // The plain ground shader takes its colour as the tint.
    if (renderer) renderer->properties.SetColor(kTint, c);
  }
}

void Splat::SetShaderFloat(std::string_view property, float value) {
  for (const auto& renderer : Renderers()) {
    const Ref<Material> material = GetMaterial(renderer);
    // The children's materials need not share a shader, so those without the property are passed
    // over.
    if (material && material->HasProperty(property)) material->SetFloat(property, value);
  }
}

const List<Ref<Renderer>>& Splat::Renderers() {
  // The children are searched once, on first use. A renderer added below the marker later is not
  // in the list and gets neither colour nor floats.
  if (!_renderersCached) {
    _renderers = node->GetAllInChildren<Renderer>(true);
    _renderersCached = true;
  }
  return _renderers;
}

Ref<Material> Splat::GetMaterial(const Ref<Renderer>& renderer) { return renderer ? renderer->OwnMaterial() : nullptr; }

// Position and heading are set independently: without an origin the marker stays where it is, and
// without a provider it keeps its last heading. The direction is reduced to an angle about the
// vertical axis, so the marker stays flat.
void Splat::Follow(Node& self, const Ref<Node>& origin, IIconOperationProvider* provider) {
  if (origin) self.SetPosition(origin->Position());
  if (provider) self.SetRotation(TransfUtils::ToQuaterY(TransfUtils::DirToAngle(provider->GetDir()), true));
}

void Circle::Config(float radius, Ref<XZRegionDefine> region, bool track) {
  _region = std::move(region);
  // The scale is the diameter: a radius of 3 gives a scale of 6.
  if (Content) Content->SetLocalScale(2 * radius);
  _track = track;
  // Refreshing at once puts the marker in place and colours it before the controller shows it.
  // When it does not track, it stays at the last position given to SetPos.
  Refresh();
}

void Circle::SetPos(Vec3 pos) {
  _pos = pos;
  node->SetPosition(pos);
}

// Judges the stored point, not the pointer. With no region the aim is never valid.
bool Circle::IsValid() { return _region && _region->Contains(_pos); }

void Circle::Refresh() {
  // The position comes first because the colour below is judged from it; the other way round, the
  // colour would lag a frame behind the pointer.
  if (_track) SetPos(Get3DMousePosition());
  ApplyValidColor();
  Rotate();
}

void FixedCircle::Config(Ref<Node> origin, float radius, IIconOperationProvider* iconOperation) {
  _origin = std::move(origin);
  _iconOperation = iconOperation;
  _targetRadius = radius;
  // Starting from zero makes the circle grow anew with each aim, even when the radius is the same
  // as last time.
  _currentRadius = 0;
  Refresh();
}

void FixedCircle::SetRadius(float r) {
  if (Content) Content->SetLocalScale(2 * r);
}

// Validity follows the pointer's reach as the provider reports it and has nothing to do with how
// far the circle has grown.
bool FixedCircle::IsValid() { return _iconOperation && !_iconOperation->IsOutRange(); }

void FixedCircle::Refresh() {
  if (_origin) node->SetPosition(_origin->Position());
  ApplyValidColor();
  Rotate();
  // Once the radius is within the tolerance of its target, the content is no longer rescaled. The
  // speed is multiplied by the frame time: 10 at 0.02 s hands on 0.2.
  if (std::abs(_currentRadius - _targetRadius) > CommonUtils::ToleranceFloat) {
    _currentRadius =
        TransfUtils::SmoothStep(_currentRadius, _targetRadius, Speed * Time::Delta(), StandDistance, 0.01f);
    SetRadius(_currentRadius);
  }
}

void Ray::Config(float length, float width, Ref<Node> origin, IIconOperationProvider* iconOperation) {
  _origin = std::move(origin);
  _iconOperation = iconOperation;
  // The length includes the head, so the body covers only what the head leaves. For length 10 and
  // width 2 the body's scale is 2 wide and 16 long, and the head sits at 9, half its width short
  // of the end. A width greater than the length would make the body's scale negative.
  if (Body) Body->SetLocalScale(Vec3(width, 2 * (length - width), 0));
  if (Head) {
    Head->SetLocalScale(width);
    Head->SetLocalPosition(Vec3(0, 0, (length - width) + width / 2));
  }
  Refresh();
}

bool Ray::IsValid() { return _iconOperation && !_iconOperation->IsOutRange(); }

// The provider is asked at the moment of the call, so the result is its present direction and not
// the one last drawn.
Vec3 Ray::ResultDir() { return _iconOperation ? _iconOperation->GetDir() : Vec3(0); }

void Ray::Refresh() {
  Follow(*node, _origin, _iconOperation);
  ApplyValidColor();
}

void Sector::Config(float length, float angle, Ref<Node> origin, IIconOperationProvider* iconOperation) {
  _origin = std::move(origin);
  _iconOperation = iconOperation;
  // Content and both borders share one scale, twice the length, so that they reach equally far.
  // ScaleOffset corrects it for the artwork: length 5 with an offset of 1 gives 10.
  const float scale = 2 * length * ScaleOffset;
  for (const Ref<Node>& part : {Content, ContentBorder, ContentBorder2}) {
    if (part) part->SetLocalScale(scale);
  }
  _targetAngle = angle;
  // The fan starts at a fifth of its angle and Refresh opens it the rest of the way: a 60 degree
  // fan begins at 12.
  _currentAngle = 0.2f * angle;
  _SetDegree(_currentAngle);
  Refresh();
}

void Sector::SetDegree(float degree) {
  _targetAngle = degree;
  _currentAngle = 0.2f * degree;
  _SetDegree(_currentAngle);
}

bool Sector::IsValid() { return _iconOperation && !_iconOperation->IsOutRange(); }

Vec3 Sector::ResultDir() { return _iconOperation ? _iconOperation->GetDir() : Vec3(0); }

void Sector::Refresh() {
  Follow(*node, _origin, _iconOperation);
  ApplyValidColor();
  // Opening stops once the angle is within the tolerance, which also spares the shader and the
  // borders further writes.
  if (std::abs(_currentAngle - _targetAngle) > CommonUtils::ToleranceFloat) {
    _currentAngle = TransfUtils::SmoothStep(_currentAngle, _targetAngle, Speed * Time::Delta(), StandDistance, 0.01f);
    _SetDegree(_currentAngle);
  }
}

void Sector::_SetDegree(float degree) {
  SetShaderFloat(Degree, degree);
  // The shader takes the full angle, while each border turns by half of it to either side of the
  // heading: 60 degrees puts them at 30 and -30.
  if (ContentBorder) ContentBorder->SetLocalRotation(TransfUtils::ToQuaterY(degree / 2, true));
  if (ContentBorder2) ContentBorder2->SetLocalRotation(TransfUtils::ToQuaterY(-degree / 2, true));
}

// ---- The controller

Ref<GameSplatController> GameSplatController::Current() {
  // Looked up anew on each call instead of being kept, so a changed battle scene leaves no stale
  // controller behind. The result is null when there is no gameplay controller or it has no marker
  // node, and callers have to test it.
  const Ref<GameplayController> controller = GameplayController::Instance();
  const Ref<Node> markers = controller ? controller->GameSplatController : Ref<Node>();
  return markers ? markers->Get<GameSplatController>() : nullptr;
}

void GameSplatController::SetCurSplat(Ref<Splat> splat) {
  _curSplat = std::move(splat);
  for (const Ref<Splat>& marker : {Ref<Splat>(Circle), Ref<Splat>(Ray), Ref<Splat>(Sector), Ref<Splat>(FixedCircle)}) {
    // One pass shows the chosen marker and hides the others. A null choice matches no existing
    // marker, so it hides them all.
    if (marker) marker->ShowOrClose(marker == _curSplat);
  }
}

// The Show methods share one order: store the handler, set up the marker, then switch it on, so
// that it does not appear with the last aim's shape. The handler and provider are bare pointers,
// and both have to stay alive while the aim runs. A new aim replaces the earlier handler without
// telling it.
Ref<game::Ray> GameSplatController::ShowRay(Ref<Node> origin, IIconOperationProvider* iconOperation, float length,
                                            float width, ISplatHandler* handler) {
  _handler = handler;
  if (Ray) Ray->Config(length, width, std::move(origin), iconOperation);
  SetCurSplat(Ray);
  return Ray;
}

Ref<game::Sector> GameSplatController::ShowSector(Ref<Node> origin, IIconOperationProvider* iconOperation, float length,
                                                  float angle, ISplatHandler* handler) {
  _handler = handler;
  if (Sector) Sector->Config(length, angle, std::move(origin), iconOperation);
  SetCurSplat(Sector);
  return Sector;
}

Ref<game::FixedCircle> GameSplatController::ShowFixedCircle(Ref<Node> origin, float radius,
                                                            IIconOperationProvider* iconOperation,
                                                            ISplatHandler* handler) {
  _handler = handler;
  if (FixedCircle) {
    FixedCircle->_iconOperation = iconOperation;
    FixedCircle->_origin = std::move(origin);
    FixedCircle->_targetRadius = radius;
    FixedCircle->_currentRadius = 0;
    FixedCircle->Refresh();
  }
  SetCurSplat(FixedCircle);
  return FixedCircle;
}

Ref<game::Circle> GameSplatController::ShowCircle(float radius, ISplatHandler* handler, bool track) {
  _handler = handler;
  const Ref<GameplayController> controller = GameplayController::Instance();
  const Ref<Node> region = controller ? controller->BattleRegion : Ref<Node>();
  // The region is fetched for each aim. If the scene has none, the circle still shows but is never
  // valid.
  if (Circle) Circle->Config(radius, region ? region->Get<XZRegionDefine>() : nullptr, track);
  SetCurSplat(Circle);
  return Circle;
}

void GameSplatController::Do(bool isValid) {
  if (!_curSplat) return;
  const Ref<Splat> marker = _curSplat;
  // The handler and marker are taken out and the controller cleared before Done is called. Done
  // may therefore start another aim, which would be wiped if the clearing came afterwards. The
  // local reference keeps the marker at hand for the handler.
  ISplatHandler* handler = std::exchange(_handler, nullptr);
  SetCurSplat(nullptr);
  if (handler) handler->Done(isValid, marker.Get());
}

void GameSplatController::Reset() {
  _handler = nullptr;
  SetCurSplat(nullptr);
}

// ---- The executor

HeroSkillExecutor::HeroSkillExecutor(const tables::SkillConifgDefine& skillConfig, int32_t actorId, Ref<Node> origin,
                                     IIconOperationProvider* iconOperation)
    : _skillConfig(skillConfig), _actorId(actorId), _origin(std::move(origin)), _iconOperation(iconOperation) {}

std::string HeroSkillExecutor::SkillName() const { return LanguageManager::ToLanguage(_skillConfig.SkillnameId); }

void HeroSkillExecutor::UnknownRange() const {
  throw ArgumentError(Format("Unknown skill config range:{0} in {1}", _skillConfig.Range, SkillName()));
}

bool HeroSkillExecutor::Ready(ISplatHandler* handler) {
  const auto range = static_cast<SkillRangeType>(_skillConfig.Range);
  // Checked before anything is shown, so an unknown range throws without leaving a marker or
  // telling the handler.
  if (_skillConfig.Range < 1 || _skillConfig.Range > 7) UnknownRange();
  // Parameters missing from the table count as 0, so a short row gives a marker without size
  // instead of a read past the end.
  const auto param = [this](int i) { return i < _skillConfig.Rangeparam.Count() ? _skillConfig.Rangeparam[i] : 0.f; };
  const Ref<GameSplatController> splats = GameSplatController::Current();
  switch (range) {
    case SkillRangeType::Ray:
      if (splats) splats->ShowRay(_origin, _iconOperation, param(0), param(1), handler);
      return false;
    case SkillRangeType::FixedCircle:
      if (splats) splats->ShowFixedCircle(_origin, param(0), _iconOperation, handler);
      return false;
    case SkillRangeType::Circle:
      if (splats) splats->ShowCircle(param(0), handler, true);
      return false;
    case SkillRangeType::Sector:
      if (splats) splats->ShowSector(_origin, _iconOperation, param(0), param(1), handler);
      return false;
    default:
      // Single, Nearest and HpLowest land here. Done runs inside Ready, so the caller's handler
      // must be prepared before the call.
      if (handler) handler->Done(true, nullptr);
      return true;
  }
}

void HeroSkillExecutor::OnHolding() {
  if (!Input::WasReleased(MouseButton::Left)) return;
  if (const Ref<GameSplatController> splats = GameSplatController::Current(); splats && splats->CurSplat()) {
    // Validity is judged at the moment of release, while the marker is still current; Do then
    // clears it. An invalid aim also ends, and the handler hears false.
    splats->Do(splats->CurSplat()->IsValid());
  }
}

Ptr<proto::CS_HeroSkillRequest> HeroSkillExecutor::BuildRequest(Splat* result) const {
  auto request = New<proto::CS_HeroSkillRequest>();
  request->ActorId = _actorId;
  switch (static_cast<SkillRangeType>(_skillConfig.Range)) {
    case SkillRangeType::Ray:
    case SkillRangeType::Sector: {
      // The request is flat: its Y carries the world's z. A missing marker counts as a zero
      // direction.
      const Vec3 d = GameplayContext::GetCorrectedDir(result ? result->ResultDir() : Vec3(0));
      request->Vector = New<proto::ActorVector>();
      request->Vector->X = d.x;
      request->Vector->Y = d.z;
      break;
    }
    case SkillRangeType::Circle: {
      const Vec3 p = GameplayContext::GetCorrectedPosition(result ? result->ResultPos() : Vec3(0));
      request->Vector = New<proto::ActorVector>();
      request->Vector->X = p.x;
      request->Vector->Y = p.z;
      break;
    }
    case SkillRangeType::Single:
    case SkillRangeType::FixedCircle:
    case SkillRangeType::Nearest:
    // These ranges send only the actor. FixedCircle shows a marker, but that marker has no
    // direction or point to report.
    case SkillRangeType::HpLowest: break;
    default: UnknownRange();
  }
  // NaN would pass through ordinary comparisons unnoticed, so it is tested for here, and the
  // caller gets null instead of a request.
  if (request->Vector && (std::isnan(request->Vector->X) || std::isnan(request->Vector->Y))) {
    Log::Error("SkillExecuteInfo IsNaN: {0} {1} ({2}, {3})", _skillConfig.Id, SkillName(), request->Vector->X,
               request->Vector->Y);
    return nullptr;
  }
  return request;
}

void HeroSkillExecutor::Execute(Splat* result) {
  const Ptr<proto::CS_HeroSkillRequest> request = BuildRequest(result);
  // A request dropped for NaN ends here, before the player sees the skill's name.
  if (!request) return;
  const std::string name = SkillName();
  UIUtils::SimpleTips(name, 0.6f, 1.2f);
  const std::string vector =
      request->Vector ? Format("({0}, {1})", request->Vector->X, request->Vector->Y) : std::string();
  Log::Info("Skill Request {0} {1} {2} {3} ", _skillConfig.Id, name, vector, GameplayContext::CurrentTimeInfo());
  if (ServerConnector::GameSvrConnector().IsValid()) {
    ServerConnector::SendToGameSvr(*request, true);
  } else {
    Log::Error("Skill Request Send Failed!");
  }
}

void HeroSkillExecutor::Reset() {
  // Cancels the aim on screen without calling its handler. It does nothing when no battle scene is
  // loaded.
  if (const Ref<GameSplatController> splats = GameSplatController::Current()) splats->Reset();
}

}  // namespace game
