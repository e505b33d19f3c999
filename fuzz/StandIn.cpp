// The stand-in game server against hostile requests. One server runs in this process with one lord; each input is one
// request of a kind that a rule takes, its fields filled from the input through the message's field tables, leaning on
// the values that break arithmetic and look-ups: 0, -1, the limits, small ids, the tables' and the lord's own ids,
// lists with the same entry again. A sanitizer's report, a crash or an exception that escapes the server is a finding.
// A rule that throws is the server's guard at work: those are counted by request and error, and the most frequent
// printed. Every few thousand inputs the server stops and starts again, every other time with a new lord, so that his
// state stays small, and in between with the account as it saved it. The accounts are kept in a folder of their own
// under $TMPDIR (or /tmp), which goes with the process however it ends.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "protocol/MessageHub.h"
#include "protocol/wire/FieldValues.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/RuleBook.h"
#include "sandbox/core/Tables.h"

namespace {

using proto::FieldCodec;
using proto::FieldKind;
using proto::MessageType;

constexpr int kInputsPerServer = 3000;
constexpr int kDeepest = 4;      // Nested records below that are left out.
constexpr size_t kLongest = 40;  // Entries of one list at most.
constexpr int kThrowsShown = 25;

constexpr int64_t kHostile[] = {0,
                                -1,
                                1,
                                2,
                                3,
                                7,
                                10,
                                99,
                                100,
                                1000,
                                9999,
                                65535,
                                65536,
                                1'000'000,
                                999'999'999,
                                std::numeric_limits<int32_t>::max(),
                                std::numeric_limits<int32_t>::max() - 1,
                                std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::min() + 1,
                                int64_t{1} << 31,
                                int64_t{1} << 32,
                                -(int64_t{1} << 31) - 1,
                                std::numeric_limits<int64_t>::max(),
                                std::numeric_limits<int64_t>::min(),
                                std::numeric_limits<int64_t>::max() / 2,
                                1'700'000'000'000,
                                -1'000'000};

const std::string kHostileTexts[] = {"",
                                     "0",
                                     "-1",
                                     "2147483647",
                                     "-2147483648",
                                     "99999999999999999999",
                                     "10:2147483647,10:2147483647",
                                     "13:-5",
                                     "1:1;2:2;",
                                     "a:b,c",
                                     "  ",
                                     "Ann",
                                     "<color=#ff0000>x</color>",
                                     "\xff\xfe\x80",
                                     "\xe4\xb8",
                                     std::string(3000, 'x'),
                                     std::string("nul\0inside", 10),
                                     "../../etc/passwd",
                                     "%s%n{0}{}"};

// The input, read from the front; zeros once it runs out.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint64_t Bits(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | Byte();
    return value;
  }
  std::string Text(size_t length) {
    std::string text;
    while (length-- > 0 && at_ < size_) text += static_cast<char>(data_[at_++]);
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

struct Tally {
  std::map<std::string, int> throws;  // request and error, digits left out
  std::string request;                // the one being served
  int64_t inputs = 0, thrown = 0, refused = 0;
};

Tally& Counts() {
  static Tally tally;
  return tally;
}

// The same error with other numbers in it is one error.
std::string Shape(std::string_view line) {
  std::string shape;
  for (const char c : line.substr(0, 160)) {
    if (c >= '0' && c <= '9') {
      if (shape.empty() || shape.back() != '#') shape += '#';
    } else {
      shape += c;
    }
  }
  return shape;
}

void PrintThrows() {
  const Tally& tally = Counts();
  std::vector<std::pair<int, std::string>> ranked;
  for (const auto& [what, count] : tally.throws) ranked.emplace_back(count, what);
  std::ranges::sort(ranked, std::greater<>());
  std::fprintf(stderr,
               "stand-in: %lld requests, %lld refused at the gate, %lld errors (thrown by their rules or logged) in "
               "%zu ways; the most frequent:\n",
               static_cast<long long>(tally.inputs), static_cast<long long>(tally.refused),
               static_cast<long long>(tally.thrown), ranked.size());
  for (size_t i = 0; i < ranked.size() && i < kThrowsShown; ++i)
    std::fprintf(stderr, "%8d  %s\n", ranked[i].first, ranked[i].second.c_str());
}

// A folder that is removed when this process ends, whichever way. A normal end runs the destructor; but libFuzzer ends
// a crash, a sanitizer's report, a time-out, too much memory and an interruption (SIGINT, SIGTERM) with _Exit, past
// every destructor. So a small process of its own waits for the end of a pipe whose other end only this process holds,
// which the kernel closes when it is gone, and then removes the folder. It ignores the signals that a terminal or a
// kill of the job sends the whole group, so that it outlives the fuzzer; only SIGKILL to both leaves the folder.
class OwnFolder {
 public:
  OwnFolder() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/fuzz-standin-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;  // then only a normal end removes it
    // Made before the fork: the child calls only what is safe after a fork in a process with threads, up to the exec.
    const char* const argv[] = {"sh", "-c", "read -r _; rm -rf -- \"$0\"", path_.c_str(), nullptr};
    watcher_ = fork();
    if (watcher_ == 0) {
      for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(number, SIG_IGN);
      // Its standard input is the pipe; it keeps no other file of this process open, its output included.
      dup2(ends[0], STDIN_FILENO);
      close_range(STDIN_FILENO + 1, ~0U, 0);
      execv("/bin/sh", const_cast<char* const*>(argv));
      _exit(127);
    }
    close(ends[0]);
    if (watcher_ < 0) {
      close(ends[1]);
      return;
    }
    pipe_ = ends[1];
  }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
  ~OwnFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    if (pipe_ >= 0) close(pipe_);
    if (watcher_ > 0) waitpid(watcher_, nullptr, 0);
  }

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  pid_t watcher_ = -1;
  int pipe_ = -1;
};

class StandIn {
 public:
  StandIn() {
    // The guard's reports are counted, not printed: a fuzzer makes millions.
    engine::Log::SetHandler([](engine::LogLevel level, std::string_view line) {
      Tally& tally = Counts();
      if (line.starts_with("The sandbox refuses ")) ++tally.refused;
      if (level < engine::LogLevel::Error) return;
      ++tally.thrown;
      ++tally.throws[tally.request + "  " + Shape(line)];
    });
    for (const auto& [id, rule] : sandbox::RuleBook::Instance().requests) {
      if (const proto::IMessage request = proto::MessageHub::CreateMessage(id)) requests_.push_back(&request.Type());
    }
    GatherTableIds();
    Boot();
  }
  ~StandIn() { server_.reset(); }

  void Serve(Input& input) {
    if (++served_ % kInputsPerServer == 0) Boot();
    const uint8_t what = input.Byte();
    // Now and then the clock moves on, so that jobs end and days turn.
    if (what == 0xff) {
      const auto seconds = static_cast<int64_t>(input.Bits(3) % (3 * 86'400));
      server_->RunCommand(fmt::format("clock {}s", seconds));
    }
    const MessageType& type = *requests_[input.Bits(2) % requests_.size()];
    const std::shared_ptr<void> object = type.New();
    Fill(type, object.get(), input, 0);
    // As it arrives: what the wire carries of it, read back.
    const proto::IMessage built(type, object);
    const proto::IMessage request = proto::ParseMessage(type, built.ToByteArray());
    Tally& tally = Counts();
    tally.request = std::string(type.name);
    ++tally.inputs;
    server_->Receive(request);
    server_->Pump();
    if (tally.inputs % 200'000 == 0) PrintThrows();
  }

 private:
  // Every other time the lord starts anew; in between, the server stops and starts again with his account as it
  // saved it, which must load.
  void Boot() {
    Counts().request = "(the server starting)";
    server_.reset();
    const bool fresh = boots_++ % 2 == 0;
    std::error_code ignored;
    if (fresh) std::filesystem::remove_all(folder_.Path() + "/accounts", ignored);
    server_.emplace(sandbox::GameServer::Options{
        .accountsFolder = folder_.Path() + "/accounts", .recordRequests = false, .checkReads = false});
    server_->AutoRoleName = "Ann";
    sandbox::Player& lord = server_->SignInAway("fuzz");
    // Enough to pay for most things, so that rules go past their prices.
    if (fresh) {
      for (const char* line : {"grant 10:1000000,11:1000000,12:1000000,13:1000000,14:1000000,15:1000000,16:1000000",
                               "addsold 1000", "buildlv 0 10"}) {
        server_->RunCommand(line);
      }
    }
    ids_ = tableIds_;
    for (const auto& stack : lord.Stacks()) ids_.push_back(stack->Id);
    ids_.push_back(lord.Data().Id);
    ids_.push_back(lord.Data().X);
    ids_.push_back(lord.Data().Y);
  }

  // Every row's id of every table, and the ids that rows name.
  void GatherTableIds() {
    std::set<int64_t> ids;
    for (const MessageType* table : tables::AllMessageTypes()) {
      std::vector<proto::IMessage> rows;
      try {
        rows = sandbox::table_detail::ReadRows(*table);
      } catch (const std::exception&) {
        continue;
      }
      for (const proto::IMessage& row : rows) {
        for (const FieldCodec& field : table->fields) {
          const std::string_view name = field.name;
          if (field.repeated || (field.kind != FieldKind::Int32 && field.kind != FieldKind::Int64) ||
              !name.ends_with("Id"))
            continue;
          proto::ForEachValue(field, row.View().Address(), [&](auto value) {
            if constexpr (std::is_integral_v<decltype(value)>) ids.insert(value);
          });
        }
      }
    }
    tableIds_.assign(ids.begin(), ids.end());
    if (tableIds_.empty()) tableIds_.push_back(1);
  }

  int64_t Number(Input& input) {
    const uint8_t pick = input.Byte();
    switch (pick % 8) {
      case 0:
      case 1:
      case 2: return kHostile[input.Byte() % std::size(kHostile)];
      case 3:
      case 4:
      case 5: return ids_[input.Bits(3) % ids_.size()];
      case 6: return pick >> 3;
      default: return static_cast<int64_t>(input.Bits(8));
    }
  }

  std::string Text(Input& input) {
    const uint8_t pick = input.Byte();
    switch (pick % 4) {
      case 0: return kHostileTexts[input.Byte() % std::size(kHostileTexts)];
      case 1: return std::to_string(Number(input));
      case 2: return fmt::format("{}:{}", Number(input), Number(input));
      default: return input.Text(input.Byte() % 48);
    }
  }

  float Real(Input& input) {
    static constexpr float kReals[] = {0.f,
                                       -1.f,
                                       1.f,
                                       0.5f,
                                       1e30f,
                                       -1e30f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    const uint8_t pick = input.Byte();
    if (pick % 2 == 0) return kReals[(pick >> 1) % std::size(kReals)];
    return static_cast<float>(Number(input));
  }

  // A list's length: mostly short, now and then long.
  size_t Length(Input& input) {
    static constexpr size_t kLengths[] = {0, 1, 1, 2, 2, 3, 5, kLongest};
    return kLengths[input.Byte() % std::size(kLengths)];
  }

  template <class T>
  void Put(const FieldCodec& field, void* member, Input& input, auto make) {
    if (!field.repeated) {
      proto::MemberAs<T>(member) = make();
      return;
    }
    auto& list = proto::MemberAs<proto::RepeatedField<T>>(member);
    for (size_t i = 0, length = Length(input); i < length; ++i) {
      // The same entry again, as a request that names one thing twice.
      if (!list.empty() && input.Byte() % 4 == 0) {
        list.push_back(list.front());
      } else {
        list.push_back(make());
      }
    }
  }

  int32_t EnumValue(const FieldCodec& field, Input& input) {
    const auto values = field.enumeration ? field.enumeration->values : std::span<const proto::EnumType::Value>{};
    if (!values.empty() && input.Byte() % 2 == 0) return values[input.Byte() % values.size()].number;
    return static_cast<int32_t>(Number(input));
  }

  std::shared_ptr<void> Record(const MessageType& type, Input& input, int depth) {
    std::shared_ptr<void> record = type.New();
    Fill(type, record.get(), input, depth + 1);
    return record;
  }

  void Fill(const MessageType& type, void* object, Input& input, int depth) {
    for (const FieldCodec& field : type.fields) {
      // A field left at its default, as most of a request's are.
      if (input.Byte() % 4 == 0) continue;
      void* member = static_cast<std::byte*>(object) + field.offset;
      switch (field.kind) {
        case FieldKind::Int32:
          Put<int32_t>(field, member, input, [&] { return static_cast<int32_t>(Number(input)); });
          break;
        case FieldKind::Int64: Put<int64_t>(field, member, input, [&] { return Number(input); }); break;
        case FieldKind::Float: Put<float>(field, member, input, [&] { return Real(input); }); break;
        case FieldKind::String: Put<std::string>(field, member, input, [&] { return Text(input); }); break;
        case FieldKind::Bytes:
          Put<proto::ByteString>(field, member, input,
                                 [&] { return proto::ByteString::CopyFromUtf8(input.Text(input.Byte())); });
          break;
        case FieldKind::Bool:
          if (!field.repeated) proto::MemberAs<bool>(member) = input.Byte() % 2 == 1;
          break;
        case FieldKind::Enum:
          if (!field.repeated) {
            const int32_t value = EnumValue(field, input);
            std::memcpy(member, &value, sizeof value);
          } else {
            for (size_t i = 0, length = Length(input); i < length; ++i)
              field.enums->add(member, EnumValue(field, input));
          }
          break;
        case FieldKind::Message:
          if (depth >= kDeepest) break;
          if (!field.repeated) {
            field.record->exchange(member, Record(*field.message, input, depth));
          } else {
            std::shared_ptr<void> first;
            for (size_t i = 0, length = Length(input); i < length; ++i) {
              // The same record again, or one of its own.
              std::shared_ptr<void> record =
                  first && input.Byte() % 4 == 0 ? first : Record(*field.message, input, depth);
              if (!first) first = record;
              field.records->add(member, record);
            }
          }
          break;
      }
    }
  }

  OwnFolder folder_;
  std::optional<sandbox::GameServer> server_;
  std::vector<const MessageType*> requests_;
  std::vector<int64_t> tableIds_, ids_;
  int served_ = 0, boots_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Made first, so that it is still there when the count is printed at the exit.
  Counts();
  std::atexit(PrintThrows);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static StandIn standIn;
  Input input(data, size);
  standIn.Serve(input);
  return 0;
}
