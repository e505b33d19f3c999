/*
 * Checks requests against what the features declared of their fields. The constructor resolves
 * each declared path once into a chain of field codecs, and ForEachAt later walks that chain
 * through a request, handing over every value it reaches. Check holds all rules to their bounds
 * before it runs the first rule's own check, so a check can rely on the bounds of fields declared
 * after its own. The first refusal ends the work. Undeclared goes the other way, from the type's
 * fields to the rules, to find what no rule covers.
 */
#include "sandbox/core/Gate.h"

#include <cmath>
#include <ranges>
#include <set>

#include "protocol/wire/FieldValues.h"
#include "sandbox/core/Prelude.h"
#include "sandbox/core/RuleBook.h"

namespace sandbox {
namespace {

const FieldCodec* FieldNamed(const MessageType& type, std::string_view name) {
  for (const FieldCodec& field : type.fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// Calls `visit` with each value that the path reaches from `object`, through every entry of the lists it runs
// through; a record left out has no values.
void ForEachAt(std::span<const FieldCodec* const> steps, const void* object, const MessageType& type, auto&& visit) {
  // An empty path stands for the request itself, which is visited once as a record.
  if (steps.empty()) return visit(FieldValue{.record = object, .type = &type});
  const FieldCodec& field = *steps.front();
  const auto rest = steps.subspan(1);
  ForEachValue(field, object, [&](const auto& value) {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, MessageView>) {
      if (!value.Address()) return;
      // A path that ends on a record hands over the record whole; a longer one goes on into its
      // fields.
      if (rest.empty()) return visit(FieldValue{.record = value.Address(), .type = field.message});
      ForEachAt(rest, value.Address(), *field.message, visit);
    } else if constexpr (std::is_same_v<T, std::string>) {
      visit(FieldValue{.text = value});
    } else if constexpr (std::is_same_v<T, ByteString>) {
      const ByteView bytes = value;
      visit(FieldValue{.text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())});
    } else if constexpr (std::is_same_v<T, float>) {
      // Saturating: a float past the range of a number is held to it, and the bounds refuse it.
      const double real = std::isnan(value) ? 0.0 : static_cast<double>(value);
      // Just below the top of int64_t, about 9.22e18, so that the cast is defined. 2.7 becomes 2,
      // -0.5 becomes -1 and 1e20 becomes 9.2e18; NaN, which a clamp would let through, has become
      // 0 above.
      constexpr double kTop = 9.2e18;
      visit(FieldValue{.number = static_cast<int64_t>(std::clamp(std::floor(real), -kTop, kTop))});
    } else {
      visit(FieldValue{.number = static_cast<int64_t>(value)});
    }
  });
}

// Must agree with ForEachAt: these are the kinds whose values it puts into `number`, not `text` or
// `record`.
bool IsNumber(proto::FieldKind kind) {
  using enum proto::FieldKind;
  return kind == Int32 || kind == Int64 || kind == Bool || kind == Float || kind == Enum;
}

// Adds the path of each field below `type`, parents before their children. A list of records gives
// both "ArmyConf" and "ArmyConf.HeroId", a single record only the latter.
void Collect(const MessageType& type, const std::string& prefix, std::vector<std::string>& paths, int depth) {
  // Records that hold themselves are not sent by the client; their depth is bounded all the same.
  if (depth > 6) return;
  for (const FieldCodec& field : type.fields) {
    const std::string path = prefix.empty() ? field.name : prefix + "." + field.name;
    // A single record needs no declaration of its own, only its fields; a list needs one for its length.
    if (field.kind != FieldKind::Message || field.repeated) paths.push_back(path);
    if (field.kind == FieldKind::Message) Collect(*field.message, path, paths, depth + 1);
  }
}

}  // namespace

size_t Letters(std::string_view text) {
  size_t letters = 0;
  // Skips UTF-8 continuation bytes, which have the form 10xxxxxx: "é" is the bytes C3 A9, and only
  // C3 counts.
  for (const char byte : text) letters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
  return letters;
}

// True if any step repeats, not just the last: "ArmyConf.HeroId" is a list when ArmyConf is one,
// though each entry has a single HeroId.
bool FieldRule::IsList() const {
  return std::ranges::any_of(steps, [](const FieldCodec* step) { return step->repeated; });
}

// Throws KeyError for a path declared twice or one that the type does not have, so a wrong
// declaration shows when the gate is made and not at a request.
Gate::Gate(const MessageType& type, std::vector<FieldRule> rules) : type_(&type), rules_(std::move(rules)) {
  std::set<std::string, std::less<>> seen;
  for (FieldRule& rule : rules_) {
    if (!seen.insert(rule.path).second)
      throw KeyError(fmt::format("{} declares its field {} twice", type.name, rule.path));
    const MessageType* at = &type;
    for (const auto part : std::views::split(std::string_view(rule.path), '.')) {
      const std::string_view name(part.begin(), part.end());
      // The path "" has no names and leaves `steps` empty, which ForEachAt and Leaf rely on.
      if (name.empty()) continue;
      const FieldCodec* field = at ? FieldNamed(*at, name) : nullptr;
      if (!field) throw KeyError(fmt::format("{} has no field {} to declare", type.name, rule.path));
      rule.steps.push_back(field);
      // Only a record can be gone into; after any other field a further name finds nothing and
      // throws.
      at = field->kind == FieldKind::Message ? field->message : nullptr;
    }
  }
}

const FieldRule* Gate::RuleOf(std::string_view path) const {
  const auto found = std::ranges::find(rules_, path, &FieldRule::path);
  return found == rules_.end() ? nullptr : &*found;
}

std::vector<std::string> Gate::Undeclared() const {
  std::vector<std::string> paths, undeclared;
  Collect(*type_, "", paths, 0);
  for (const std::string& path : paths) {
    bool covered = RuleOf(path) != nullptr;
    // A record kind covers what lies under it; the request's own "" covers nothing but itself.
    for (size_t dot = path.find('.'); !covered && dot != std::string::npos; dot = path.find('.', dot + 1)) {
      // Tries each shorter path in turn: for "A.B.C" first "A", then "A.B".
      const FieldRule* above = RuleOf(std::string_view(path).substr(0, dot));
      covered = above && above->coversRecord;
    }
    if (!covered) undeclared.push_back(path);
  }
  return undeclared;
}

Verdict Gate::CheckBounds(const void* request) const {
  for (const FieldRule& rule : rules_) {
    const FieldCodec* leaf = rule.Leaf();
    // A rule on "" has no field to bound; only its own check applies, in Check.
    if (!leaf) continue;
    size_t count = 0;
    // Gathered over the whole walk, so `once` also refuses a value repeated across different
    // entries of an outer list.
    std::set<int64_t> numbers;
    std::set<std::string_view> texts;
    Verdict verdict;
    ForEachAt(rule.steps, request, *type_, [&](const FieldValue& value) {
      ++count;
      // The walk cannot be cut short, so the values after a refusal are passed over and the first
      // reason stands.
      if (!verdict) return;
      if (IsNumber(leaf->kind)) {
        if (value.number < rule.lowest || value.number > rule.highest) {
          verdict =
              Refuse(fmt::format("{} {} is outside {} to {}", rule.path, value.number, rule.lowest, rule.highest));
        } else if (leaf->kind == FieldKind::Enum && leaf->enumeration &&
                   std::ranges::none_of(leaf->enumeration->values,
                                        [&](const EnumType::Value& named) { return named.number == value.number; })) {
          verdict = Refuse(fmt::format("{} {} names no value of its enum", rule.path, value.number));
        } else if (rule.once && !numbers.insert(value.number).second) {
          verdict = Refuse(fmt::format("{} names {} twice", rule.path, value.number));
        }
      } else if (leaf->kind == FieldKind::String || leaf->kind == FieldKind::Bytes) {
        // Other kinds leave `letters` at 0, which would refuse any text but an empty one, so only
        // the kind "text" is held to it.
        if (Letters(value.text) > rule.letters && rule.kind == "text") {
          verdict = Refuse(fmt::format("{} has more than {} letters", rule.path, rule.letters));
        } else if (rule.once && !texts.insert(value.text).second) {
          verdict = Refuse(fmt::format("{} names one text twice", rule.path));
        }
      }
    });
    if (!verdict) return verdict;
    // Only for a path that ends on the list itself; the fields of its entries leave the length to
    // the list's own rule. With `longest` 3, three entries pass and a fourth is refused.
    if (leaf->repeated && count > rule.longest)
      return Refuse(fmt::format("{} has {} entries, more than {}", rule.path, count, rule.longest));
    // Comes after the walk because an empty list visits nothing, and so could not be refused
    // inside it.
    if (rule.IsList() && count == 0 && !rule.mayBeEmpty) return Refuse(fmt::format("{} is empty", rule.path));
  }
  return Pass();
}

Verdict Gate::Check(Player& player, const void* request) const {
  if (Verdict bounds = CheckBounds(request); !bounds) return bounds;
  for (const FieldRule& rule : rules_) {
    Verdict verdict;
    ForEachAt(rule.steps, request, *type_, [&](const FieldValue& value) {
      // Runs once for each value, so a list without entries passes without its check being called.
      if (verdict) verdict = rule.check(player, request, value);
    });
    if (!verdict) {
      // Puts the path before the reason for the log, unless the reason already starts with it. The
      // path "" adds nothing.
      if (!verdict.why.starts_with(rule.path)) verdict.why = (rule.path.empty() ? "" : rule.path + ": ") + verdict.why;
      return verdict;
    }
  }
  return Pass();
}

// The pointer leads into the rule book's own map, so it is good only while that entry stays.
const Gate* GateOf(int16_t requestId) {
  const auto& gates = RuleBook::Instance().gates;
  const auto found = gates.find(requestId);
  return found == gates.end() ? nullptr : &found->second;
}

}  // namespace sandbox
