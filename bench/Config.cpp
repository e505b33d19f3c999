/*
 * Measures loading and baking the configuration tables, and looking up a row once they are baked.
 * GrownTables fills a file for each message type whose name ends in `Define`, encoding the rows
 * through the types' own field descriptions, so a new field or table needs no change here. Both
 * benchmarks give the loader these files as its source before calling Bake, silence the log
 * meanwhile, and put its handler back at the end.
 */
#include <string>

#include "Bench.h"
#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "protocol/wire/CodedOutputStream.h"
#include "protocol/wire/FieldValues.h"

namespace game {
namespace {

using namespace proto;

constexpr int kRowsPerTable = 516;  // 100,000 rows over 194 tables.

// Every number is `number`, which keeps all keys unique. The texts are valid wherever the bake reads one.
engine::Bytes FullRow(const MessageType& type, int number) {
  const std::shared_ptr<void> row = type.New();
  for (const FieldCodec& field : type.fields) {
    void* member = static_cast<std::byte*>(row.get()) + field.offset;
    // Repeated fields of other kinds than Int32 stay empty.
    if (field.repeated) {
      if (field.kind == FieldKind::Int32) MemberAs<RepeatedField<int32_t>>(member) = {number, 2, 3};
    } else if (field.kind == FieldKind::Int32) {
      MemberAs<int32_t>(member) = number;
    } else if (field.kind == FieldKind::Float) {
      MemberAs<float>(member) = 1.5f;
    } else if (field.kind == FieldKind::String) {
      MemberAs<std::string>(member) = "10#5000;12#30000;" + std::to_string(number) + "#1";
    }
  }
  return MessageView(type, row.get()).ToByteArray();
}

void AppendRow(engine::Bytes& file, const engine::Bytes& row) {
  // The tag of field 1 is (1 << 3) | 2 = 10, a single byte, so the cast loses nothing.
  file.push_back(static_cast<uint8_t>(MakeTag(1, WireType::LengthDelimited)));
  const size_t size = CodedOutputStream::ComputeBytesSize(row);
  file.resize(file.size() + size);
  CodedOutputStream(std::span(file).last(size)).WriteBytes(row);
}

TableFiles GrownTables() {
  const tables::GlobalConfigDefine settings{
      .DispatchResBuildPos = "1,2", .EveryMonthCradLower = "10:1,12:1", .EveryMonthCradHigh = "10:2,12:2"};
  TableFiles files;
  for (const MessageType* type : tables::AllMessageTypes()) {
    if (!type->name.ends_with("Define")) continue;
    TableFile& file = files.emplace_back(std::string(type->name.substr(0, type->name.rfind("Define"))));
    // The settings are a single row with real texts in place of the generated ones.
    if (type == &settings.kMessageType) {
      AppendRow(file.bytes, settings.ToByteArray());
    } else {
      for (int number = 1; number <= kRowsPerTable; ++number) AppendRow(file.bytes, FullRow(*type, number));
    }
  }
  return files;
}

void LoadAndBake(benchmark::State& state) {
  const TableFiles files = GrownTables();
  const auto handler = engine::Log::SetHandler([](engine::LogLevel, std::string_view) {});
  for (auto _ : state) {
    TableLoader::SetBytesDicFunc([&] { return files; });
    Bake();
    state.PauseTiming();
    // Each iteration must bake from nothing, so the tables are dropped, with the clock stopped.
    engine::RunResets();
    state.ResumeTiming();
  }
  engine::Log::SetHandler(handler);
}
BENCHMARK(LoadAndBake)->Name("Config/LoadAndBake")->Unit(benchmark::kMillisecond);

void Lookup(benchmark::State& state) {
  const auto handler = engine::Log::SetHandler([](engine::LogLevel, std::string_view) {});
  TableLoader::SetBytesDicFunc(&GrownTables);
  Bake();
  int id = 0;
  for (auto _ : state) {
    // 37 and 516 share no factor, so the ids visit every row before repeating: 0, 37, 74 and so on
    // to 481, then 518 % 516 = 2. Adding 1 gives the keys 1 to 516 that the rows were numbered
    // with.
    id = (id + 37) % kRowsPerTable;
    benchmark::DoNotOptimize(ToItemDefine(id + 1));
  }
  engine::RunResets();
  engine::Log::SetHandler(handler);
}
BENCHMARK(Lookup)->Name("Config/Lookup");

}  // namespace
}  // namespace game
