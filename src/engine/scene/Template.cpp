/*
 * Decodes XML assets into templates, scenes, settings and themes, and builds template trees when
 * they are first needed. A template keeps its parsed markup; Prototype builds one tree from it and
 * keeps that, and Instantiate has it make the copies. Living templates stand in a set guarded by a
 * mutex, from which prototype nodes are counted.
 */
#include "engine/scene/Template.h"

#include <mutex>
#include <unordered_set>

#include "engine/scene/SceneGraph.h"
#include "engine/scene/TemplateBuilder.h"

namespace engine {
namespace {

Markup Read(const AssetData& data) { return Markup::Parse(data.bytes, data.path.empty() ? data.name : data.path); }

Ptr<Asset> DecodeTheme(const AssetData& data) {
  const Ptr<Theme> theme = New<Theme>();
  theme->source = Read(data);
  return theme;
}

const AssetDecoder kDecoders[] = {
    {Template::kTypeName, [](const AssetData& data) -> Ptr<Asset> { return New<Template>(Read(data)); }},
    {SceneTemplate::kTypeName, [](const AssetData& data) -> Ptr<Asset> { return New<SceneTemplate>(Read(data)); }},
    {Settings::kTypeName, [](const AssetData& data) -> Ptr<Asset> { return BuildSettings(Read(data)); }},
    {Theme::kTypeName, DecodeTheme},
};

// Every template that exists: for counting what their prototypes hold.
std::mutex livingMutex;
std::unordered_set<const Template*>& Living() {
  static std::unordered_set<const Template*> living;
  return living;
}

int CountTree(const Node& node) {
  int count = 1;
  for (const std::shared_ptr<Node>& child : node.RawChildren()) count += CountTree(*child);
  return count;
}

// The builder goes on after a mistake, so one exception carries all the problems, a line for each.
// Required fields left unbound are not among them.
std::shared_ptr<Node> BuildOrThrow(const Markup& source, std::string_view name) {
  TemplateReport report;
  std::shared_ptr<Node> root = BuildTemplate(source, name, report, false);
  if (!report.problems.empty()) throw FormatError(fmt::format("{}", fmt::join(report.problems, "\n")));
  return root;
}

}  // namespace

Ptr<Template> Template::Parse(std::string_view xml, std::string_view name, std::string_view file) {
  return DecodeAsset(kTypeName, {name, file, xml}).As<Template>();
}

Template::Template(Markup source) : source_(std::move(source)) {
  const std::scoped_lock lock(livingMutex);
  Living().insert(this);
}

Template::~Template() {
  {
    // Leaving the set comes first, so a count cannot meet a half-destroyed template. The lock is
    // released before the tree is destroyed, since a thread must not lock this mutex twice.
    const std::scoped_lock lock(livingMutex);
    Living().erase(this);
  }
  if (prototype_) prototype_->DestroyNow();
}

int Template::PrototypeNodeCount() {
  const std::scoped_lock lock(livingMutex);
  int count = 0;
  for (const Template* each : Living()) {
    if (each->prototype_ && !each->prototype_->IsDestroyed()) count += CountTree(*each->prototype_);
  }
  return count;
}

// Builds again if the kept tree was destroyed. When A refers to B and B to A, building A asks B,
// which asks A while building_ is set, and that throws instead of recursing without end. The flag
// is cleared on failure too, so a later call tries afresh.
Ref<Node> Template::Prototype() {
  if (prototype_ && !prototype_->IsDestroyed()) return prototype_.get();
  if (building_) throw FormatError(fmt::format("the template \"{}\" refers to itself", name));
  building_ = true;
  try {
    prototype_ = BuildOrThrow(source_, name);
  } catch (...) {
    building_ = false;
    throw;
  }
  building_ = false;
  prototype_->SetName(name);
  return prototype_.get();
}

Ref<Node> Template::Instantiate(Ref<Node> parent) { return Prototype()->Instantiate(parent); }

TemplateReport Template::Check() const {
  TemplateReport report;
  BuildTemplate(source_, name, report, true);
  return report;
}

void Theme::Add(std::string_view xml, std::string_view name) {
  AddAsset(kTypeName, name, DecodeTheme({name, {}, xml}));
}

Ref<Node> InstantiateXml(std::string_view xml, Ref<Node> parent) {
  // Built under a name that no element has, so that a part at the root is still expanded.
  const Markup source = Markup::Parse(xml, "inline");
  const std::shared_ptr<Node> root = BuildOrThrow(source, "(inline)");
  if (!source.Find("name")) root->SetName(source.name);
  // Adopted when complete, so OnCreate and OnEnable find the fields set, and a mistake throws
  // before anything enters a scene.
  SceneGraph::Adopt(root, parent.Get());
  return root.get();
}

}  // namespace engine
