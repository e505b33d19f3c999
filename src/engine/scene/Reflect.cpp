/*
 * Finds the description of a class by its name or C++ type. Register only queues a function during
 * static initialisation; the first Find runs the queue and fills both maps. Each description
 * starts with a copy of its base's fields and actions, then adds its own.
 */
#include "engine/scene/Reflect.h"

#include <cxxabi.h>

#include <typeindex>

namespace engine {
namespace {

// Types describe themselves at the first look-up, when every static they need exists.
class Registry {
 public:
  // Built on first use, so static initialisers in other source files can register in whatever
  // order they run.
  static Registry& Get() {
    static Registry registry;
    return registry;
  }

  void DescribePending() {
    if (pending.empty()) return;
    // The queue is emptied before the calls, so a look-up made while describing does not start
    // over, and a late registration waits for the next look-up.
    for (const auto describe : std::exchange(pending, {})) {
      const TypeInfo& type = describe();
      byName[type.Name()] = &type;
      byType[type.CppType()] = &type;
    }
  }

  std::vector<const TypeInfo& (*)()> pending;
  std::unordered_map<std::string_view, const TypeInfo*> byName;
  std::unordered_map<std::type_index, const TypeInfo*> byType;
  std::unordered_map<std::string_view, std::string_view> implied;
};

template <class Entry>
const Entry* FindLatest(const std::vector<Entry>& entries, std::string_view name) {
  // Inherited entries come first, so walking backwards lets a class override its base: with a, b
  // from the base and its own b, the last one wins.
  for (size_t i = entries.size(); i-- > 0;) {
    if (entries[i].name == name) return &entries[i];
  }
  return nullptr;
}

}  // namespace

TypeInfo::TypeInfo(std::string_view name, const std::type_info& type, const TypeInfo* base, Object* (*create)())
    : name_(name), type_(&type), base_(base), create_(create) {
  if (!base) return;
  fields_ = base->fields_;
  actions_ = base->actions_;
}

bool TypeInfo::Register(const TypeInfo& (*describe)()) {
  Registry::Get().pending.push_back(describe);
  return true;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
  Registry& registry = Registry::Get();
  registry.DescribePending();
  const auto found = registry.byName.find(name);
  return found == registry.byName.end() ? nullptr : found->second;
}

const TypeInfo* TypeInfo::Find(const std::type_info& type) {
  Registry& registry = Registry::Get();
  registry.DescribePending();
  if (const auto found = registry.byType.find(type); found != registry.byType.end()) return found->second;
  // An unregistered class falls back on its bases through the C++ ABI's type data: one plain base
  // here, or several below, tried in order and depth first.
  if (const auto* derived = dynamic_cast<const abi::__si_class_type_info*>(&type)) return Find(*derived->__base_type);
  if (const auto* derived = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
    const auto* bases = &derived->__base_info[0];
    for (unsigned i = 0; i < derived->__base_count; ++i) {
      if (const TypeInfo* found = Find(*bases[i].__base_type)) return found;
    }
  }
  return nullptr;
}

bool TypeInfo::Is(const TypeInfo& other) const { return this == &other || (base_ && base_->Is(other)); }
Object* TypeInfo::Create() const { return create_(); }
const FieldInfo* TypeInfo::FindField(std::string_view name) const { return FindLatest(fields_, name); }
const ActionEntry* TypeInfo::FindAction(std::string_view name) const { return FindLatest(actions_, name); }

void TypeInfo::AddField(std::string_view name, const FieldOps* ops, void* (*address)(void*), bool required) {
  // A member "value_" is listed as "value". The view is only shortened, not copied, so the text
  // must outlive the type.
  if (name.ends_with('_')) name.remove_suffix(1);
  fields_.push_back({name, ops, address, required});
}

void TypeInfo::AddAction(std::string_view name, void (*call)(Object&, const ActionArgument&)) {
  actions_.push_back({name, call});
}

ImpliedComponent::ImpliedComponent(std::string_view typeName, std::initializer_list<std::string_view> attributes) {
  // Keeps the type's name, not its description, so nothing is described this early. A later entry
  // for the same attribute replaces the earlier one.
  for (const std::string_view attribute : attributes) Registry::Get().implied[attribute] = typeName;
}

const TypeInfo* ImpliedComponent::For(std::string_view attribute) {
  const auto& implied = Registry::Get().implied;
  const auto found = implied.find(attribute);
  return found == implied.end() ? nullptr : TypeInfo::Find(found->second);
}

}  // namespace engine
