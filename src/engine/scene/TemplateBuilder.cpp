/*
 * Builds a node tree from a template's markup and fills in the fields of its components. The
 * markup is expanded first; then Builder makes the nodes and components, sets fields, carries out
 * the binds and, when strict, looks for required fields left unbound, in that order. Each piece of
 * work runs inside At, which turns an Error into a line of the report, so one run can list many
 * mistakes. Builder is also the context through which field readers look up nodes and actions,
 * starting from the node being worked on.
 */
#include "engine/scene/TemplateBuilder.h"

#include <charconv>
#include <cmath>

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneGraph.h"
#include "engine/scene/TemplateExpander.h"
#include "engine/scene/Words.h"

namespace engine {
namespace {

using Attribute = Markup::Attribute;
using detail::ThrowBadField;
using detail::Words;

// Anchors are fractions of the parent, with y growing upward, so "top" has y 1. Where min and max
// are equal on an axis the node keeps its size there; where they differ it stretches with the
// parent.
struct AnchorPreset {
  std::string_view name;
  Vec2 min, max, pivot;
};

const AnchorPreset kAnchors[] = {
    {"center", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}}, {"left", {0, .5f}, {0, .5f}, {0, .5f}},
    {"right", {1, .5f}, {1, .5f}, {1, .5f}},        {"top", {.5f, 1}, {.5f, 1}, {.5f, 1}},
    {"bottom", {.5f, 0}, {.5f, 0}, {.5f, 0}},       {"top-left", {0, 1}, {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}},          {"bottom-left", {0, 0}, {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}},       {"stretch", {0, 0}, {1, 1}, {.5f, .5f}},
    {"stretch-x", {0, .5f}, {1, .5f}, {.5f, .5f}},  {"stretch-y", {.5f, 0}, {.5f, 1}, {.5f, .5f}},
    {"stretch-top", {0, 1}, {1, 1}, {.5f, 1}},      {"stretch-bottom", {0, 0}, {1, 0}, {.5f, 0}},
    {"stretch-left", {0, 0}, {0, 1}, {0, .5f}},     {"stretch-right", {1, 0}, {1, 1}, {1, .5f}},
};

const AnchorPreset* FindPreset(std::string_view name) {
  const auto* found = std::ranges::find(kAnchors, name, &AnchorPreset::name);
  return found == std::end(kAnchors) ? nullptr : found;
}

template <class T>
T Parsed(std::string_view text) {
  T value{};
  ParseField(text, value);
  return value;
}

// A preset sets the pivot too, while numbers leave it alone. Two numbers give one point for both
// anchors: "0.5 1" makes min and max (0.5, 1). Four give min, then max. Text that starts with a
// letter cannot be numbers, so it is reported as an unknown anchor.
void SetAnchor(Node& node, std::string_view text) {
  if (const AnchorPreset* preset = FindPreset(text)) {
    node.SetAnchors(preset->min, preset->max);
    return node.SetPivot(preset->pivot);
  }
  if (text.empty() || std::isalpha(static_cast<unsigned char>(text[0]))) ThrowBadField("unknown anchor", text);
  const std::vector<float> n = ParseNumbers(text);
  if (n.size() != 2 && n.size() != 4) ThrowBadField("two or four numbers are needed, not", text);
  node.SetAnchors({n[0], n[1]}, {n[n.size() - 2], n.back()});
}

/// Keeps a stretched side that far inside its anchors, and moves a node that far from the edge it is anchored to.
void SetMargin(Node& node, std::string_view text) {
  const auto margin = Parsed<Insets>(text);
  const Vec2 low(margin.left, margin.bottom), high(margin.right, margin.top);
  Vec2 position = node.AnchoredPosition(), size = node.SizeDelta();
  // On a stretched axis the size is relative to the anchors, so margins make it negative. With
  // left 10, right 30, pivot 0.5 and position 0, the size becomes -40 and the position 10 - 40 *
  // 0.5 = -10, which leaves gaps of 10 and 30. On a fixed axis only an anchor at 0 or 1 has an
  // edge to move from: right 10 at anchor 1 moves x by -10, and at 0.5 the margin does nothing.
  for (int axis = 0; axis < 2; ++axis) {
    const float anchor = node.AnchorMin()[axis];
    if (anchor != node.AnchorMax()[axis]) {
      size[axis] = -low[axis] - high[axis];
      position[axis] += low[axis] + size[axis] * node.Pivot()[axis];
    } else {
      position[axis] += anchor == 0 ? low[axis] : anchor == 1 ? -high[axis] : 0;
    }
  }
  node.SetAnchoredPosition(position);
  node.SetSizeDelta(size);
}

// The depth goes first, because setting it also writes zero to x and y, which the anchored
// position then replaces.
void SetPosition(Node& node, Vec3 position) {
  node.SetLocalPosition({0, 0, position.z});
  node.SetAnchoredPosition(position);
}

// Names are tried before numbers, so a layer whose name starts with a digit is still found. Text
// that is neither a known name nor starts with a digit, "-1" included, is an unknown layer.
void SetLayer(Node& node, std::string_view text) {
  const int layer = Layers::FromName(text);
  if (layer < 0 && (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))))
    ThrowBadField("unknown layer", text);
  node.SetLayer(layer < 0 ? Parsed<int>(text) : layer);
}

// An attribute that acts on the node itself. The order of the table matters: pivot overrides the
// one an anchor preset has set, width and height each replace one side of size, and margin reads
// the anchors, pivot, size and position set before it.
struct NodeAttribute {
  std::string_view name;
  void (*set)(Node&, std::string_view);
};

// Applied in this order, whatever the order written.
const NodeAttribute kNodeAttributes[] = {
    {"name", [](Node& node, std::string_view text) { node.SetName(text); }},
    {"tag", [](Node& node, std::string_view text) { node.SetTag(text); }},
    {"layer", SetLayer},
    {"active", [](Node& node, std::string_view text) { node.SetActive(Parsed<bool>(text)); }},
    {"anchor", SetAnchor},
    {"pivot",
     [](Node& node, std::string_view text) {
       const AnchorPreset* preset = FindPreset(text);
       node.SetPivot(preset ? preset->pivot : Parsed<Vec2>(text));
     }},
    {"size", [](Node& node, std::string_view text) { node.SetSizeDelta(Parsed<Vec2>(text)); }},
    {"width", [](Node& node, std::string_view text) { node.SetSizeDelta({Parsed<float>(text), node.SizeDelta().y}); }},
    {"height", [](Node& node, std::string_view text) { node.SetSizeDelta({node.SizeDelta().x, Parsed<float>(text)}); }},
    {"pos", [](Node& node, std::string_view text) { SetPosition(node, Parsed<Vec3>(text)); }},
    {"x", [](Node& node,
             std::string_view text) { node.SetAnchoredPosition({Parsed<float>(text), node.AnchoredPosition().y}); }},
    {"y", [](Node& node,
             std::string_view text) { node.SetAnchoredPosition({node.AnchoredPosition().x, Parsed<float>(text)}); }},
    {"margin", SetMargin},
    {"scale",
     [](Node& node, std::string_view text) {
       node.SetLocalScale(Words(text).size() == 2 ? Vec3(Parsed<Vec2>(text), 1) : Parsed<Vec3>(text));
     }},
    {"rotation",
     [](Node& node, std::string_view text) {
       node.SetLocalEuler(Words(text).size() == 1 ? Vec3(0, 0, Parsed<float>(text)) : Parsed<Vec3>(text));
     }},
};

// A node turns about its pivot, which an anchor at an edge or corner puts there too: turned half round, an arrow at the
// right edge swings out past it. So a turned node with such an anchor says where it turns.
void CheckTurn(const Markup& element, std::string_view rotation) {
  // Only the last number counts, the angle about z: "0 0 -450" gives 90. Whole turns, give or take
  // a hundredth of a degree, leave the node as it was and pass. Anchors written as numbers pass
  // too, since they do not move the pivot.
  const std::vector<float> degrees = ParseNumbers(rotation);
  const float turn = degrees.empty() ? 0 : std::fmod(std::abs(degrees.back()), 360.0f);
  if (turn < 0.01f || turn > 359.99f || element.Find("pivot")) return;
  const Attribute* anchor = element.Find("anchor");
  const AnchorPreset* preset = anchor ? FindPreset(anchor->value) : nullptr;
  if (preset && preset->pivot != Vec2(.5f, .5f))
    ThrowBadField("a node turned about the edge it is anchored to swings off it; give it a pivot:", anchor->value);
}

bool IsNodeAttribute(std::string_view name) {
  return std::ranges::find(kNodeAttributes, name, &NodeAttribute::name) != std::end(kNodeAttributes);
}

/// Splits "head<separator>tail"; the head is empty without a separator.
std::pair<std::string_view, std::string_view> SplitPrefix(std::string_view text, char separator) {
  const size_t at = text.find(separator);
  if (at == text.npos) return {{}, text};
  return {text.substr(0, at), text.substr(at + 1)};
}

// Null ops mean that nothing was found. The address points into the component or record itself, so
// a slot is used at once and not kept.
struct FieldSlot {
  const FieldOps* ops = nullptr;
  void* address = nullptr;
};

/// Follows a path such as "rows[2].icon" from an object or record.
FieldSlot FindSlot(const TypeInfo& type, void* self, std::string_view path) {
  // For "rows[2].icon" the name ends at 4; the loop takes "[2]" and moves the slot to that
  // element, and "icon" is then looked up in the element's record type. An unknown name, an index
  // on something that is no list, an index outside 0 to 1000 or a path into something that is no
  // record gives an empty slot.
  const size_t nameEnd = std::min(path.find_first_of(".["), path.size());
  const FieldInfo* field = type.FindField(path.substr(0, nameEnd));
  if (!field) return {};
  FieldSlot slot{field->ops, field->address(self)};
  path.remove_prefix(nameEnd);
  while (path.starts_with('[')) {
    constexpr int kMaxIndex = 1000;
    const size_t close = path.find(']');
    if (close == path.npos || !slot.ops->element) return {};
    const int index = Parsed<int>(path.substr(1, close - 1));
    if (index < 0 || index > kMaxIndex) return {};
    slot = {slot.ops->elementOps, slot.ops->element(slot.address, index)};
    path.remove_prefix(close + 1);
  }
  if (path.empty()) return slot;
  return slot.ops->record ? FindSlot(slot.ops->record(), slot.address, path.substr(1)) : FieldSlot{};
}

// The cast to Object comes before the pointer turns into void*, since the addresses of fields are
// worked out from an Object.
FieldSlot FindSlot(Component& component, std::string_view path) {
  return FindSlot(component.Type(), static_cast<Object*>(&component), path);
}

// Serves one build. nodes_ points into the markup given to Build, which must outlive the call, and
// node_, where_ and scope_ describe the work under way for the lookups that field readers call
// back.
class Builder final : public FieldContext {
 public:
  explicit Builder(TemplateReport& report) : report_(report) {}

  /// Makes every node and component first, so that any field can refer to any of them.
  std::shared_ptr<Node> Build(const Markup& root, bool strict) {
    std::shared_ptr<Node> node = MakeNode(root, nullptr);
    for (const auto& [element, each] : nodes_) SetFields(*element, *each);
    for (const auto& [element, each] : nodes_) Bind(*element, *each);
    if (strict) {
      for (const auto& [element, each] : nodes_) CheckRequired(*element, *each);
    }
    return node;
  }

  // Searches from the current node outward, so the nearest match wins. At each level it tries the
  // path itself, then its first name at any depth with the rest below that, then the ancestor's
  // own name. Templates come last, so a node hides a template of the same name; asking for the
  // prototype may build that other template now.
  Ref<Node> FindNode(std::string_view reference) override {
    const size_t slash = std::min(reference.find('/'), reference.size());
    for (Node* from = node_; from; from = from->RawParent()) {
      if (const Ref<Node> found = from->Find(reference)) return found;
      const Ref<Node> first = from->FindDeep(reference.substr(0, slash));
      if (const Ref<Node> found =
              first ? first->Find(reference.substr(std::min(slash + 1, reference.size()))) : first) {
        return found;
      }
      if (from->Name() == reference) return from;
    }
    if (const Ref<Template> other = FindAsset<Template>(reference)) return other->Prototype();
    ThrowBadField("no node or template is named", reference);
  }

  // "Shop:Open(3)" splits into the literal "3", the target "Shop" and the action "Open". Without a
  // target the components of this node and of those above are searched; with one, only the
  // target's own.
  AuthoredHandler FindAction(std::string_view call) override {
    AuthoredHandler handler;
    if (const size_t open = call.find('('); open != call.npos && call.ends_with(')')) {
      handler.literal = std::make_shared<std::string>(call.substr(open + 1, call.size() - open - 2));
      call = call.substr(0, open);
    }
    const auto [target, action] = SplitPrefix(call, ':');
    Node* from = target.empty() ? node_ : FindNode(target).Get();
    if (from && action == "SetActive") {
      handler.receiver = from;
      handler.call = [](Object& node, const ActionArgument& argument) {
        // A literal decides first: "SetActive(false)" switches off whatever the event carries.
        // Without a literal an event's bool is passed on, and an event without a bool switches the
        // node on.
        const bool given = !argument.literal && argument.type && *argument.type == typeid(const bool*);
        static_cast<Node&>(node).SetActive(given ? *static_cast<const bool*>(argument.value)
                                                 : !argument.literal || Parsed<bool>(*argument.literal));
      };
      return handler;
    }
    for (Component* component : Candidates(from, false, target.empty())) {
      const ActionEntry* entry = component->Type().FindAction(action);
      if (!entry) continue;
      handler.receiver = component;
      handler.call = entry->call;
      return handler;
    }
    ThrowBadField("no component here or above has the action", action);
  }

  void NoteAsset(std::string_view name, std::string_view typeName) override {
    report_.assets.push_back({std::string(name), std::string(typeName), where_});
  }

 private:
  // Sets the place and scope that the lookups use, then runs the work. Only Error is caught; other
  // exceptions end the build. The former place and scope are not put back, so calls must not be
  // nested.
  template <class Work>
  void At(const SourceLine& where, int scope, Work work) {
    where_ = where;
    scope_ = scope;
    try {
      work();
    } catch (const Error& error) {
      report_.problems.push_back(fmt::format("{}: {}", where.ToString(), error.what()));
    }
  }

  // The layer is inherited before the attributes are applied, so a written one wins. The name is
  // checked before Adopt, after which the search would find the node itself. The root is in no
  // scene, so adding components below runs no steps. Field elements are left for SetFields.
  std::shared_ptr<Node> MakeNode(const Markup& element, Node* parent) {
    std::shared_ptr<Node> node = SceneGraph::NewNode(DefaultName(element, parent));
    if (parent) node->SetLayer(parent->Layer());
    for (const NodeAttribute& known : kNodeAttributes) {
      if (const Attribute* given = element.Find(known.name))
        At(given->source, 0, [&] { known.set(*node, given->value); });
    }
    if (const Attribute* turned = element.Find("rotation"))
      At(turned->source, 0, [&] { CheckTurn(element, turned->value); });
    if (parent) {
      At(element.source, 0, [&] {
        if (parent->Find(node->Name())) ThrowBadField("a sibling already has the name", node->Name());
      });
      SceneGraph::Adopt(node, parent);
    }
    nodes_.emplace_back(&element, node.get());
    AddComponents(element, *node);
    for (const Markup& child : element.children) {
      if (!IsFieldElement(child)) MakeNode(child, node.get());
    }
    return node;
  }

  /// The field it is bound to, else its element's name; numbered when a sibling has that already.
  static std::string DefaultName(const Markup& element, const Node* parent) {
    // For bind="Shop:rows.title" the base is "title", the part after the last dot or colon of the
    // first target. Further siblings become "title2" and "title3". A name attribute replaces this
    // later.
    std::string_view base = element.name;
    for (const Attribute& attribute : element.attributes) {
      if (attribute.name != "bind" || Words(attribute.value).empty()) continue;
      base = Words(attribute.value).front();
      base = base.substr(base.find_last_of(".:") + 1);
    }
    std::string name(base);
    for (int number = 2; parent && parent->Find(name); ++number) name = fmt::format("{}{}", base, number);
    return name;
  }

  // A component of that type or of a subclass is not added twice; it only takes the scope of the
  // attribute that names it now.
  void AddComponent(Node& node, std::string_view typeName, int scope) {
    const TypeInfo* type = TypeInfo::Find(typeName);
    if (!type) ThrowBadField("no component, part or template is named", typeName);
    for (const auto& present : node.RawComponents()) {
      if (!present->Type().Is(*type)) continue;
      scopes_[present.get()] = scope;
      return;
    }
    scopes_[node.Add(typeName).Get()] = scope;
  }

  void AddComponents(const Markup& element, Node& node) {
    std::vector<std::pair<std::string_view, const Attribute*>> names;
    for (const Attribute& attribute : element.attributes) {
      if (attribute.name != "component") continue;
      for (const std::string_view name : Words(attribute.value)) names.emplace_back(name, &attribute);
    }
    // If one name is a subclass of another, both entries become the subclass. The second
    // AddComponent then finds it present. Unknown names stay as they are and are reported there.
    for (auto& [name, attribute] : names) {
      // Naming a subclass of a component that the node would have anyway replaces that component.
      for (const auto& other : names) {
        const TypeInfo *type = TypeInfo::Find(name), *derived = TypeInfo::Find(other.first);
        if (type && derived && derived->Is(*type)) name = other.first;
      }
      At(attribute->source, 0, [&] { AddComponent(node, name, attribute->scope); });
    }
    // Runs after the named components are in place, so an attribute brings in its implied
    // component only when none of them has such a field.
    for (const Attribute& attribute : element.attributes) {
      const TypeInfo* implied = ImpliedComponent::For(attribute.name);
      if (!implied || FindOwnSlot(node, attribute.name).ops) continue;
      At(attribute.source, 0, [&] { AddComponent(node, implied->Name(), attribute.scope); });
    }
  }

  /// "field" on the first component that has it, or "Type.field".
  static FieldSlot FindOwnSlot(Node& node, std::string_view name) {
    // "Label.text" means the field text of the component Label if the node has one. Otherwise the
    // whole name is tried as a path on each component, so a member of a record field can be
    // written the same way.
    const auto [typeName, rest] = SplitPrefix(name, '.');
    if (const Ref<Component> named = typeName.empty() ? nullptr : node.Get(typeName)) return FindSlot(*named, rest);
    for (const auto& component : node.RawComponents()) {
      if (const FieldSlot slot = FindSlot(*component, name); slot.ops) return slot;
    }
    return {};
  }

  void SetField(Node& node, std::string_view name, const FieldSource& source) {
    const FieldSlot slot = FindOwnSlot(node, name);
    if (!slot.ops) ThrowBadField(fmt::format("no component of \"{}\" has the field", node.Name()), name);
    slot.ops->read(slot.address, source);
  }

  void SetFields(const Markup& element, Node& node) {
    node_ = &node;
    for (const Attribute& attribute : element.attributes) {
      if (attribute.name == "component" || attribute.name == "bind") continue;
      At(attribute.source, attribute.scope, [&] {
        NoteText(attribute.value);
        if (!IsNodeAttribute(attribute.name)) return SetField(node, attribute.name, {attribute.value, nullptr, *this});
        // MakeNode has applied this attribute to the node already. It is also handed to the
        // component that its name implies, if the node has that.
        const TypeInfo* implied = ImpliedComponent::For(attribute.name);
        if (!implied || !node.Get(implied->Name())) return;
        SetField(node, fmt::format("{}.{}", implied->Name(), attribute.name), {attribute.value, nullptr, *this});
      });
    }
    for (const Markup& child : element.children) {
      if (!IsFieldElement(child)) continue;
      // A field whose name starts with a capital is written <field name="Items">.
      At(child.source, child.scope, [&] {
        if (child.name != "field") return SetField(node, child.name, {child.text, &child, *this});
        // Works on a copy without the name attribute, which only selects the field and must not be
        // read as part of its value.
        Markup value = child;
        std::erase_if(value.attributes, [](const Attribute& attribute) { return attribute.name == "name"; });
        SetField(node, child.Value("name"), {value.text, &value, *this});
      });
    }
  }

  // Notes a value that is "@" and a number to its very end: "@12" is text 12, while "@" and "@12a"
  // are ordinary strings.
  void NoteText(std::string_view value) {
    int id = 0;
    const char* end = value.data() + value.size();
    if (value.size() > 1 && value[0] == '@' && std::from_chars(value.data() + 1, end, id).ptr == end) {
      report_.texts.push_back({id, where_});
    }
  }

  /// The components that a name written on `from` may mean, likeliest first: those declared by the same template,
  /// then the others, each from the nearest upward.
  std::vector<Component*> Candidates(Node* from, bool selfLast, bool upward) {
    std::vector<Component*> found;
    const auto add = [&](const Node* node) {
      for (const auto& component : node->RawComponents()) found.push_back(component.get());
    };
    if (!from) return found;
    if (!selfLast) add(from);
    for (Node* above = from->RawParent(); above && upward; above = above->RawParent()) add(above);
    if (selfLast) add(from);
    // The partition is stable, so each group keeps its order. With scope 2 under way, components
    // of scopes 2, 1, 2 from the nearest upward come out as first, third, second. A component
    // without a recorded scope counts as 0.
    std::stable_partition(found.begin(), found.end(), [&](Component* each) { return scopes_[each] == scope_; });
    return found;
  }

  // The first component with a bindable field of that name decides. If its field cannot take this
  // node, the search ends with an error rather than binding to a component further up.
  void BindField(Node& node, std::string_view target) {
    const auto [typeName, path] = SplitPrefix(target, ':');
    bool isKnown = false;
    for (Component* component : Candidates(&node, true, true)) {
      if (!typeName.empty() && component->Type().Name() != typeName) continue;
      const FieldSlot slot = FindSlot(*component, path);
      if (!slot.ops || !slot.ops->bind) continue;
      if (slot.ops->bind(slot.address, node)) return;
      isKnown = true;
      break;
    }
    ThrowBadField(isKnown ? "this node lacks the component for the field" : "no component above has the field", target);
  }

  void Bind(const Markup& element, Node& node) {
    for (const Attribute& attribute : element.attributes) {
      if (attribute.name != "bind") continue;
      // Each target has its own At, so one that fails does not keep the others from being bound.
      for (const auto target : Words(attribute.value))
        At(attribute.source, attribute.scope, [&] { BindField(node, target); });
    }
  }

  void CheckRequired(const Markup& element, Node& node) {
    for (const auto& component : node.RawComponents()) {
      for (const FieldInfo& field : component->Type().Fields()) {
        if (!field.required || !field.ops->isUnbound) continue;
        if (!field.ops->isUnbound(field.address(static_cast<Object*>(component.get())))) continue;
        At(element.source, 0,
           [&] { ThrowBadField(fmt::format("{} needs its field", component->Type().Name()), field.name); });
      }
    }
  }

  TemplateReport& report_;
  std::vector<std::pair<const Markup*, Node*>> nodes_;
  std::unordered_map<const Component*, int> scopes_;
  Node* node_ = nullptr;
  SourceLine where_;
  int scope_ = 0;
};

}  // namespace

std::shared_ptr<Node> BuildTemplate(const Markup& source, std::string_view name, TemplateReport& report, bool strict) {
  // Problems of the expansion land in the same report and do not stop the build. The expanded
  // markup must live until Build returns, since the builder points into it.
  const Markup expanded = ExpandTemplate(source, name, report.problems);
  return Builder(report).Build(expanded, strict);
}

Ptr<Settings> BuildSettings(const Markup& source) {
  const TypeInfo* type = TypeInfo::Find(source.name);
  // Takes ownership before the check, so an object that is no Settings is freed when this throws.
  // An unknown name gives an empty pointer and fails the same check.
  const Ptr<Object> made = std::shared_ptr<Object>(type ? type->Create() : nullptr);
  if (!made.As<Settings>()) {
    throw FormatError(fmt::format("{}: no settings class is named \"{}\"", source.source.ToString(), source.name));
  }
  TemplateReport unused;
  // No node is set in this context, so a node reference can only reach a template. ReadRecord runs
  // outside At, so its errors go to the caller and not into the report.
  Builder context(unused);
  detail::ReadRecord(*type, made.Get(), {{}, &source, context});
  return made.As<Settings>();
}

}  // namespace engine
