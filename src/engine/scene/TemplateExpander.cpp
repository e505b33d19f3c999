/*
 * Expansion is one mutual recursion over the markup tree. `Include` opens a `Scope` for a template
 * or part and expands its root; `Expand` deals with declarations, fields and repeats; `ExpandOnce`
 * applies conditions and styles, expands the children, and calls `Include` again when the
 * element's name is a part or a template asset. Children given to a part are thus expanded before
 * it is entered, with the parameters of the place of use. Names are looked up in the file's own
 * `Library` first and then in the shared theme library, which is refreshed when an expansion
 * starts. A mistake is added to the problems and the rest goes on.
 */
#include "engine/scene/TemplateExpander.h"

#include "engine/core/Reset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"
#include "engine/scene/Words.h"

namespace engine {
namespace {

using Attribute = Markup::Attribute;
using Attributes = std::vector<Attribute>;

// Bounds nested includes and, counted separately, chains of styles that build on other styles.
constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxRepeat = 1000;

/// The styles, parts and colours declared by a theme, or inside one template file.
struct Library {
  // Keys are views and values are pointers into the markup given to `Add`, so that markup must
  // outlive the library and stay unmoved.
  std::unordered_map<std::string_view, const Markup*> styles, parts, colors;

  static bool Declares(const Markup& element) {
    return element.name == "Style" || element.name == "Define" || element.name == "Color";
  }

  // Looks at direct children only. A later declaration of the same kind and name replaces the
  // earlier one.
  void Add(const Markup& root) {
    for (const Markup& child : root.children) {
      if (!Declares(child)) continue;
      (child.name == "Style" ? styles : child.name == "Define" ? parts : colors)[child.Value("name")] = &child;
    }
  }
};

struct Themes {
  std::vector<Ref<Theme>> assets;
  Library library;
};
Resettable<Themes> themes;

// Without `lookAgain` the asset names are asked for only when a kept theme reference has gone
// null. An empty list counts as intact, so a first call with false gives an empty library;
// `FindColor` relies on its second round for that case.
const Library& ThemeLibrary(bool lookAgain) {
  const bool intact = std::ranges::all_of(themes->assets, &Ref<Theme>::operator bool);
  if (intact && !lookAgain) return themes->library;
  std::vector<Ref<Theme>> assets;
  for (const std::string& name : AssetNames(Theme::kTypeName)) assets.push_back(FindAsset<Theme>(name));
  if (!intact || assets != themes->assets) {
    *themes = {.assets = assets};
    // The library was just emptied, so no pointer into a dropped theme stays behind. When two
    // themes declare the same name, the one later in the list wins.
    for (const Ref<Theme>& theme : assets) themes->library.Add(theme->source);
  }
  return themes->library;
}

/// One use of a template or part.
struct Scope {
  // Stamped on the attributes and nodes written in this scope. The copies made for a repeat share
  // the id.
  int id = 0;
  int depth = 0;
  /// Inside a part, its own name means the component.
  std::string_view name;
  // Searched before the theme. It points to a library on the stack of this or an enclosing
  // `Include`, which outlives the scope.
  const Library* file = nullptr;
  Attributes parameters;
  /// The children given at the place of use, expanded there.
  std::vector<Markup>* content = nullptr;
};

/// "slot:footer" holds when there is content for that slot.
bool Holds(std::string_view condition, const Scope& scope) {
  constexpr std::string_view kSlot = "slot:";
  // Any other text holds, so "no" and "0.0" count as true.
  if (!condition.starts_with(kSlot)) return !condition.empty() && condition != "false" && condition != "0";
  condition.remove_prefix(kSlot.size());
  // Sees only content not yet placed: `FillSlot` removes what it moves, so the answer depends on
  // document order.
  return std::ranges::any_of(*scope.content, [&](const Markup& child) { return child.Value("slot") == condition; });
}

Attribute* Find(Attributes& attributes, std::string_view name) {
  const auto found = std::ranges::find(attributes, name, &Attribute::name);
  return found == attributes.end() ? nullptr : &*found;
}

// Removes the first match only. The value is moved out before the erase shifts later attributes
// into its place, and pointers from `Find` are void afterwards.
std::optional<Attribute> Take(Attributes& attributes, std::string_view name) {
  Attribute* found = Find(attributes, name);
  if (!found) return {};
  Attribute taken = std::move(*found);
  attributes.erase(attributes.begin() + (found - attributes.data()));
  return taken;
}

/// A later attribute replaces an earlier one, except that components and bindings add up.
void Override(Attributes& attributes, Attribute attribute) {
  // The replacement goes to the end: width 10 from a style, then width 20 from the element, leaves
  // a single width of 20 in last place.
  if (attribute.name != "component" && attribute.name != "bind") Take(attributes, attribute.name);
  attributes.push_back(std::move(attribute));
}

using Axes = std::array<bool, 2>;

/// The axes along which an anchor spreads a node between two edges of its parent.
Axes StretchedAxes(std::string_view anchor) {
  static constexpr std::pair<std::string_view, Axes> kStretches[] = {
      {"stretch", {true, true}},        {"stretch-x", {true, false}},      {"stretch-y", {false, true}},
      {"stretch-top", {true, false}},   {"stretch-bottom", {true, false}}, {"stretch-left", {false, true}},
      {"stretch-right", {false, true}},
  };
  if (const auto* found = std::ranges::find(kStretches, anchor, &std::pair<std::string_view, Axes>::first);
      found != std::end(kStretches))
    return found->second;
  // Words such as "center" stop here and are not parsed as numbers.
  if (anchor.empty() || !std::isdigit(static_cast<unsigned char>(anchor[0]))) return {};
  try {
    const std::vector<float> n = ParseNumbers(anchor);
    // The numbers 0, 0.5, 1, 0.5 differ along x and agree along y, which gives {true, false}.
    if (n.size() == 4) return {n[0] != n[2], n[1] != n[3]};
  } catch (const FormatError&) {
    // The builder reports the bad anchor where it sets it.
  }
  return {};
}

/// The stretched axes on which the element itself gives no size. On those its slot's size holds: a size that a style or
/// a part declares for the node would otherwise be added on top of the slot's.
Axes SlotSizedAxes(const Attributes& own) {
  // Must see the attributes before styles are merged in, or a style's size would pass for the
  // element's own.
  const auto anchor = std::ranges::find(own, "anchor", &Attribute::name);
  if (anchor == own.end()) return {};
  Axes axes = StretchedAxes(anchor->value);
  const auto gives = [&](std::string_view name) { return std::ranges::find(own, name, &Attribute::name) != own.end(); };
  if (gives("size") || gives("margin")) return {};
  // With anchor "stretch" and a width of its own, {true, true} becomes {false, true}: the width
  // stays and only heights from styles or parts are dropped.
  if (gives("width")) axes[0] = false;
  if (gives("height")) axes[1] = false;
  return axes;
}

/// Takes away the sizes on the axes that the slot sizes, keeping a "size" pair's other half.
void DropSizes(Attributes& attributes, Axes axes) {
  if (!axes[0] && !axes[1]) return;
  // For size "200 40" and axes {true, false}, the pair is taken out and height 40 put back, unless
  // a height is already there. The new attribute keeps the pair's source and scope. A size that is
  // not two words is dropped whole.
  if (const auto size = Take(attributes, "size")) {
    const std::vector<std::string_view> halves = detail::Words(size->value);
    for (int axis = 0; axis < 2 && halves.size() == 2; ++axis) {
      if (!axes[axis] && !Find(attributes, axis == 0 ? "width" : "height"))
        attributes.push_back({axis == 0 ? "width" : "height", std::string(halves[axis]), size->source, size->scope});
    }
  }
  if (axes[0]) Take(attributes, "width");
  if (axes[1]) Take(attributes, "height");
}

class Expander {
 public:
  explicit Expander(std::vector<std::string>& problems) : problems_(problems), theme_(ThemeLibrary(true)) {}

  // The root has no content, so its slots show their own children, and with nothing given its
  // parameters keep their declared values.
  Markup ExpandRoot(const Markup& source, std::string_view name) {
    std::vector<Markup> content;
    return Include(source, name, nullptr, {}, content, 0, {});
  }

 private:
  void Problem(const SourceLine& where, std::string_view reason) {
    problems_.push_back(fmt::format("{}: {}", where.ToString(), reason));
  }

  /// Gives nothing for an attribute that is only a parameter left empty.
  static std::optional<Attribute> Substitute(Attribute attribute, const Scope& scope) {
    // Text written here belongs to this scope, even with parameters inside it. A value that is
    // nothing but one parameter keeps the source and scope of whoever gave it, so it still belongs
    // to the place where it was written.
    attribute.scope = scope.id;
    if (!attribute.value.contains('{')) return attribute;
    for (const Attribute& parameter : scope.parameters) {
      const std::string key = '{' + parameter.name + '}';
      if (attribute.value == key) {
        if (parameter.value.empty()) return {};
        return Attribute{attribute.name, parameter.value, parameter.source, parameter.scope};
      }
      // Steps over the inserted value, so a value that contains its own key cannot loop forever.
      // Keys of later parameters inside it are still replaced.
      for (size_t at = 0; (at = attribute.value.find(key, at)) != std::string::npos; at += parameter.value.size()) {
        attribute.value.replace(at, key.size(), parameter.value);
      }
    }
    return attribute;
  }

  const Markup* Declared(std::unordered_map<std::string_view, const Markup*> Library::* kind, std::string_view name,
                         const Scope& scope) const {
    // The file comes first, so its declaration hides a theme's of the same name.
    for (const Library* library : {scope.file, &theme_}) {
      if (const auto found = (library->*kind).find(name); found != (library->*kind).end()) return found->second;
    }
    return nullptr;
  }

  void AddStyle(const Markup& style, std::string_view element, const Scope& scope, Attributes& attributes, int depth) {
    // The base goes in first so that this style's attributes override it.
    if (const Attribute* base = style.Find("style")) AddStyles(*base, element, scope, attributes, depth + 1);
    for (const Attribute& attribute : style.attributes) {
      if (attribute.name == "name" || attribute.name == "style") continue;
      Override(attributes, {attribute.name, attribute.value, attribute.source, scope.id});
    }
  }

  void AddStyles(const Attribute& names, std::string_view element, const Scope& scope, Attributes& attributes,
                 int depth) {
    if (depth > kMaxIncludeDepth) return Problem(names.source, "this style builds on itself");
    for (const std::string_view name : detail::Words(names.value)) {
      // For a Button with style "primary", "Button.primary" is preferred to plain "primary".
      const Markup* style = Declared(&Library::styles, fmt::format("{}.{}", element, name), scope);
      if (!style) style = Declared(&Library::styles, name, scope);
      if (style) {
        AddStyle(*style, element, scope, attributes, depth);
      } else {
        Problem(names.source, fmt::format("unknown style \"{}\"", name));
      }
    }
  }

  /// The element's default style, then those it names, then its own attributes.
  Attributes Styled(const Markup& element, Attributes own, const Scope& scope) {
    Attributes attributes;
    if (const Markup* style = Declared(&Library::styles, element.name, scope)) {
      AddStyle(*style, element.name, scope, attributes, 0);
    }
    // Taken out of the element's own attributes, so "style" itself never reaches the node.
    if (const auto names = Take(own, "style")) AddStyles(*names, element.name, scope, attributes, 0);
    for (Attribute& attribute : own) Override(attributes, std::move(attribute));
    return attributes;
  }

  // `given` fills the declared parameters first, and what remains overrides the root's attributes.
  // `file` is null when the definition brings its own declarations; a part of the caller's file
  // gets that file's library, so that parts there can use each other.
  Markup Include(const Markup& definition, std::string_view name, const Library* file, Attributes given,
                 std::vector<Markup>& content, int depth, Axes slotSized) {
    Library own;
    own.Add(definition);
    Scope scope{.id = ++scopes_, .depth = depth, .name = name, .file = file ? file : &own, .content = &content};

    const Markup* root = &definition;
    if (definition.name == "Template" || definition.name == "Define") {
      for (const Attribute& parameter : definition.attributes) {
        if (parameter.name == "name") continue;
        // Taking the attribute keeps it off the root. If a part declares label="Item" and is used
        // with label="Gold" width="80", label becomes the parameter and width goes on to the root.
        // A parameter given as empty stays empty and does not fall back to its default.
        scope.parameters.push_back(
            Take(given, parameter.name)
                .value_or(Attribute{parameter.name, parameter.value, parameter.source, scope.id}));
      }
      const auto isNode = [](const Markup& child) { return !Library::Declares(child); };
      if (std::ranges::count_if(definition.children, isNode) != 1) {
        Problem(definition.source, "exactly one root node is needed here");
        return {.name = "Node", .source = definition.source};
      }
      root = &*std::ranges::find_if(definition.children, isNode);
    }

    std::vector<Markup> expanded;
    Expand(*root, scope, expanded);
    // A root whose condition fails yields nothing, and an empty node stands in. Of several results
    // the first is used.
    Markup result = expanded.empty() ? Markup{.source = definition.source} : std::move(expanded.front());
    result.name = name;
    // `ExpandOnce` has done this for the given attributes; this is for sizes the part's own root
    // declares.
    DropSizes(result.attributes, slotSized);
    for (Attribute& attribute : given) Override(result.attributes, std::move(attribute));
    // Content that no slot took, fields included, follows the root's own children. A child that
    // names an unknown slot is reported and still kept.
    for (Markup& child : content) {
      if (const auto slot = Take(child.attributes, "slot"))
        Problem(slot->source, fmt::format("no slot \"{}\"", slot->value));
      result.children.push_back(std::move(child));
    }
    return result;
  }

  /// Moves the content meant for this slot into it; the slot's own children stand in when there is none.
  void FillSlot(const Markup& slot, Attributes attributes, const Scope& scope, std::vector<Markup>& out) {
    // A slot that itself has a "slot" attribute hands its content on: each child loses its old
    // mark and gets this one, for the enclosing part to place.
    const auto pass = Take(attributes, "slot");
    const size_t before = out.size();
    for (auto child = scope.content->begin(); child != scope.content->end();) {
      if (IsFieldElement(*child) || child->Value("slot") != slot.Value("name")) {
        ++child;
        continue;
      }
      Take(child->attributes, "slot");
      if (pass) child->attributes.push_back(*pass);
      out.push_back(std::move(*child));
      child = scope.content->erase(child);
    }
    // The content was moved out, so a second slot of the same name shows its own children.
    if (out.size() > before) return;
    for (const Markup& child : slot.children) Expand(child, scope, out);
  }

  static Attributes Substituted(const Markup& element, const Scope& scope) {
    Attributes attributes;
    for (const Attribute& attribute : element.attributes) {
      if (auto value = Substitute(attribute, scope)) attributes.push_back(std::move(*value));
    }
    return attributes;
  }

  static Markup CopyField(const Markup& element, const Scope& scope) {
    // Text that is only an empty parameter becomes empty text.
    const auto text = Substitute({.value = element.text}, scope);
    Markup copy{element.name, Substituted(element, scope), {}, text ? text->value : "", element.source, scope.id};
    for (const Markup& child : element.children) copy.children.push_back(CopyField(child, scope));
    return copy;
  }

  void Expand(const Markup& element, const Scope& scope, std::vector<Markup>& out) {
    if (Library::Declares(element)) return;
    if (IsFieldElement(element)) return out.push_back(CopyField(element, scope));
    const Attribute* written = element.Find("repeat");
    if (!written) return ExpandOnce(element, scope, out);

    // The count may come from a parameter. If that is empty there is no value, the count stays 0
    // and the element is left out.
    const auto repeat = Substitute(*written, scope);
    int count = 0;
    try {
      if (repeat) ParseField(repeat->value, count);
    } catch (const FormatError& error) {
      Problem(written->source, error.what());
    }
    Scope inner = scope;
    // Two places at the front, overwritten in each round, let "i" and "n" win over parameters of
    // the same name, including those of an outer repeat. A repeat of 3 gives i = 0, 1, 2 and n =
    // 1, 2, 3.
    inner.parameters.insert(inner.parameters.begin(), 2, *written);
    for (int i = 0; i < std::min(count, kMaxRepeat); ++i) {
      inner.parameters[0] = {"i", std::to_string(i), written->source, scope.id};
      inner.parameters[1] = {"n", std::to_string(i + 1), written->source, scope.id};
      ExpandOnce(element, inner, out);
    }
  }

  void ExpandOnce(const Markup& element, const Scope& scope, std::vector<Markup>& out) {
    Attributes attributes = Substituted(element, scope);
    Take(attributes, "repeat");
    const auto condition = Take(attributes, "if"), exception = Take(attributes, "unless");
    // `Substitute` drops an attribute that is only an empty parameter, so an "if" that was written
    // but is now missing counts as false. With an empty icon, if="{icon}" removes the element and
    // unless="{icon}" keeps it.
    if (element.Find("if") && !(condition && Holds(condition->value, scope))) return;
    if (exception && Holds(exception->value, scope)) return;
    if (element.name == "Slot") return FillSlot(element, std::move(attributes), scope, out);

    const Axes slotSized = SlotSizedAxes(attributes);
    attributes = Styled(element, std::move(attributes), scope);
    DropSizes(attributes, slotSized);
    std::vector<Markup> children;
    for (const Markup& child : element.children) Expand(child, scope, children);

    // Without the first test, a part Button whose root is a Button would include itself.
    if (element.name != scope.name && element.name != "Node") {
      const Markup* part = Declared(&Library::parts, element.name, scope);
      const Ref<Template> file = part ? nullptr : FindAsset<Template>(element.name);
      if (part || file) {
        // A cycle through several templates adds one level per step and ends here too.
        if (scope.depth >= kMaxIncludeDepth) return Problem(element.source, "this template includes itself");
        const bool isLocal = scope.file->parts.contains(element.name);
        out.push_back(Include(part ? *part : file->Source(), element.name, isLocal ? scope.file : nullptr,
                              std::move(attributes), children, scope.depth + 1, slotSized));
        return;
      }
    }
    if (element.name != "Node" && element.name != "Scene") {
      // Placed first, so the element's own component precedes any added by styles.
      attributes.insert(attributes.begin(), {"component", element.name, element.source, scope.id});
    }
    out.push_back({element.name, std::move(attributes), std::move(children), {}, element.source, scope.id});
  }

  std::vector<std::string>& problems_;
  const Library& theme_;
  int scopes_ = 0;
};

}  // namespace

// An empty name reads the terminating zero and counts as a node. The cast matters because
// `std::islower` is undefined for negative values.
bool IsFieldElement(const Markup& element) { return std::islower(static_cast<unsigned char>(element.name[0])); }

Markup ExpandTemplate(const Markup& source, std::string_view name, std::vector<std::string>& problems) {
  return Expander(problems).ExpandRoot(source, name);
}

// The first round uses the cached library and the second looks for themes again. A name that
// parses as a colour skips the second round once a theme is held, and gives nothing unless a theme
// declares it.
std::optional<Color> Theme::FindColor(std::string_view name) {
  for (const bool lookAgain : {false, true}) {
    const auto& colors = ThemeLibrary(lookAgain).colors;
    if (const auto found = colors.find(name); found != colors.end()) return Color::Parse(found->second->Value("value"));
    if (!themes->assets.empty() && Color::Parse(name)) break;
  }
  return {};
}

}  // namespace engine
