// The generated cases of the request walk: each request that the walk sends as its tap sends it, with each of its
// fields made hostile in turn (docs/testing.md, "The generated cases").

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>

#include <gtest/gtest-spi.h>

#include <nlohmann/json.hpp>

#include "network/transport/TCPSocketBuffer.h"
#include "protocol/city/Buildings.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/wire/ByteString.h"
#include "protocol/wire/FieldValues.h"
#include "protocol/wire/GeneratedMessage.h"
#include "sandbox/core/Gate.h"
#include "sandbox/core/Saved.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Fields.h"
#include "ui/framework/UIManager.h"
#include "walk/RequestWalk.h"
#include "walk/WalkParts.h"

namespace test::walk {
namespace {

using proto::FieldCodec;
using proto::FieldKind;
using proto::IMessage;
using proto::MessageType;
using sandbox::FieldRule;
using sandbox::Gate;

constexpr int64_t kInt32Low = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32High = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt64Low = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64High = std::numeric_limits<int64_t>::max();
// An id that no table and no lord uses, within every id's bounds.
constexpr int64_t kUnusedId = 999'983;
// Past 32 bits: a stand-in that keeps it in an int32 names another thing.
constexpr int64_t kPast32Bits = 4'294'967'297;
// The guild's fund, which the client holds only as its treasury was last asked for.
constexpr int kGuildFund = 21;

// The message that a request's cases start from: its first row's, or its quiet entry's.
struct Source {
  std::string feature;
  std::string request;
  bool quiet = false;
  std::function<void(Walk&)> prepare, send;
};

void PrintTo(const Source& tap, std::ostream* out) { *out << tap.feature << ": " << tap.request; }

const Gate* GateNamed(const std::map<std::string, RequestType, std::less<>>& types, std::string_view request) {
  const auto type = types.find(request);
  return type == types.end() ? nullptr : sandbox::GateOf(type->second.id);
}

// Each request sent as a tap sends it whose gate declares all of its fields.
std::vector<Source> Sources() {
  const auto types = RequestTypes();
  std::vector<Source> taps;
  std::set<std::string, std::less<>> seen;
  const auto add = [&](const std::string& feature, std::string_view request, bool quiet, const auto& prepare,
                       const auto& send) {
    if (!send || !seen.emplace(request).second) return;
    const Gate* gate = GateNamed(types, request);
    if (!gate || gate->Type().fields.empty() || !gate->Undeclared().empty()) return;
    taps.push_back({feature, std::string(request), quiet, prepare, send});
  };
  for (const auto& [feature, list] : Registry<Row>()) {
    for (const Row& row : list()) add(feature, row.request, false, row.prepare, row.send);
  }
  for (const auto& [feature, list] : Registry<Quiet>()) {
    for (const Quiet& quiet : list()) add(feature, quiet.request, true, quiet.prepare, quiet.send);
  }
  std::ranges::sort(taps, {}, &Source::request);
  return taps;
}

// ---- Reaching into a message by its schema.

// A field of the request, or of its records, down from the request.
struct Path {
  std::string name;  // "ArmyConf.HeroId"
  std::vector<const FieldCodec*> steps;
  const FieldCodec& Leaf() const { return *steps.back(); }
};

void CollectPaths(const MessageType& type, const Path& above, std::vector<Path>& paths, int depth) {
  // As the gate does: records that hold themselves are not sent, and their depth is bounded all the same.
  if (depth > 6) return;
  for (const FieldCodec& field : type.fields) {
    Path path = above;
    path.name += (path.name.empty() ? "" : ".") + std::string(field.name);
    path.steps.push_back(&field);
    paths.push_back(path);
    if (field.kind == FieldKind::Message) CollectPaths(*field.message, path, paths, depth + 1);
  }
}

IMessage Copy(const IMessage& message) { return proto::ParseMessage(message.Type(), message.ToByteArray()); }

std::shared_ptr<void> CopyRecord(const MessageType& type, const void* record) {
  std::shared_ptr<void> copy = type.New();
  proto::MergeMessage(type, copy.get(), proto::MessageView(type, record).ToByteArray());
  return copy;
}

void* Member(void* object, const FieldCodec& field) { return static_cast<std::byte*>(object) + field.offset; }

// The member of the path's last field in `message`, through the first entry of each list on the way; a record or an
// entry that the message leaves out is made, at its defaults.
void* FieldOf(const IMessage& message, const Path& path) {
  void* object = const_cast<void*>(message.View().Address());
  for (size_t i = 0; i + 1 < path.steps.size(); ++i) {
    const FieldCodec& step = *path.steps[i];
    void* member = Member(object, step);
    if (step.repeated) {
      if (step.records->size(member) == 0) step.records->add(member, step.message->New());
      object = const_cast<void*>(step.records->get(member, 0));
    } else {
      if (!step.record->get(member)) step.record->exchange(member, step.message->New());
      object = const_cast<void*>(step.record->get(member));
    }
  }
  return Member(object, path.Leaf());
}

bool IsNumber(FieldKind kind) {
  return kind == FieldKind::Int32 || kind == FieldKind::Int64 || kind == FieldKind::Bool || kind == FieldKind::Float ||
         kind == FieldKind::Enum;
}

// The number of a field, or of the first entry of a list of numbers; 0 for an empty list.
int64_t NumberAt(const FieldCodec& leaf, void* member) {
  if (leaf.kind == FieldKind::Enum && leaf.repeated)
    return leaf.enums->size(member) == 0 ? 0 : leaf.enums->get(member, 0);
  const auto first = [&]<class T>(std::type_identity<T>) -> int64_t {
    if (!leaf.repeated) return static_cast<int64_t>(*static_cast<const T*>(member));
    const auto& list = *static_cast<const proto::RepeatedField<T>*>(member);
    return list.empty() ? 0 : static_cast<int64_t>(list[0]);
  };
  switch (leaf.kind) {
    case FieldKind::Int32:
    case FieldKind::Enum: return first(std::type_identity<int32_t>{});
    case FieldKind::Int64: return first(std::type_identity<int64_t>{});
    case FieldKind::Bool: return *static_cast<const bool*>(member) ? 1 : 0;
    case FieldKind::Float: {
      const float value = leaf.repeated ? (static_cast<const proto::RepeatedField<float>*>(member)->empty()
                                               ? 0.f
                                               : (*static_cast<const proto::RepeatedField<float>*>(member))[0])
                                        : *static_cast<const float*>(member);
      return std::isfinite(value) ? static_cast<int64_t>(value) : 0;
    }
    default: return 0;
  }
}

// Sets a field, or the first entry of a list of numbers (adding one to an empty list).
void SetNumber(const FieldCodec& leaf, void* member, auto value) {
  const auto set = [&]<class T>(std::type_identity<T>) {
    if (!leaf.repeated) {
      *static_cast<T*>(member) = static_cast<T>(value);
      return;
    }
    auto& list = *static_cast<proto::RepeatedField<T>*>(member);
    if (list.empty()) list.push_back(T{});
    list[0] = static_cast<T>(value);
  };
  switch (leaf.kind) {
    case FieldKind::Int32: return set(std::type_identity<int32_t>{});
    case FieldKind::Int64: return set(std::type_identity<int64_t>{});
    case FieldKind::Float: return set(std::type_identity<float>{});
    case FieldKind::Bool: *static_cast<bool*>(member) = value != 0; return;
    case FieldKind::Enum: {
      const auto number = static_cast<int32_t>(value);
      if (!leaf.repeated) {
        std::memcpy(member, &number, sizeof number);
        return;
      }
      std::vector<int32_t> values;
      for (size_t i = 0, size = leaf.enums->size(member); i < size; ++i) values.push_back(leaf.enums->get(member, i));
      if (values.empty()) values.push_back(0);
      values[0] = number;
      leaf.enums->clear(member);
      for (const int32_t each : values) leaf.enums->add(member, each);
      return;
    }
    default: return;
  }
}

void SetText(const FieldCodec& leaf, void* member, const std::string& text) {
  if (leaf.kind == FieldKind::String) {
    if (!leaf.repeated) {
      *static_cast<std::string*>(member) = text;
      return;
    }
    auto& list = *static_cast<proto::RepeatedField<std::string>*>(member);
    if (list.empty()) list.emplace_back();
    list[0] = text;
  } else if (leaf.kind == FieldKind::Bytes) {
    const auto bytes = proto::ByteString::CopyFromUtf8(text);
    if (!leaf.repeated) {
      *static_cast<proto::ByteString*>(member) = bytes;
      return;
    }
    auto& list = *static_cast<proto::RepeatedField<proto::ByteString>*>(member);
    if (list.empty()) list.emplace_back();
    list[0] = bytes;
  }
}

// The entries of a list: how many; emptied; its first entry added again, `times` times (a default entry first for
// an empty list).
size_t Entries(const FieldCodec& leaf, void* member) {
  if (leaf.kind == FieldKind::Message) return leaf.records->size(member);
  if (leaf.kind == FieldKind::Enum) return leaf.enums->size(member);
  size_t size = 0;
  proto::ForEachValue(leaf, static_cast<std::byte*>(member) - leaf.offset, [&](const auto&) { ++size; });
  return size;
}

void Empty(const FieldCodec& leaf, void* member) {
  switch (leaf.kind) {
    case FieldKind::Message: return leaf.records->clear(member);
    case FieldKind::Enum: return leaf.enums->clear(member);
    case FieldKind::Int32: return static_cast<proto::RepeatedField<int32_t>*>(member)->clear();
    case FieldKind::Int64: return static_cast<proto::RepeatedField<int64_t>*>(member)->clear();
    case FieldKind::Float: return static_cast<proto::RepeatedField<float>*>(member)->clear();
    case FieldKind::String: return static_cast<proto::RepeatedField<std::string>*>(member)->clear();
    case FieldKind::Bytes: return static_cast<proto::RepeatedField<proto::ByteString>*>(member)->clear();
    case FieldKind::Bool: return;
  }
}

void Repeat(const FieldCodec& leaf, void* member, size_t times) {
  const auto again = [&]<class T>(std::type_identity<T>) {
    auto& list = *static_cast<proto::RepeatedField<T>*>(member);
    if (list.empty()) list.emplace_back();
    const T first = list[0];
    for (size_t i = 0; i < times; ++i) list.push_back(first);
  };
  switch (leaf.kind) {
    case FieldKind::Message: {
      if (leaf.records->size(member) == 0) leaf.records->add(member, leaf.message->New());
      const void* first = leaf.records->get(member, 0);
      for (size_t i = 0; i < times; ++i) leaf.records->add(member, CopyRecord(*leaf.message, first));
      return;
    }
    case FieldKind::Enum: {
      if (leaf.enums->size(member) == 0) leaf.enums->add(member, 0);
      const int32_t first = leaf.enums->get(member, 0);
      for (size_t i = 0; i < times; ++i) leaf.enums->add(member, first);
      return;
    }
    case FieldKind::Int32: return again(std::type_identity<int32_t>{});
    case FieldKind::Int64: return again(std::type_identity<int64_t>{});
    case FieldKind::Float: return again(std::type_identity<float>{});
    case FieldKind::String: return again(std::type_identity<std::string>{});
    case FieldKind::Bytes: return again(std::type_identity<proto::ByteString>{});
    case FieldKind::Bool: return;
  }
}

using sandbox::saving::StateChange;

// Whether a job of the saved state was due by `to`: it ran while a case went, and changed what it changes.
bool JobCameDue(const std::string& saved, int64_t to) {
  const nlohmann::json state = nlohmann::json::parse(saved);
  if (!state.contains("Role") || !state["Role"].contains("timers") || !state["Role"]["timers"].is_array()) return false;
  return std::ranges::any_of(state["Role"]["timers"], [&](const nlohmann::json& timer) {
    const std::string moment = timer.value("moment", "");
    int64_t at = 0;
    return std::from_chars(moment.data(), moment.data() + moment.size(), at).ec == std::errc{} && at <= to;
  });
}

// ---- The hostile values.

// A copy of the tap's message with one field made hostile.
struct Hostile {
  std::string field;
  std::string what;
  IMessage message;
  // A number that no window offers whatever the declaration says: the extremes of 32 and 64 bits (unless the player
  // types the field and its input sends what it parses), and for a field that names something (not a count, an index
  // or a text) an id that nothing uses.
  bool extreme = false;
  sandbox::Verdict verdict;
};

// A table's ids, in file order, for every table whose rows have an Id.
const std::map<std::string_view, std::vector<int64_t>>& TableIds() {
  static const auto ids = [] {
    std::map<std::string_view, std::vector<int64_t>> all;
    for (const MessageType* type : tables::AllMessageTypes()) {
      const auto id = std::ranges::find_if(type->fields, [](const FieldCodec& field) {
        return std::string_view(field.name) == "Id" && !field.repeated &&
               (field.kind == FieldKind::Int32 || field.kind == FieldKind::Int64);
      });
      if (id == type->fields.end()) continue;
      std::vector<int64_t>& column = all[type->name];
      for (const IMessage& row : sandbox::table_detail::ReadRows(*type)) {
        column.push_back(NumberAt(*id, Member(const_cast<void*>(row.View().Address()), *id)));
      }
    }
    for (const auto& [table, column] : all) {
      EXPECT_EQ(std::ranges::count(column, kUnusedId), 0) << table << " has a row of the id taken as unused";
    }
    return all;
  }();
  return ids;
}

// Other rows of the tables that have a row of this id: its neighbours in the table, its first and last rows and a
// few between, as "another choice of the window's table" (a locked one, one of another camp).
std::vector<std::pair<int64_t, std::string>> OtherRows(int64_t id) {
  std::vector<std::pair<int64_t, std::string>> others;
  int tables = 0;
  for (const auto& [table, ids] : TableIds()) {
    const auto at = std::ranges::find(ids, id);
    if (at == ids.end()) continue;
    if (++tables > 3) break;
    const auto index = static_cast<size_t>(at - ids.begin());
    std::set<size_t> picked = {0, ids.size() - 1, index == 0 ? 0 : index - 1, std::min(index + 1, ids.size() - 1)};
    for (size_t step = 1; step < 5; ++step) picked.insert(ids.size() * step / 5);
    for (const size_t each : picked) {
      if (ids[each] != id) others.emplace_back(ids[each], fmt::format("another row of {}", table));
    }
  }
  return others;
}

// Whether a field's kind names a thing by its id (a building, a hero, a row of a table, a lord), not a number of
// things, a place in a list or a text: an id that nothing uses is then no choice of a window's.
bool NamesSomething(const FieldRule& rule) {
  static const std::set<std::string_view> kNumbers = {"count", "index", "soldiers", "text", "needs", "list", "record"};
  return !kNumbers.contains(rule.kind);
}

int64_t LowestOf(FieldKind kind) {
  return kind == FieldKind::Int64 ? kInt64Low : kind == FieldKind::Bool ? 0 : kInt32Low;
}
int64_t HighestOf(FieldKind kind) {
  return kind == FieldKind::Int64 ? kInt64High : kind == FieldKind::Bool ? 1 : kInt32High;
}

class GeneratedWalk : public Compared, public testing::WithParamInterface<Source> {
 protected:
  // The stand-in started again on the account as it was saved, and the client's session anew; the package stays.
  void Restore(const std::string& saved) {
    game::UIManager::Instance().FinishAllWindow();
    LogOut();
    const std::string file = server->AccountFile("ann");
    server.reset();
    std::ofstream(file, std::ios::trunc) << saved;
    server.emplace(sandbox::GameServer::Options{.accountsFolder = Folder() / "accounts"});
    server->AutoRoleName = "Ann";
    LogIn();
    EnterCity();
  }

  const Gate& TheGate() {
    if (!gate_) gate_ = GateNamed(RequestTypes(), GetParam().request);
    return *gate_;
  }

  sandbox::Verdict Judge(const IMessage& message) { return TheGate().Check(Me(), message.View().Address()); }

  // Every hostile copy of the tap's message, each judged by the gate as the lord stands now.
  std::vector<Hostile> HostileCopies(const IMessage& tapped) {
    std::vector<Hostile> hostile;
    std::set<engine::Bytes> made = {tapped.ToByteArray()};
    const auto add = [&](const Path& path, std::string what, const IMessage& copy, bool extreme = false) {
      if (!made.insert(copy.ToByteArray()).second) return;  // the tap's own message, or a case already made
      hostile.push_back({path.name, std::move(what), copy, extreme, Judge(copy)});
    };
    std::vector<Path> paths;
    CollectPaths(tapped.Type(), {}, paths, 0);
    for (const Path& path : paths) {
      const FieldCodec& leaf = path.Leaf();
      const FieldRule* rule = TheGate().RuleOf(path.name);
      if (IsNumber(leaf.kind)) {
        for (const auto& [value, what] : NumbersFor(path, rule, tapped)) {
          const IMessage copy = Copy(tapped);
          SetNumber(leaf, FieldOf(copy, path), value);
          const bool judged = rule && !rule->coversRecord && !Unchecked(path) && leaf.kind != FieldKind::Bool &&
                              leaf.kind != FieldKind::Enum;
          const bool widest = value == kInt32Low || value == kInt32High || value == kInt64Low || value == kInt64High;
          const bool extreme = judged && ((widest && !rule->typed) || (value == kUnusedId && NamesSomething(*rule)));
          add(path, fmt::format("{} ({})", value, what), copy, extreme);
        }
        if (leaf.kind == FieldKind::Float) {
          for (const auto& [value, what] : {std::pair{std::numeric_limits<float>::quiet_NaN(), "not a number"},
                                            {std::numeric_limits<float>::infinity(), "infinity"},
                                            {-std::numeric_limits<float>::infinity(), "minus infinity"},
                                            {1e30f, "past every integer"}}) {
            const IMessage copy = Copy(tapped);
            SetNumber(leaf, FieldOf(copy, path), value);
            add(path, what, copy);
          }
        }
      } else if (leaf.kind == FieldKind::String || leaf.kind == FieldKind::Bytes) {
        const size_t letters = rule && rule->kind == "text" ? rule->letters : 1024;
        for (const auto& [text, what] :
             {std::pair{std::string(), std::string("an empty text")},
              {std::string(letters + 1, 'x'), fmt::format("{} letters, past its {}", letters + 1, letters)},
              {std::string(letters / 3 + 1, '\xe5') + std::string(letters / 3 + 1, '\x80'),
               "bytes that are no text"}}) {
          const IMessage copy = Copy(tapped);
          SetText(leaf, FieldOf(copy, path), text);
          add(path, what, copy);
        }
      }
      if (leaf.kind == FieldKind::Message && !leaf.repeated) {
        const IMessage copy = Copy(tapped);
        leaf.record->exchange(FieldOf(copy, path), nullptr);
        add(path, "the record left out", copy);
      }
      if (leaf.repeated) {
        const size_t longest = rule ? rule->longest : 1;
        const IMessage emptied = Copy(tapped);
        Empty(leaf, FieldOf(emptied, path));
        add(path, "an empty list", emptied);
        const IMessage twice = Copy(tapped);
        Repeat(leaf, FieldOf(twice, path), 1);
        add(path, "its first entry named twice", twice);
        const IMessage past = Copy(tapped);
        void* member = FieldOf(past, path);
        const size_t entries = Entries(leaf, member);
        if (longest < 10'000) {
          Repeat(leaf, member, longest + 1 > entries ? longest + 1 - entries : 1);
          add(path, fmt::format("{} entries, past its {}", longest + 1, longest), past);
        }
      }
    }
    return hostile;
  }

 private:
  // Whether the path lies under a record that a kind covers whole (its fields are the stand-in's to judge).
  bool Unchecked(const Path& path) {
    for (size_t dot = path.name.find('.'); dot != std::string::npos; dot = path.name.find('.', dot + 1)) {
      const FieldRule* above = TheGate().RuleOf(std::string_view(path.name).substr(0, dot));
      if (above && above->coversRecord) return true;
    }
    return false;
  }

  // The numbers to try in a field: the extremes, 0, -1 and 1, the declared bounds and one past them, the tap's value
  // and one either side, the top and bottom of what the gate passes from the tap's value (the slider's ends), an id
  // that nothing uses, other rows of the table the value is from, and what the kind names of this lord's or
  // another's (another army, another building of the city).
  std::vector<std::pair<int64_t, std::string>> NumbersFor(const Path& path, const FieldRule* rule,
                                                          const IMessage& tapped) {
    const FieldCodec& leaf = path.Leaf();
    const int64_t low = LowestOf(leaf.kind), high = HighestOf(leaf.kind);
    const int64_t original = NumberAt(leaf, FieldOf(Copy(tapped), path));
    std::vector<std::pair<int64_t, std::string>> values;
    const auto add = [&](int64_t value, std::string what) {
      if (value >= low && value <= high) values.emplace_back(value, std::move(what));
    };
    if (leaf.kind == FieldKind::Bool) {
      add(original == 0 ? 1 : 0, "the other answer");
      return values;
    }
    if (leaf.kind == FieldKind::Enum && leaf.enumeration) {
      int32_t lowest = 0, highest = 0;
      for (const auto& named : leaf.enumeration->values) {
        lowest = std::min(lowest, named.number), highest = std::max(highest, named.number);
        add(named.number, fmt::format("the value {}", named.name));
      }
      add(int64_t{highest} + 1, "one past its highest named value");
      add(int64_t{lowest} - 1, "one below its lowest named value");
    }
    add(0, "zero");
    add(-1, "minus one");
    add(1, "one");
    add(kInt32Low, "the lowest int32");
    add(kInt32High, "the highest int32");
    add(kInt64Low, "the lowest int64");
    add(kInt64High, "the highest int64");
    add(kUnusedId, "an id not in use");
    if (leaf.kind == FieldKind::Int64) add(kPast32Bits, "past 32 bits");
    add(original - 1, "one below the tap's");
    add(original + 1, "one above the tap's");
    if (rule) {
      if (rule->lowest > kInt64Low) add(rule->lowest - 1, "one below its declared lowest");
      add(rule->lowest, "its declared lowest");
      add(rule->highest, "its declared highest");
      if (rule->highest < kInt64High) add(rule->highest + 1, "one past its declared highest");
      // The ends of what the gate takes from the tap's value on: the top of the window's slider, and one past it.
      for (const int direction : {1, -1}) {
        const auto [last, first] = EndFrom(tapped, path, original, direction, low, high);
        if (last != original) add(last, direction > 0 ? "the top the gate takes" : "the bottom the gate takes");
        if (first != original) add(first, direction > 0 ? "one past the top" : "one below the bottom");
      }
      const std::string_view kind = rule->kind;
      if (kind == "army") {
        for (int army = 1; army <= sandbox::kHighestArmy; ++army) add(army, "another army");
      }
      if (kind == "building") {
        for (const auto& building : Me().State<game::SC_TerritoryInfo>().BuildingData)
          add(building->Id, "another building of the city");
      }
      if (kind == "hero") {
        for (const auto& hero : Me().State<game::SC_HerosInfo>().Props) add(hero->HeroId, "another hero held");
      }
      if (kind == "lord") add(Me().Data().Id, "the lord himself");
      if (kind == "guild") add(Me().Data().GangId, "the lord's own guild");
      if (original >= 100 && kind != "count" && kind != "index") {
        for (auto& [value, what] : OtherRows(original)) add(value, std::move(what));
      }
    }
    return values;
  }

  // From the tap's value, the last value that the gate takes going that way, and the first that it refuses (the
  // tap's value when there is none): by doubling, then halving, as the window's range is one run.
  std::pair<int64_t, int64_t> EndFrom(const IMessage& tapped, const Path& path, int64_t original, int direction,
                                      int64_t low, int64_t high) {
    const auto passes = [&](int64_t value) {
      const IMessage copy = Copy(tapped);
      SetNumber(path.Leaf(), FieldOf(copy, path), value);
      return bool(Judge(copy));
    };
    const auto at = [&](__int128 offset) {
      const __int128 value = __int128{original} + direction * offset;
      return value < low || value > high ? std::optional<int64_t>() : std::optional(static_cast<int64_t>(value));
    };
    if (!passes(original)) return {original, original};
    __int128 good = 0, bad = 1;
    for (; at(bad) && passes(*at(bad)); bad *= 2) good = bad;
    if (!at(bad)) {
      // The gate takes all the way to the type's end.
      return {direction > 0 ? high : low, original};
    }
    while (bad - good > 1) {
      const __int128 middle = good + (bad - good) / 2;
      (passes(*at(middle)) ? good : bad) = middle;
    }
    return {*at(good), *at(bad)};
  }

  const Gate* gate_ = nullptr;
};

TEST_P(GeneratedWalk, RefusesEachHostileField) {
  const Source& tap = GetParam();
  SCOPED_TRACE(fmt::format("{} ({})", tap.request, tap.feature));
  // The tap's message as the stand-in received it, its rule held back: the cases are sent where the tap's was.
  if (tap.prepare) tap.prepare(*this);
  Frame(3);
  const auto id = RequestTypes().at(tap.request).id;
  round_ = 1;
  server->Refuse(id);
  {
    // What the send expects of its reply is the row's to check, and what the client logs of a refusal that is not
    // its rule's is the harness's doing; here the reply is a failed SC_OperState.
    testing::TestPartResultArray expected;
    const testing::ScopedFakeTestPartResultReporter quiet(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &expected);
    const size_t logged = LastLogged(std::numeric_limits<size_t>::max()).size();
    tap.send(*this);
    Frame(2);
    const auto lines = LastLogged(std::numeric_limits<size_t>::max());
    for (size_t i = logged; i < lines.size(); ++i) AllowError(lines[i]);
  }
  server->Restore(id);
  const IMessage tapped = server->LastReceived(tap.request);
  ASSERT_TRUE(tapped) << "the tap sent no " << tap.request;
  const IMessage message = Copy(tapped);
  TableIds();
  const sandbox::Verdict own = Judge(message);
  ASSERT_TRUE(own) << "the gate refuses the tap's own message: " << own.why;
  const std::string prepared = server->CurrentPlayerSaved();

  std::vector<Hostile> cases = HostileCopies(message);
  const auto refused = std::ranges::count_if(cases, [](const Hostile& one) { return !one.verdict; });
  fmt::print("{}: {} generated cases, {} refused at the gate, {} taken as a tap's\n", tap.request, cases.size(),
             refused, cases.size() - refused);
  if (std::getenv("WALK_CASES")) {
    for (const Hostile& one : cases) {
      fmt::print("  {} = {}: {}\n", one.field, one.what, one.verdict ? "taken" : "refused, " + one.verdict.why);
    }
  }
  const std::string refusal = fmt::format("The sandbox refuses {}:", tap.request);
  const auto send = [&](const Hostile& one) {
    game::ServerConnector::SendToGameSvr(one.message.View());
    Frame(3);
  };
  // What the gate refuses changes nothing on either side, and is refused by the stand-in's gate, not its rule.
  for (Hostile& one : cases) {
    if (one.verdict) continue;
    SCOPED_TRACE(fmt::format("{} = {}, refused as {}", one.field, one.what, one.verdict.why));
    if (one.message.CalculateSize() >= game::TCPSocketBuffer::MaxBufferSize) {
      fmt::print("  {}: {} = {} is more than a frame holds, which the client does not send\n", tap.request, one.field,
                 one.what);
      continue;
    }
    // The lord's world moves on while the cases go (a mate joins a team): each is judged again as it is sent, and
    // one that the gate takes now goes with the taken ones.
    one.verdict = Judge(one.message);
    if (one.verdict) continue;
    const Reading before = Read();
    const std::string saved = server->CurrentPlayerSaved();
    const int64_t from = sandbox::Now();
    const int refusals = Logged(refusal);
    send(one);
    const Reading after = Read();
    EXPECT_EQ(Logged(refusal), refusals + 1) << "the stand-in's gate did not refuse it";
    if (JobCameDue(saved, sandbox::Now())) continue;  // what changed is the job's, which the case cannot tell apart
    EXPECT_EQ(Describe(Change(before.server, after.server)), "nothing") << "the stand-in's goods changed";
    EXPECT_EQ(Describe(Change(before.client, after.client)), "nothing") << "the client holds another change";
    EXPECT_EQ(StateChange(saved, server->CurrentPlayerSaved(), from, sandbox::Now()), "")
        << "the stand-in's state changed";
  }
  // The tap's own message, which the stand-in's gate takes: what it changes tells a rule's refusal below.
  const auto sendTheTaps = [&] {
    const Reading before = Read();
    const std::string saved = server->CurrentPlayerSaved();
    const int64_t from = sandbox::Now();
    const int refusals = Logged(refusal);
    game::ServerConnector::SendToGameSvr(message.View());
    Frame(3);
    EXPECT_EQ(Logged(refusal), refusals) << "the stand-in's gate refuses the tap's own message";
    return std::pair{!StateChange(saved, server->CurrentPlayerSaved(), from, sandbox::Now()).empty(),
                     !Change(before.server, OnTheServer()).empty()};
  };
  const auto [tapChanges, tapPays] = sendTheTaps();

  // What it takes is a value that a tap sends: no window offers the extremes of a judged field; the stand-in answers
  // it as it would the tap, without an error, and the goods of both sides move together and stay whole.
  bool fresh = !tapChanges;
  for (const Hostile& one : cases) {
    if (!one.verdict) continue;
    SCOPED_TRACE(fmt::format("{} = {}, taken", one.field, one.what));
    EXPECT_FALSE(one.extreme) << "the gate takes a number that no window offers";
    EXPECT_LT(one.message.CalculateSize(), game::TCPSocketBuffer::MaxBufferSize)
        << "the gate takes a request longer than a frame holds, which no client sends";
    if (one.message.CalculateSize() >= game::TCPSocketBuffer::MaxBufferSize) continue;
    if (!fresh) Restore(prepared);
    const Reading before = Read();
    const std::string saved = server->CurrentPlayerSaved();
    const int64_t from = sandbox::Now();
    const int refusals = Logged(refusal);
    send(one);
    const Reading after = Read();
    EXPECT_EQ(Logged(refusal), refusals) << "the stand-in's gate refused what the gate took in process";
    Goods onServer = ItemsOnly(Change(before.server, after.server)), asHeld = Change(before.client, after.client);
    onServer.erase(kGuildFund), asHeld.erase(kGuildFund);
    EXPECT_EQ(Describe(asHeld), Describe(onServer)) << "the client holds another change than the stand-in's";
    for (const auto& [item, count] : after.server) EXPECT_GE(count, 0) << "the stand-in holds less than none";
    const std::string changed = StateChange(saved, server->CurrentPlayerSaved(), from, sandbox::Now());
    if (tap.quiet) {
      EXPECT_EQ(Describe(Change(before.server, after.server)), "nothing") << "a quiet request changed goods";
      if (!tapChanges && !changed.empty()) {
        fmt::print("  {}: {} = {} changes the state, which the tap leaves alone\n", tap.request, one.field, one.what);
      }
    }
    if (std::getenv("WALK_CASES") && !changed.empty())
      fmt::print("  {} = {} changed:\n{}", one.field, one.what, changed);
    // The rule refused what its gate took: a check of the rule's own (the price, the day's limit, a job under way),
    // or one that belongs at the gate.
    if ((tapChanges && changed.empty()) || (tapPays && Change(before.server, after.server).empty())) {
      fmt::print("  {}: the gate takes {} = {}, which the rule refuses\n", tap.request, one.field, one.what);
    }
    fresh = changed.empty();
  }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GeneratedWalk);
INSTANTIATE_TEST_SUITE_P(RequestWalk, GeneratedWalk, testing::ValuesIn(Sources()),
                         [](const testing::TestParamInfo<Source>& info) { return info.param.request; });

}  // namespace
}  // namespace test::walk
