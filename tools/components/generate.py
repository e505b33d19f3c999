#!/usr/bin/env python3
"""Writes the battle's component model from its list: generate.py LIST OUTPUT_DIR

Out of one line per component come the component classes and listener interfaces, the index table, the entity's
accessors, the matchers, the context's unique components and the event systems. Every accessor is defined in a source
file, out of line, so that each keeps its own patch slot."""

import sys
from pathlib import Path

# The classes that keep the bare component name.
BARE = {"EffectInFormation", "FormationPushedFlag", "HeroGrade", "HeroHead", "PosPushEffect", "StandPosIndex"}
NAMESPACE = "Gameplay.Data."


class Component:
    def __init__(self, index, name, kinds, fields):
        self.index = index
        self.name = name
        self.kind = kinds[0]
        self.unique = "unique" in kinds
        self.event = "event" in kinds
        self.fields = fields  # [(name, type)]
        self.lower = name[0].lower() + name[1:]

    @property
    def cls(self):
        if self.kind == "listener":
            return self.name + "Component"
        return self.name if self.name in BARE else self.name + "Component"

    @property
    def qualified(self):
        """The C++ class."""
        return self.cls if self.kind == "listener" else "Gameplay::Data::" + self.cls

    @property
    def full_name(self):
        """The class's full name, by which the indices are ordered."""
        return self.cls if self.kind == "listener" else NAMESPACE + self.cls


def parse(path):
    components = []
    for number, raw in enumerate(Path(path).read_text().splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        head, _, rest = line.partition("|")
        words = head.split()
        if len(words) != 3:
            sys.exit(f"{path}:{number}: expected index, name and kind")
        fields = []
        for field in filter(None, (f.strip() for f in rest.split(";"))):
            name, _, type_ = field.partition(":")
            fields.append((name.strip(), type_.strip()))
        component = Component(int(words[0]), words[1], words[2].split(","), fields)
        if component.kind not in ("data", "flag", "listener"):
            sys.exit(f"{path}:{number}: unknown kind {component.kind}")
        if (component.kind == "data") != bool(fields):
            sys.exit(f"{path}:{number}: data components have fields, flags and listeners none")
        components.append(component)
    for position, component in enumerate(components):
        if component.index != position:
            sys.exit(f"{path}: {component.name} is listed at {position} with index {component.index}")
    ordered = sorted(components, key=lambda c: c.full_name.upper())
    if [c.name for c in ordered] != [c.name for c in components]:
        wrong = next(c for c, o in zip(components, ordered) if c is not o)
        sys.exit(f"{path}: {wrong.name} breaks the order of the class names")
    by_name = {c.name: c for c in components}
    for component in components:
        if component.kind == "listener":
            observed = by_name.get(component.name[: -len("Listener")])
            if not observed or not observed.event:
                sys.exit(f"{path}: {component.name} observes no event component")
            component.observed = observed
            observed.listener = component
    return components


def upper_first(name):
    return name[0].upper() + name[1:]


def field_type(component, name, type_):
    # A field named as its type would change what the name means inside the class.
    return "::game::" + type_ if type_ == name else type_


def params(component):
    return ", ".join(f"{field_type(component, n, t)} new{upper_first(n)}" for n, t in component.fields)


def args(component):
    return ", ".join(f"std::move(new{upper_first(n)})" for n, _ in component.fields)


def assign(component, target="component"):
    return "".join(f"  {target}->{n} = std::move(new{upper_first(n)});\n" for n, _ in component.fields)


def listener_type(component):
    return f"entities::ListenerList<I{component.name}>"


def gen_components(components):
    classes = []
    listeners = []
    for c in components:
        if c.kind == "data":
            fields = "".join(f"  {field_type(c, n, t)} {n}{{}};\n" for n, t in c.fields)
            classes.append(f"struct {c.cls} : entities::IComponent {{\n{fields}}};\n")
        elif c.kind == "flag":
            classes.append(f"struct {c.cls} : entities::IComponent {{}};\n")
    for c in components:
        if c.kind != "listener":
            continue
        o = c.observed
        values = "".join(f", {field_type(o, n, t)} {n}" for n, t in o.fields)
        listeners.append(
            f"class I{c.name} {{\n public:\n  virtual ~I{c.name}() = default;\n"
            f"  virtual void On{o.name}(GameEntity& entity{values}) = 0;\n}};\n"
            f"struct {c.cls} : entities::IComponent {{\n  {c.cls}();\n  Ptr<{listener_type(c)}> value;\n}};\n")
    header = f"""// Generated from src/battle/model/Components.txt.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "battle/data/GameplayConfig.h"
#include "battle/logic/ActionConfigs.h"
#include "battle/model/Types.h"
#include "common/containers/OrderedMap.h"
#include "common/scene/TransfUtils.h"
#include "engine/entities/Component.h"
#include "engine/entities/ListenerList.h"
#include "engine/scene/Node.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Ticks.h"

namespace game {{

class GameEntity;

namespace Gameplay::Data {{

{chr(10).join(classes)}
}}  // namespace Gameplay::Data

{chr(10).join(listeners)}
}}  // namespace game
"""
    ctors = "".join(f"{c.cls}::{c.cls}() = default;\n" for c in components if c.kind == "listener")
    source = f"""// Generated from src/battle/model/Components.txt.
#include "battle/model/Components.h"

namespace game {{

{ctors}
}}  // namespace game
"""
    return header, source


def gen_lookup(components):
    constants = "".join(f"  static constexpr int {c.name} = {c.index};\n" for c in components)
    names = "".join(f'      "{c.name}",\n' for c in components)
    types = "".join(f"      &entities::MakeComponent<{c.qualified}>,\n" for c in components)
    classes = "".join(f'      "{c.full_name}",\n' for c in components)
    header = f"""// Generated from src/battle/model/Components.txt.
#pragma once

#include "common/Prelude.h"
#include "engine/entities/Component.h"

namespace game {{

/// The index of every battle component, and its name and class by index.
struct GameComponentsLookup {{
{constants}
  static constexpr int TotalComponents = {len(components)};

  static const List<std::string>& componentNames();
  /// Makes a fresh instance of the class of each index.
  static const List<entities::ComponentFactory>& componentTypes();
  /// The full class name of each index.
  static const List<std::string>& componentClassNames();
}};

}}  // namespace game
"""
    source = f"""// Generated from src/battle/model/Components.txt.
#include "battle/model/GameComponentsLookup.h"

#include "battle/model/Components.h"

namespace game {{

const List<std::string>& GameComponentsLookup::componentNames() {{
  static const List<std::string>& names = *new List<std::string>{{
{names}  }};
  return names;
}}

const List<entities::ComponentFactory>& GameComponentsLookup::componentTypes() {{
  static const List<entities::ComponentFactory>& types = *new List<entities::ComponentFactory>{{
{types}  }};
  return types;
}}

const List<std::string>& GameComponentsLookup::componentClassNames() {{
  static const List<std::string>& names = *new List<std::string>{{
{classes}  }};
  return names;
}}

}}  // namespace game
"""
    return header, source


def gen_entity(components):
    decls = []
    defs = []
    flags = [c for c in components if c.kind == "flag"]
    for c in components:
        i = f"GameComponentsLookup::{c.name}"
        if c.kind == "flag":
            decls.append(f"  bool is{c.name}() const;\n  void is{c.name}(bool value);\n")
            defs.append(f"""bool GameEntity::is{c.name}() const {{ return HasComponent({i}); }}

void GameEntity::is{c.name}(bool value) {{
  if (value == is{c.name}()) return;
  if (!value) {{
    RemoveComponent({i});
    return;
  }}
  std::vector<entities::IComponent*>& pool = GetComponentPool({i});
  entities::IComponent* component = &{c.lower}Component();
  if (!pool.empty()) {{
    component = pool.back();
    pool.pop_back();
  }}
  AddComponent({i}, component);
}}
""")
            continue
        p = params(c) if c.kind == "data" else f"Ptr<{listener_type(c)}> newValue"
        fields = assign(c) if c.kind == "data" else "  component->value = std::move(newValue);\n"
        decls.append(f"""  {c.qualified}& {c.lower}() const;
  bool has{c.name}() const;
  void Add{c.name}({p});
  void Replace{c.name}({p});
  void Remove{c.name}();
""")
        defs.append(f"""{c.qualified}& GameEntity::{c.lower}() const {{ return static_cast<{c.qualified}&>(*GetComponent({i})); }}

bool GameEntity::has{c.name}() const {{ return HasComponent({i}); }}

void GameEntity::Add{c.name}({p}) {{
  auto* component = CreateComponent<{c.qualified}>({i});
{fields}  AddComponent({i}, component);
}}

void GameEntity::Replace{c.name}({p}) {{
  auto* component = CreateComponent<{c.qualified}>({i});
{fields}  ReplaceComponent({i}, component);
}}

void GameEntity::Remove{c.name}() {{ RemoveComponent({i}); }}
""")
        if c.kind == "listener":
            decls.append(f"""  /// Appends, also when the listener is there already.
  void Add{c.name}(I{c.name}* value);
  /// Takes out the first occurrence; fails when the entity has no such listeners at all.
  void Remove{c.name}(I{c.name}* value, bool removeComponentWhenEmpty = true);
""")
            defs.append(f"""void GameEntity::Add{c.name}(I{c.name}* value) {{
  Ptr<{listener_type(c)}> listeners = has{c.name}() ? {c.lower}().value : nullptr;
  if (!listeners) listeners = New<{listener_type(c)}>();
  listeners->Add(value);
  Replace{c.name}(std::move(listeners));
}}

void GameEntity::Remove{c.name}(I{c.name}* value, bool removeComponentWhenEmpty) {{
  Ptr<{listener_type(c)}> listeners = {c.lower}().value;
  if (listeners) listeners->Remove(value);
  if (removeComponentWhenEmpty && (!listeners || listeners->Empty())) {{
    Remove{c.name}();
  }} else {{
    Replace{c.name}(std::move(listeners));
  }}
}}
""")
    shared_decls = "".join(f"  static {c.qualified}& {c.lower}Component();\n" for c in flags)
    shared_defs = "".join(f"""{c.qualified}& GameEntity::{c.lower}Component() {{
  static {c.qualified}& component = SharedFlag<{c.qualified}>();
  return component;
}}

""" for c in flags)
    first_use = "".join(f"  {c.lower}Component();\n" for c in flags)
    header = f"""// Generated from src/battle/model/Components.txt.
#pragma once

#include "battle/model/Components.h"
#include "battle/model/GameComponentsLookup.h"
#include "engine/entities/Entity.h"

namespace game {{

/// An entity of the battle, with the accessors of every component.
class GameEntity final : public entities::Entity {{
 public:
  GameEntity();

  /// The one instance of each flag that every entity holding the flag shares.
{shared_decls}
{"".join(decls)}}};

}}  // namespace game
"""
    source = f"""// Generated from src/battle/model/Components.txt.
#include "battle/model/GameEntity.h"

namespace game {{
namespace {{

template <class T>
T& SharedFlag() {{
  T& component = *new T();
  component.shared = true;
  return component;
}}

}}  // namespace

GameEntity::GameEntity() {{
  // The shared flags exist, in this order, before any accessor runs.
{first_use}}}

{shared_defs}{chr(10).join(defs)}
}}  // namespace game
"""
    return header, source


def gen_matcher(components):
    ordered = sorted(components, key=lambda c: c.name)
    decls = "".join(f"  static const entities::Matcher& {c.name}();\n" for c in ordered)
    defs = "".join(f"""const entities::Matcher& GameMatcher::{c.name}() {{
  static const entities::Matcher& matcher = Cached(GameComponentsLookup::{c.name});
  return matcher;
}}

""" for c in ordered)
    header = f"""// Generated from src/battle/model/Components.txt.
#pragma once

#include <span>

#include "common/Prelude.h"
#include "engine/entities/Matcher.h"

namespace game {{

/// One lasting matcher per component, of all of its one index, and the combined ones.
struct GameMatcher {{
{decls}
  static entities::Matcher AllOf(std::span<const int> indices);
  static entities::Matcher AllOf(std::initializer_list<const entities::Matcher*> matchers);
  static entities::Matcher AnyOf(std::span<const int> indices);
  static entities::Matcher AnyOf(std::initializer_list<const entities::Matcher*> matchers);
}};

}}  // namespace game
"""
    source = f"""// Generated from src/battle/model/Components.txt.
#include "battle/model/GameMatcher.h"

#include "battle/model/GameComponentsLookup.h"

namespace game {{
namespace {{

const entities::Matcher& Cached(int index) {{
  auto& matcher = *new entities::Matcher(entities::Matcher::AllOf({{index}}));
  matcher.SetComponentNames(&GameComponentsLookup::componentNames());
  matcher.MarkLasting();
  return matcher;
}}

}}  // namespace

{defs}entities::Matcher GameMatcher::AllOf(std::span<const int> indices) {{ return entities::Matcher::AllOf(indices); }}

entities::Matcher GameMatcher::AllOf(std::initializer_list<const entities::Matcher*> matchers) {{
  return entities::Matcher::AllOf(std::span(matchers.begin(), matchers.size()));
}}

entities::Matcher GameMatcher::AnyOf(std::span<const int> indices) {{ return entities::Matcher::AnyOf(indices); }}

entities::Matcher GameMatcher::AnyOf(std::initializer_list<const entities::Matcher*> matchers) {{
  return entities::Matcher::AnyOf(std::span(matchers.begin(), matchers.size()));
}}

}}  // namespace game
"""
    return header, source


def gen_context(components):
    decls = []
    defs = []
    for c in components:
        if not c.unique:
            continue
        entity = f"""GameEntity* GameContext::{c.lower}Entity() {{
  return static_cast<GameEntity*>(GetGroup(GameMatcher::{c.name}()).GetSingleEntity());
}}
"""
        if c.kind == "flag":
            decls.append(f"  GameEntity* {c.lower}Entity();\n  bool is{c.name}();\n  void is{c.name}(bool value);\n")
            defs.append(entity + f"""
bool GameContext::is{c.name}() {{ return {c.lower}Entity() != nullptr; }}

void GameContext::is{c.name}(bool value) {{
  GameEntity* holder = {c.lower}Entity();
  if (value == (holder != nullptr)) return;
  if (value) {{
    CreateEntity().is{c.name}(true);
  }} else {{
    holder->Destroy();
  }}
}}
""")
            continue
        names = ", ".join(f"new{upper_first(n)}" for n, _ in c.fields)
        moved = args(c)
        decls.append(f"""  GameEntity* {c.lower}Entity();
  {c.qualified}& {c.lower}();
  bool has{c.name}();
  GameEntity& Set{c.name}({params(c)});
  void Replace{c.name}({params(c)});
  void Remove{c.name}();
""")
        defs.append(entity + f"""
{c.qualified}& GameContext::{c.lower}() {{ return Holder({c.lower}Entity(), "{c.name}").{c.lower}(); }}

bool GameContext::has{c.name}() {{ return {c.lower}Entity() != nullptr; }}

GameEntity& GameContext::Set{c.name}({params(c)}) {{
  if (has{c.name}()) {{
    throw entities::ContextError(
        "Could not set {c.name}!\\n" + contextInfo().name + " already has an entity with {c.full_name}!",
        "You should check if the context already has a {c.lower}Entity before setting it or use "
        "context.Replace{c.name}().");
  }}
  GameEntity& entity = CreateEntity();
  entity.Add{c.name}({moved});
  return entity;
}}

void GameContext::Replace{c.name}({params(c)}) {{
  if (GameEntity* holder = {c.lower}Entity()) {{
    holder->Replace{c.name}({moved});
  }} else {{
    Set{c.name}({moved});
  }}
}}

void GameContext::Remove{c.name}() {{ Holder({c.lower}Entity(), "{c.name}").Destroy(); }}
""")
        del names
    header = f"""// Generated from src/battle/model/Components.txt.
#pragma once

#include "battle/model/GameEntity.h"
#include "engine/entities/Context.h"

namespace game {{

/// The battle's entities, and the battle-wide state that one holder entity each keeps.
class GameContext final : public entities::Context {{
 public:
  GameContext();

  GameEntity& CreateEntity();

{"".join(decls)}}};

}}  // namespace game
"""
    source = f"""// Generated from src/battle/model/Components.txt.
#include "battle/model/GameContext.h"

#include <fmt/format.h>

#include "battle/model/GameMatcher.h"

namespace game {{
namespace {{

GameEntity& Holder(GameEntity* holder, std::string_view name) {{
  if (!holder) {{
    throw entities::ContextError(fmt::format("The battle has no {{}}!", name),
                                 "Set the component before reading or removing it.");
  }}
  return *holder;
}}

}}  // namespace

GameContext::GameContext()
    : Context(GameComponentsLookup::TotalComponents, 0,
              entities::ContextInfo{{"Game", &GameComponentsLookup::componentNames(),
                                    &GameComponentsLookup::componentTypes()}},
              [] -> std::shared_ptr<entities::Entity> {{ return std::make_shared<GameEntity>(); }}) {{}}

GameEntity& GameContext::CreateEntity() {{ return static_cast<GameEntity&>(Context::CreateEntity()); }}

{chr(10).join(defs)}
}}  // namespace game
"""
    return header, source


def gen_events(components):
    events = [c for c in sorted(components, key=lambda c: c.name) if c.event]
    decls = []
    defs = []
    adds = []
    for c in events:
        l = c.listener
        values = "".join(f", component.{n}" for n, _ in c.fields)
        decls.append(f"""/// Tells the listeners of each entity whose {c.name} was added or replaced since the last run.
class {c.name}EventSystem final : public entities::ReactiveSystem<GameEntity> {{
 public:
  explicit {c.name}EventSystem(Contexts& contexts);
  static std::unique_ptr<entities::Collector> GetTrigger(GameContext& context);

 protected:
  bool Filter(GameEntity& entity) override;
  void Execute(std::span<GameEntity* const> entities) override;
}};
""")
        defs.append(f"""{c.name}EventSystem::{c.name}EventSystem(Contexts& contexts) : ReactiveSystem(GetTrigger(contexts.game())) {{}}

std::unique_ptr<entities::Collector> {c.name}EventSystem::GetTrigger(GameContext& context) {{
  return std::make_unique<entities::Collector>(context.GetGroup(GameMatcher::{c.name}()), entities::GroupEvent::Added);
}}

bool {c.name}EventSystem::Filter(GameEntity& entity) {{ return entity.has{c.name}() && entity.has{l.name}(); }}

void {c.name}EventSystem::Execute(std::span<GameEntity* const> entities) {{
  GameEntity* const* each = entities.data();
  for (size_t i = 0, count = entities.size(); i < count; ++i) {{
    GameEntity* entity = each[i];
    const auto& component = entity->{c.lower}();
    // The walk keeps the list: a listener that drops the listeners' component meets the walk's error, not a freed list.
    const auto* listeners = entity->{l.lower}().value.Get();
    if (!listeners) continue;
    listeners->ForEach([&](I{l.name}& listener) {{ listener.On{c.name}(*entity{values}); }});
  }}
}}
""")
        adds.append(f"  Add(New<{c.name}EventSystem>(contexts));\n")
    header = f"""// Generated from src/battle/model/Components.txt.
#pragma once

#include <memory>
#include <span>

#include "battle/model/Contexts.h"
#include "engine/entities/Systems.h"

namespace game {{

{chr(10).join(decls)}
/// The event systems, in the order of their components' names; run as the last member of the battle's systems.
class GameEventSystems final : public entities::Systems {{
 public:
  explicit GameEventSystems(Contexts& contexts);
}};

}}  // namespace game
"""
    source = f"""// Generated from src/battle/model/Components.txt.
#include "battle/model/GameEventSystems.h"

#include "battle/model/GameMatcher.h"

namespace game {{

{chr(10).join(defs)}
GameEventSystems::GameEventSystems(Contexts& contexts) {{
{"".join(adds)}}}

}}  // namespace game
"""
    return header, source


def write(path, text):
    if path.exists() and path.read_text() == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    components = parse(sys.argv[1])
    out = Path(sys.argv[2])
    for name, generator in (("Components", gen_components), ("GameComponentsLookup", gen_lookup),
                            ("GameEntity", gen_entity), ("GameMatcher", gen_matcher), ("GameContext", gen_context),
                            ("GameEventSystems", gen_events)):
        header, source = generator(components)
        write(out / f"{name}.h", header)
        write(out / f"{name}.cpp", source)


if __name__ == "__main__":
    main()
