#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/wire/MessageType.h"

// The one gate that every request passes before its rule runs. Beside its rule, each request declares what each of its
// fields names and what the window lets a player choose there (docs/sandbox.md, "The gate"):
//
//   rules.On(Train, Fields<CS_Training>{
//                       {"Position", kind::Choice(IsCamp).Named("building")},
//                       {"Produce", kind::Count(0, kMostInABatch, BatchTop)},
//                       {"Id", kind::Choice(TrainedByTheCamp).Named("soldiers")},
//                       {"TrainMode", kind::OneOf({0, 1})},
//                   });
//
// A path names a field of the request, "ArmyConf.HeroId" a field of each entry of a list, and "" the request as a
// whole (a guild right, a feature still locked). The gate first holds every number to its kind's bounds, every enum to
// its named values, every list to its length and every text to its letters, and only then runs the kinds' checks, in
// the order declared; so a check may multiply and index with what its bounds allow. What fails is refused before
// anything is taken, with the tip that the window would have shown.
namespace sandbox {

class Player;

struct Verdict {
  bool passes = true;
  int tip = 0;      // the text that the window would have shown, 0 for none
  std::string why;  // what was wrong, for the log and the tests
  explicit operator bool() const { return passes; }
};
inline Verdict Pass() { return {}; }
inline Verdict Refuse(std::string why, int tip = 0) { return {false, tip, std::move(why)}; }
// Passes when `holds`, else refuses with that reason and tip.
inline Verdict Unless(bool holds, std::string why, int tip = 0) { return holds ? Pass() : Refuse(std::move(why), tip); }

// One value of a field: a number (an int, an enum, a bool; a float rounded down), a text, or a record with its type.
struct FieldValue {
  int64_t number = 0;
  std::string_view text;
  const void* record = nullptr;
  const proto::MessageType* type = nullptr;
};

inline constexpr int64_t kInt32Top = std::numeric_limits<int32_t>::max();

// What a field that names one of the lord's armies or heroes (or a piece that a hero wears) does with it, as the ledger
// of jobs sees it (sandbox/rules/Ledger.h): a start claims it for a job, an edit changes it or what it carries and asks
// the ledger first, and a look, a job's own request or another lord's army only reads it. Every such field says which.
enum class LedgerUse : uint8_t { Unsaid, Claims, Edits, Reads };

// What a kind declares of its field, and its check of each value once the request's values are all within bounds.
template <class Check>
struct Kind {
  std::string_view name;
  // The widest range that a window offers for a number (for a count, its slider's top at its greatest; for an id,
  // the ids that exist): what lies outside is refused without a look at the player.
  int64_t lowest = 0;
  int64_t highest = 0;
  // A list's most entries, and whether it names each value once; whether it may be empty. A text's most letters.
  size_t longest = 1;
  size_t letters = 0;
  bool once = false;
  bool mayBeEmpty = true;
  // For a record kind: it checks the whole record, so its fields need no declarations of their own.
  bool coversRecord = false;
  // A number that the player types into an input that sends whatever it parses: every value within the bounds is one
  // that a tap can send, the largest of its width among them.
  bool typed = false;
  LedgerUse ledger = LedgerUse::Unsaid;
  Check check;

  Kind AtMostEntries(size_t entries) const {
    return With([&](Kind& kind) { kind.longest = entries; });
  }
  Kind Once() const {
    return With([](Kind& kind) { kind.once = true; });
  }
  Kind NotEmpty() const {
    return With([](Kind& kind) { kind.mayBeEmpty = false; });
  }
  Kind Named(std::string_view what) const {
    return With([&](Kind& kind) { kind.name = what; });
  }
  Kind Typed() const {
    return With([](Kind& kind) { kind.typed = true; });
  }
  Kind Within(int64_t low, int64_t high) const {
    return With([&](Kind& kind) { kind.lowest = low, kind.highest = high; });
  }
  // An army or hero that the request claims for a job it starts, having asked the ledger that none holds it.
  Kind Claims() const {
    return With([](Kind& kind) { kind.ledger = LedgerUse::Claims; });
  }
  // An army or hero that the request only reads: a look, a job's own recall or end, another lord's.
  Kind Reads() const {
    return With([](Kind& kind) { kind.ledger = LedgerUse::Reads; });
  }

 private:
  Kind With(auto change) const {
    Kind copy = *this;
    change(copy);
    return copy;
  }
};

// A kind's check bound to its request's type.
using ValueCheck = std::function<Verdict(Player&, const void* request, const FieldValue&)>;

struct FieldRule {
  std::string path;
  std::string_view kind;
  int64_t lowest = 0, highest = 0;
  size_t longest = 1;
  size_t letters = 0;
  bool once = false, mayBeEmpty = true, coversRecord = false, typed = false;
  LedgerUse ledger = LedgerUse::Unsaid;
  ValueCheck check;
  // Filled in when the gate is made: the fields that the path runs through, from the request down.
  std::vector<const proto::FieldCodec*> steps;
  bool IsList() const;
  const proto::FieldCodec* Leaf() const { return steps.empty() ? nullptr : steps.back(); }
};

template <class Request>
struct Field {
  template <class Check>
  Field(std::string path, Kind<Check> kind)
      : rule{.path = std::move(path),
             .kind = kind.name,
             .lowest = kind.lowest,
             .highest = kind.highest,
             .longest = kind.longest,
             .letters = kind.letters,
             .once = kind.once,
             .mayBeEmpty = kind.mayBeEmpty,
             .coversRecord = kind.coversRecord,
             .typed = kind.typed,
             .ledger = kind.ledger,
             .check = [check = std::move(kind.check)](Player& player, const void* request, const FieldValue& value) {
               return check(player, *static_cast<const Request*>(request), value);
             }} {}
  FieldRule rule;
};

// A request's declarations, checked against its type when the rules are gathered.
class Gate {
 public:
  Gate() = default;
  Gate(const proto::MessageType& type, std::vector<FieldRule> rules);

  // Bounds first, then the kinds' checks; the first that fails refuses.
  Verdict Check(Player& player, const void* request) const;
  // Only what needs no player: the bounds, the enums, the lists' lengths and repeats, the texts' letters.
  Verdict CheckBounds(const void* request) const;
  template <class Request>
    requires(!std::is_pointer_v<Request>)
  Verdict Check(Player& player, const Request& request) const {
    return Check(player, static_cast<const void*>(&request));
  }
  template <class Request>
    requires(!std::is_pointer_v<Request>)
  Verdict CheckBounds(const Request& request) const {
    return CheckBounds(static_cast<const void*>(&request));
  }

  const proto::MessageType& Type() const { return *type_; }
  const std::vector<FieldRule>& Rules() const { return rules_; }
  // The declared rule for a field's path, or none.
  const FieldRule* RuleOf(std::string_view path) const;
  // The fields of the request (down into its records) that no declaration covers, by path.
  std::vector<std::string> Undeclared() const;

  // The feature whose rules declared it.
  std::string feature;

 private:
  const proto::MessageType* type_ = nullptr;
  std::vector<FieldRule> rules_;
};

template <class Request>
struct Fields {
  Fields(std::initializer_list<Field<Request>> fields) {
    for (const Field<Request>& field : fields) rules.push_back(field.rule);
  }
  std::vector<FieldRule> rules;
};

// The gate of a request, by its message id; none for a request without a rule.
const Gate* GateOf(int16_t requestId);

// A text's letters, as a text field counts them: each character once, however many bytes it takes.
size_t Letters(std::string_view text);

// ---- Kinds that need no game state. Those that know the lord's goods, heroes and armies are in
// sandbox/rules/Fields.h.
namespace kind {

// Names nothing that the gate can check; the reason says why and who checks it (the rule, against the name in use).
inline auto Unchecked(std::string_view why, int64_t lowest = std::numeric_limits<int64_t>::min(),
                      int64_t highest = std::numeric_limits<int64_t>::max()) {
  auto check = [](Player&, const auto&, const FieldValue&) { return Pass(); };
  return Kind<decltype(check)>{.name = why, .lowest = lowest, .highest = highest, .coversRecord = true, .check = check};
}

// A number from `lowest` to `highest` that the window offers (a slider, a stepper, a table's count).
inline auto Count(int64_t lowest, int64_t highest) {
  auto check = [](Player&, const auto&, const FieldValue&) { return Pass(); };
  return Kind<decltype(check)>{.name = "count", .lowest = lowest, .highest = highest, .check = check};
}
// As Count, with the top that the window reckons for this lord and request (at most `highest`).
inline auto Count(int64_t lowest, int64_t highest, auto topFor) {
  auto check = [topFor](Player& player, const auto& request, const FieldValue& value) {
    const int64_t top = topFor(player, request);
    return Unless(value.number <= top, "more than the window offers: " + std::to_string(top));
  };
  return Kind<decltype(check)>{.name = "count", .lowest = lowest, .highest = highest, .check = check};
}

// A page or an index into what the window lists, from 0 (or `lowest`) to `highest`.
inline auto Index(int64_t lowest, int64_t highest) {
  auto check = [](Player&, const auto&, const FieldValue&) { return Pass(); };
  return Kind<decltype(check)>{.name = "index", .lowest = lowest, .highest = highest, .check = check};
}

// One of the values that the window's buttons send (a mode, a tab, a type).
inline auto OneOf(std::initializer_list<int64_t> values) {
  std::vector<int64_t> offered(values);
  auto check = [offered](Player&, const auto&, const FieldValue& value) {
    return Unless(std::ranges::find(offered, value.number) != offered.end(), "a value that no button sends");
  };
  int64_t low = std::numeric_limits<int64_t>::max(), high = std::numeric_limits<int64_t>::min();
  for (const int64_t value : offered) low = std::min(low, value), high = std::max(high, value);
  return Kind<decltype(check)>{.name = "choice", .lowest = low, .highest = high, .check = check};
}

// Calls a predicate of a choice with what it takes: `(player, request, value)` or `(player, value)`, which may be
// plain functions.
template <class Predicate, class Request>
auto Ask(const Predicate& offered, Player& player, const Request& request, int64_t value) {
  if constexpr (std::is_invocable_v<const Predicate&, Player&, const Request&, int64_t>) {
    return offered(player, request, value);
  } else {
    return offered(player, value);
  }
}

// A choice the window lists: `offered` says whether it lists that value for this lord (a table's row, not locked for
// his rank, office, level, hall or VIP), as a bool or a Verdict. Bounds as for ids.
inline auto Choice(auto offered, int64_t lowest = 0, int64_t highest = kInt32Top, int tip = 0) {
  auto check = [offered, tip](Player& player, const auto& request, const FieldValue& value) -> Verdict {
    const auto answer = Ask(offered, player, request, value.number);
    if constexpr (std::is_same_v<std::decay_t<decltype(answer)>, Verdict>) {
      return answer;
    } else {
      return Unless(answer, "a choice that the window does not offer", tip);
    }
  };
  return Kind<decltype(check)>{.name = "choice", .lowest = lowest, .highest = highest, .check = check};
}

// A text that the player types, of at most that many letters.
inline auto Text(size_t letters) {
  auto check = [](Player&, const auto&, const FieldValue&) { return Pass(); };
  return Kind<decltype(check)>{.name = "text", .letters = letters, .check = check};
}

// What the request as a whole needs (a guild right, a feature unlocked): declared on the path "".
inline auto Needs(std::string_view what, auto holds, int tip = 0) {
  auto check = [holds, tip, what](Player& player, const auto& request, const FieldValue&) -> Verdict {
    if constexpr (std::is_same_v<decltype(holds(player, request)), Verdict>) {
      return holds(player, request);
    } else {
      return Unless(holds(player, request), std::string(what), tip);
    }
  };
  return Kind<decltype(check)>{.name = "needs", .check = check};
}

// A record's fields: each entry checked by `holds(player, request, record)`, which sees it whole. The record's own
// fields still need declarations of their own unless `coversRecord`.
template <class Record>
auto Entry(auto holds, size_t entries = 1) {
  auto check = [holds](Player& player, const auto& request, const FieldValue& value) -> Verdict {
    if (!value.record) return Pass();
    return holds(player, request, *static_cast<const Record*>(value.record));
  };
  return Kind<decltype(check)>{.name = "record", .longest = entries, .check = check};
}

// A list's entries, each checked by its fields' own declarations.
inline auto Entries(size_t entries) {
  auto check = [](Player&, const auto&, const FieldValue&) { return Pass(); };
  return Kind<decltype(check)>{.name = "list", .longest = entries, .check = check};
}

}  // namespace kind

}  // namespace sandbox
