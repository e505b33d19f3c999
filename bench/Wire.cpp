/*
 * Times the wire format in both directions: a large map view decoded and encoded, and the world
 * map's two files parsed. Inputs are built before each loop, and every result goes through
 * DoNotOptimize so that the compiler can't drop the work. Throughput is the encoded size times the
 * iterations.
 */
#include <benchmark/benchmark.h>

#include "protocol/MessageHub.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/View.h"

namespace {

using namespace proto;
using engine::New;

// A crowded stretch of the world map: cities, fields and monsters.
SC_ViewMove CrowdedView() {
  SC_ViewMove view{.Oper = ViewMoveOper::OperMove, .Posx = 600, .Posy = 600};
  // Bounded by encoded size, not by count: objects are added until the estimate reaches 100,000
  // bytes, so the last one may pass it.
  for (int i = 0, size = 0; size < 100'000; ++i) {
    // `i % 3` sets both the scene type and the nested record below: 10 has a player, 11 a gather,
    // 12 a monster. Positions fill rows of 200, so object 437 stands at X 537, Y 502.
    SC_ViewMoveOne object{.SceneType = 10 + i % 3,
                          .SceneTypeSub = 13001,
                          .Id = 7'000'000'000 + i,
                          .ModelId = 1000 + i % 40,
                          .X = 500 + i % 200,
                          .Y = 500 + i / 200,
                          .Level = 1 + i % 30,
                          .Power = 150'000 + i};
    if (i % 3 == 0) {
      object.Name = "Governor " + std::to_string(i);
      object.Player =
          New<ViewPlayer>(ViewPlayer{.GangId = 9'000'000'000, .GangName = "Iron Lotus", .Jifeizhi = 900, .Skin = 4});
    } else if (i % 3 == 1) {
      object.Gather = New<ViewGather>(
          ViewGather{.PlayerId = 7'000'000'000, .ArmyId = 2, .ResSurplus = 48'000, .PlayerName = "Governor 1"});
    } else {
      object.Monster = New<ViewMonster>(ViewMonster{.CurrHp = 8000, .MaxHp = 10'000});
    }
    // The 2 allows for the tag and length before each nested record, at least one byte apiece.
    size += object.CalculateSize() + 2;
    view.Infos.push_back(New<SC_ViewMoveOne>(object));
  }
  return view;
}

// As the connection does it: a new message for each frame.
void Decode(benchmark::State& state) {
  const Bytes bytes = CrowdedView().ToByteArray();
  for (auto _ : state) {
    // Made anew inside the loop, since merging into a used message would append to its lists and
    // grow it with each pass.
    IMessage message = MessageHub::CreateMessage(SC_ViewMove::kMsgId);
    message.MergeFrom(bytes);
    benchmark::DoNotOptimize(message);
  }
  state.SetBytesProcessed(state.iterations() * std::ssize(bytes));
}
BENCHMARK(Decode)->Name("Wire/Decode");

void Encode(benchmark::State& state) {
  const SC_ViewMove view = CrowdedView();
  for (auto _ : state) benchmark::DoNotOptimize(view.ToByteArray());
  state.SetBytesProcessed(state.iterations() * view.CalculateSize());
}
BENCHMARK(Encode)->Name("Wire/Encode");

// The world map's two files at full size: 552 × 552 cells and 512 × 512 logic values.
void MapFiles(benchmark::State& state) {
  // 552 is 512 + 2 × 20: the map with its `Confine` on both sides.
  constexpr int kCells = 552 * 552;
  WorldMapData map{.MapX = 512, .MapY = 512, .Confine = 20};
  for (int i = 0; i < kCells; ++i) {
    // Sparse fields mix zeros with values: cell 22 gets layers 1 and 42, no stand and scale 0.
    map.TerrainLayer.push_back(New<TerrainLayer>(TerrainLayer{.TerrainLayer1 = i % 7,
                                                              .TerrainLayer2 = i % 11 == 0 ? 40 + i % 5 : 0,
                                                              .IsStand = i % 3 == 0,
                                                              .Scale = i % 13 == 0 ? 1.25f : 0.f}));
  }
  WorldLogicLayer logic;
  // One value in nine is set, such as 1009 at index 9.
  for (int i = 0; i < 512 * 512; ++i) logic.LogicLayer.push_back(i % 9 == 0 ? 1000 + i % 300 : 0);
  const Bytes mapFile = map.ToByteArray();
  const Bytes logicFile = logic.ToByteArray();
  for (auto _ : state) {
    benchmark::DoNotOptimize(WorldMapData::Parser.ParseFrom(mapFile));
    benchmark::DoNotOptimize(WorldLogicLayer::Parser.ParseFrom(logicFile));
  }
  state.SetBytesProcessed(state.iterations() * (std::ssize(mapFile) + std::ssize(logicFile)));
}
BENCHMARK(MapFiles)->Name("Wire/MapFiles")->Unit(benchmark::kMillisecond);

}  // namespace
