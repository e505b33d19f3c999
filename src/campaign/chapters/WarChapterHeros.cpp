#include "campaign/chapters/WarChapterHeros.h"

#include <algorithm>

#include "assets/AC_Characters.h"
#include "assets/AC_Font.h"
#include "assets/AC_UI.h"
#include "battle/logic/ActionConfigs.h"
#include "battle/view/CharacterAnimation.h"
#include "common/scene/OrloUtils.h"
#include "common/text/Format.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Animator.h"
#include "engine/core/Error.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "ui/localisation/LanguageHandler.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

COMPONENT(WarChapterHeros, Component, FIELDS(HeroPoses), OPTIONAL(scaleRa, scaleInit));

namespace {

constexpr int kMostHeroes = 5;
constexpr int kEvenPattern = 3;
constexpr std::string_view kStage = "WarChapterHeros";
constexpr std::string_view kStageCamera = "stageCamera";
// The share of the picture's width and height that the heroes and their tags take at most.
constexpr float kFramed = 0.9f;
constexpr std::string_view kTagPlate = "TY371_TextBG";
// Where the four even points stand, in the order they are filled.
constexpr std::array<Vec2, 4> kEvenPoints{{{2.5f, 1.2f}, {1.8f, 1.2f}, {3.25f, 0.46f}, {1.02f, 0.46f}}};
constexpr float kTagScale = 0.006199642f;
constexpr float kTagFontSize = 200;
// From how many heroes on the stage every second tag stands lower; how much all their tags then grow at most, the
// share of the room to the next tag in the same row that a tag takes, and how far below the first row the second
// stands, in plates.
constexpr int kStaggeredFrom = 4;
constexpr float kMostGrowth = 2.5f;
constexpr float kRowRoom = 0.94f;
constexpr float kRowsApart = 1.3f;

std::string HeroName(const HeroDefine& row) { return ToLanguage(TextId{row.NameId}); }

Ref<Node> MakeTagText(std::string_view name, std::string_view text, Ref<Node> parent) {
  const Ref<Node> tag = Node::Create(name, parent);
  const Ref<TextMesh> mesh = tag->Add<TextMesh>();
  mesh->text = std::string(text);
  // The tags share the font of the game's Chinese texts; its glyphs draw with the one glyph material of every font.
  if (const Ref<FontConfig> fonts = AC_Font::GetAsset<FontConfig>(AC_Font::Items::FontConfig, {}, true)) {
    mesh->font = fonts->FontCn;
  }
  mesh->color = kBlack;
  mesh->fontSize = kTagFontSize;
  mesh->anchor = TextAlign::Center;
  return tag;
}

// The points that the figures' meshes and their tags' plates reach, in the world.
List<Vec3> HeroOutline(const List<Ref<Node>>& models) {
  List<Vec3> points;
  for (const Ref<Node>& model : models) {
    if (!model) continue;
    for (const Ref<MeshRenderer>& part : model->GetAllInChildren<MeshRenderer>()) {
      if (!part->mesh) continue;
      const Mat4& world = part->node->WorldMatrix();
      for (const MeshVertex& vertex : part->mesh->vertices) points.push_back(Vec3(world * Vec4(vertex.position, 1)));
    }
    for (const Ref<SpriteRenderer>& plate : model->GetAllInChildren<SpriteRenderer>()) {
      const Rect local = plate->LocalBounds();
      for (const Vec2& corner :
           {local.Min(), local.Max(), Vec2{local.x, local.Max().y}, Vec2{local.Max().x, local.y}}) {
        points.push_back(plate->node->ToWorld(Vec3{corner, 0}));
      }
    }
  }
  return points;
}

// Moves the camera, turned and opened as it is, so that what stands on the stage fills its picture: a lone hero and
// a full arc alike show their name tags as large as the picture allows.
void FrameHeroes(Camera& camera, const List<Ref<Node>>& models) {
  const List<Vec3> outline = HeroOutline(models);
  if (outline.empty() || camera.orthographic) return;
  const Quat turn = camera.node->Rotation();
  List<Vec3> seen;
  for (const Vec3& point : outline) seen.push_back(glm::conjugate(turn) * point);
  const float tall = std::tan(camera.fieldOfView * kDegToRad / 2) * kFramed;
  const float wide = tall * camera.Aspect();
  Vec3 low{1e30f}, high{-1e30f};
  for (const Vec3& point : seen) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  Vec3 eye{(low.x + high.x) / 2, (low.y + high.y) / 2, 0};
  // Nearer points look larger, so the middle is found again on the picture once the distance is known.
  for (int pass = 0; pass < 3; ++pass) {
    eye.z = 1e30f;
    for (const Vec3& point : seen) {
      eye.z = std::min({eye.z, point.z - std::abs(point.x - eye.x) / wide, point.z - std::abs(point.y - eye.y) / tall});
    }
    Vec2 left{1e30f}, right{-1e30f};
    float depth = 0;
    for (const Vec3& point : seen) {
      const float distance = point.z - eye.z;
      const Vec2 on = (Vec2(point) - Vec2(eye)) / distance;
      left = glm::min(left, on);
      right = glm::max(right, on);
      depth += distance;
    }
    depth /= static_cast<float>(seen.Count());
    eye += Vec3((left + right) * (depth / 2), 0.f);
  }
  camera.node->SetPosition(turn * eye);
}

// A tag's plate as the world has it, seen from in front: its left and right edges and its height.
struct PlateSpan {
  float left = 0, right = 0, tall = 0;
};

std::optional<PlateSpan> SpanOf(const Ref<Node>& tag) {
  const Ref<Node> plate = tag->FindDeep("bgSprite");
  const Ref<SpriteRenderer> sprite = plate ? plate->Get<SpriteRenderer>() : Ref<SpriteRenderer>();
  if (!sprite) return std::nullopt;
  const Rect local = sprite->LocalBounds();
  Vec3 low{1e30f}, high{-1e30f};
  for (const Vec2& corner : {local.Min(), local.Max(), Vec2{local.x, local.Max().y}, Vec2{local.Max().x, local.y}}) {
    const Vec3 at = plate->ToWorld(Vec3{corner, 0});
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  return PlateSpan{low.x, high.x, high.y - low.y};
}

// Where four or five stand, their tags side by side would each have no more than a fifth of the picture's width,
// and their letters would read smaller than the window's small print. So every second tag from the left stands one
// plate lower than its neighbours, and all grow until a tag would reach the next one in its own row.
void StaggerTags(const List<Ref<Node>>& models) {
  List<Ref<Node>> tags;
  for (const Ref<Node>& model : models) {
    if (const Ref<Node> tag = model ? model->Find("tag") : Ref<Node>()) tags.push_back(tag);
  }
  if (tags.Count() < kStaggeredFrom) return;
  std::ranges::sort(tags, {}, [](const Ref<Node>& tag) { return tag->ToWorld({0, 0, 0}).x; });
  List<PlateSpan> spans;
  for (const Ref<Node>& tag : tags) {
    const std::optional<PlateSpan> span = SpanOf(tag);
    if (!span) return;
    spans.push_back(*span);
  }
  float growth = kMostGrowth;
  for (int i = 0; i + 2 < spans.Count(); ++i) {
    const PlateSpan& near = spans[i];
    const PlateSpan& next = spans[i + 2];
    const float apart = (next.left + next.right - near.left - near.right) / 2;
    const float wide = (near.right - near.left + next.right - next.left) / 2;
    if (wide > 0) growth = std::min(growth, apart * kRowRoom / wide);
  }
  growth = std::max(growth, 1.f);
  for (int i = 0; i < tags.Count(); ++i) {
    const Ref<Node>& tag = tags[i];
    tag->SetLocalScale(tag->LocalScale() * growth);
    if (i % 2 == 0) continue;
    tag->SetPosition(tag->Position() - Vec3(0, spans[i].tall * growth * kRowsApart, 0));
  }
}

}  // namespace

void WarChapterHeros::OnDestroy() { DestroyAllHeros(); }

Task<> WarChapterHeros::ShowHeros(List<int32_t> heroList, std::optional<List<ActionEnum>> states) {
  if (heroList.empty()) co_return;
  if (heroList.Count() > kMostHeroes) throw ArgumentError("输入的英雄超过5个");
  const bool odd = heroList.Count() % 2 == 1;
  std::ranges::sort(heroList, {}, [](int32_t id) {
    const Maybe<const HeroDefine> row = ToHeroDefine(id);
    return row ? row->Size : 0;
  });
  DestroyAllHeros();
  co_await EndOfFrame(this);
  for (int i = 0; i < heroList.Count(); ++i) {
    const Maybe<const HeroDefine> row = ToHeroDefine(heroList[i]);
    if (!row) continue;
    const Ref<Node> model = co_await AC_Characters::Container().GetAssetAsync<Node>(row->Model, node);
    if (!model) continue;
    heroMods.push_back(model);
    const Ref<Node> tag = GetHeroName(heroList[i]);
    tag->SetParent(model);
    tag->SetLocalEuler({0, -180, 0});
    tag->SetLocalPosition({0, -0.1259998f, 0.52f});
    tag->SetLocalScale(kTagScale);
    // A figure with clips plays them through the battle's animator, as in every window that shows one.
    if (model->Get<engine::Animator>()) {
      model->GetOrAdd<CharacterGraphAnimator>();
      model->GetOrAdd<AutoplayCharacterAnimation>();
    }
    if (const Ref<AutoplayCharacterAnimation> animation = model->Get<AutoplayCharacterAnimation>()) {
      animation->ActionToPlay = states && i < states->Count() ? (*states)[i] : ActionEnum::Idle;
      animation->Play();
      const Ref<Node> pose = odd ? HeroPoses.at(i) : GetEvenHeroPoses().at(i);
      model->SetParent(pose);
      model->SetLocalPosition({0, 0, 0});
      model->SetLocalEuler({0, 0, 0});
      model->SetLocalScale(1);
    }
    scaleRa = 0.15f;
    scaleInit = 4.1f;
    // Tags deeper in the stage grow, so that the back row reads as well as the front.
    const float depth = tag->ToWorld({0, 0, 0}).z;
    tag->SetLocalScale(tag->LocalScale() * (((depth - scaleInit) * scaleRa + 1) * 0.9f));
    const Vec3 at = tag->ToWorld({0, 0, 0});
    Log::Info("hero tag at ({}, {}, {})", at.x, at.y, at.z);
  }
  if (!HeroPoses.empty() && HeroPoses[0] && HeroPoses[0]->Parent()) {
    OrloUtils::SetLayerRecursively(HeroPoses[0]->Parent(), "RenderTexture");
  }
  StaggerTags(heroMods);
  if (const Ref<Node> eye = node->FindDeep(kStageCamera)) {
    if (const Ref<Camera> camera = eye->Get<Camera>()) FrameHeroes(*camera, heroMods);
  }
}

void WarChapterHeros::DestroyAllHeros() {
  for (const Ref<Node>& model : heroMods) {
    if (model) model->Destroy();
  }
  heroMods.clear();
}

Ref<Node> WarChapterHeros::GetHeroName(int32_t heroId) {
  const Maybe<const HeroDefine> row = ToHeroDefine(heroId);
  const std::string name = row ? HeroName(*row) : std::string();
  const std::string text = row && !row->NameColorFormat.empty() ? Format(row->NameColorFormat, name) : name;
  const Ref<Node> tag = MakeTagText("tag", text, {});
  const Ref<Node> shadow = MakeTagText("TagBg", name, tag);
  shadow->SetLocalPosition({2, -2, 2});
  const Ref<Node> plate = Node::Create("bgSprite", shadow);
  plate->Add<SpriteRenderer>()->sprite = AC_UI::GetAssetFromUI<Sprite>(kTagPlate, {}, true);
  plate->SetLocalPosition({0, 2.7f, 0});
  plate->SetLocalScale({80, 90, 1});
  return tag;
}

const List<Ref<Node>>& WarChapterHeros::GetEvenHeroPoses() {
  if (!EvenHeroPoses.empty()) return EvenHeroPoses;
  const Ref<Node> pattern = HeroPoses.at(kEvenPattern);
  const float height = pattern->LocalPosition().y;
  for (const Vec2& point : kEvenPoints) {
    const Ref<Node> pose = pattern->Instantiate(pattern->Parent());
    pose->SetLocalScale(pattern->LocalScale());
    pose->SetRotation(pattern->Rotation());
    pose->SetLocalPosition({point.x, height, point.y});
    EvenHeroPoses.push_back(pose);
  }
  return EvenHeroPoses;
}

Ref<WarChapterHeros> MountHeroStage(RenderTextureTool& tool, float depth) {
  const Ref<Node> stage = AC_UI::GetAssetFromUI<Node>(kStage);
  if (!stage) return {};
  stage->SetPosition(stage->Position() - Vec3(0, depth, 0));
  if (const Ref<Node> camera = stage->FindDeep(kStageCamera)) tool.RenderCamera = camera->Get<Camera>();
  tool.Root = stage->FindDeep("heroRoot");
  // Enabled again, the tool gives its new camera the picture's texture.
  tool.node->SetActive(false);
  tool.node->SetActive(true);
  return stage->Get<WarChapterHeros>();
}

}  // namespace game
