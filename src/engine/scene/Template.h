#pragma once

#include <optional>

#include "engine/scene/Asset.h"
#include "engine/scene/Markup.h"
#include "engine/scene/Node.h"

namespace engine {

/// What checking a template found. Each problem starts with its file and line.
struct TemplateReport {
  struct AssetUse {
    std::string name, typeName;
    SourceLine source;
  };
  struct TextUse {
    int id;
    SourceLine source;
  };

  std::vector<std::string> problems;
  std::vector<AssetUse> assets;
  std::vector<TextUse> texts;
};

/// A tree of nodes written in XML; docs/templates.md has the format.
class Template : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Template";

  /// Throws `FormatError` when the XML is malformed.
  static Ptr<Template> Parse(std::string_view xml, std::string_view name, std::string_view file = {});

  explicit Template(Markup source);
  ~Template() override;

  /// The tree that copies are made from, built at first use. A mistake throws `FormatError` with file, line and reason.
  Ref<Node> Prototype();
  bool IsBuilt() const { return prototype_ != nullptr; }
  Ref<Node> Instantiate(Ref<Node> parent = {});

  /// Builds it afresh and lists every mistake, required fields left unbound included.
  TemplateReport Check() const;

  const Markup& Source() const { return source_; }

  /// The nodes of every prototype built so far and still held by its template. Each template builds its prototype once
  /// and keeps it while the template is loaded, so this grows with the templates used and not with how often.
  static int PrototypeNodeCount();

 private:
  Markup source_;
  std::shared_ptr<Node> prototype_;
  bool building_ = false;
};

/// A template whose root's children become the roots of a scene.
class SceneTemplate : public Template {
 public:
  static constexpr std::string_view kTypeName = "Scene";
  using Template::Template;
};

/// Colours, styles and parts that every template may use. All "Theme" assets count together.
class Theme : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Theme";

  /// Adds a theme from text, until shut-down.
  static void Add(std::string_view xml, std::string_view name);
  /// A `<Color name="gold" value="#e8b84a"/>` of the theme.
  static std::optional<Color> FindColor(std::string_view name);

  Markup source;
};

/// Builds nodes straight from XML, for tests and tools. The root keeps the name written there.
Ref<Node> InstantiateXml(std::string_view xml, Ref<Node> parent = {});

}  // namespace engine
