/*
 * Pins how a formation's layout is read and how its figures move from one layout to another. The
 * helpers turn points into protobuf bytes, the editor's CSV takes the other way in, and one reader
 * turns both into numbered slots around the formation's centre. Two layouts then give a table from
 * old slot to new slot, which is matched on the spot, searched for the baked data, or looked up in
 * a baked file by the names of both layouts.
 */
#include "battle/layout/StandPositions.h"
#include "engine/io/Bytes.h"
#include "protocol/battle/StandPositions.h"
#include "protocol/wire/WireFormat.h"
#include "support/EngineTest.h"

namespace game {
namespace {

/// A layout file with these slots, in file coordinates.
std::string LayoutBytes(std::initializer_list<Vec2> points) {
  proto::BattleStandingMap map;
  // The aim point is a message of its own beside the slot list and is not counted as a slot: four
  // points here give a Count() of 4.
  map.AimPointPosition = std::make_shared<proto::BattleStandingPosition>();
  for (const Vec2& point : points) {
    auto entry = std::make_shared<proto::BattleStandingPosition>();
    entry->X = point.x;
    entry->Y = point.y;
    entry->UnitType = 1;
    map.BattleStandingPositionList.push_back(entry);
  }
  const auto bytes = map.ToByteArray();
  return {bytes.begin(), bytes.end()};
}

Ptr<StandPositionDAO> Layout(std::initializer_list<Vec2> points, std::string_view name = "test") {
  return StandPositionDAO::GetDaoByByte(LayoutBytes(points), 0, name);
}

// The place in the list is the old index, so {0, 2, 1} reads as old 0 to new 0, old 1 to new 2 and
// old 2 to new 1.
List<int32_t> NewIndices(const OldAndNewStandPositionMapPair& pair) {
  List<int32_t> indices;
  for (const auto& map : pair.Maps) indices.push_back(map.NewIndex);
  return indices;
}

using StandPositionsTest = test::EngineTest;

TEST_F(StandPositionsTest, FileCoordinatesMapOntoTheFormationSquare) {
  const auto layout = Layout({{0.5f, 0.5f}, {0, 1}, {1, 0}, {0.75f, 0.25f}}, "diamond");
  EXPECT_EQ(layout->Name(), "diamond");
  ASSERT_EQ(layout->Count(), 4);
  // Each axis goes from v to 2v - 1, so the file's (0.75, 0.25) becomes (0.5, -0.5) and its middle
  // becomes (0, 0).
  const List<Vec2> expected = {{0, 0}, {-1, 1}, {1, -1}, {0.5f, -0.5f}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(layout->GetPoint(i), expected[i]) << i;

  // Jitter moves every coordinate by at most its offset.
  for (int round = 0; round < 20; ++round) {
    const auto jittered = StandPositionDAO::GetDaoByByte(LayoutBytes({{0.5f, 0.5f}, {0, 1}}), 0.1f, "j");
    EXPECT_LE(std::abs(jittered->GetPoint(0).x), 0.1f + 1e-6f);
    EXPECT_LE(std::abs(jittered->GetPoint(1).y - 1), 0.1f + 1e-6f);
  }
  // Each reading is a layout of its own, numbered in order.
  const auto next = Layout({{0, 0}});
  // The id comes from a counter that layouts share whatever their name or content, so no other
  // layout may be read between these two.
  EXPECT_EQ(Layout({{0, 0}})->Id(), next->Id() + 1);
}

TEST_F(StandPositionsTest, AFigureBeyondTheSlotsStandsOnTheLast) {
  const auto layout = Layout({{0.5f, 0.5f}, {1, 1}});
  // Index 2 is the first one past the two slots; it and 40 both get slot 1's point.
  EXPECT_EQ(layout->GetPoint(2), Vec2(1, 1));
  EXPECT_EQ(layout->GetPoint(40), Vec2(1, 1));
  // No slots at all: everyone stands on the formation's point.
  EXPECT_EQ(Layout({})->GetPoint(0), Vec2(0, 0));
  EXPECT_EQ(Layout({})->GetPoint(3), Vec2(0, 0));
}

TEST_F(StandPositionsTest, TheEditorsCsvReadsAsTheSameLayout) {
  const List<UnitEntity> units = {{1, {0.5f, 0.5f}}, {1, {0.25f, 0.75f}}, {2, {1, 0}}};
  const UnitEntity aim{0, {0.5f, 0.4f}};
  // Units are written in list order and the aim position comes last, as type 0, with no line break
  // after it.
  const std::string csv = StandPositionDAO::ToCsv(units, aim);
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBF type,x,y, 0:the aim position . 1:normal unit  2: hero unit\r\n"));
  EXPECT_TRUE(csv.ends_with("2,1,0\r\n0,0.5,0.4"));
  const auto layout = StandPositionDAO::GetDaoByByte(csv, 0, "csv");
  // The text holds four rows, but the aim row gives no slot.
  ASSERT_EQ(layout->Count(), 3);
  EXPECT_EQ(layout->GetPoint(1), Vec2(-0.5f, 0.5f));
  UnitEntity readAim;
  const auto read = StandPositionDAO::ParseCsv(csv, &readAim);
  ASSERT_EQ(read.Count(), 3);
  EXPECT_EQ(read[2].unitType, 2);
  EXPECT_EQ(readAim.position, aim.position);
  // ParseCsv keeps the file's own coordinates: this is the unit that the layout above holds at
  // (-0.5, 0.5).
  EXPECT_EQ(read[1].ToString(), "type:1 x:0.25 y:0.75");

  // Both bad inputs carry the same name and offset, so it is the content that decides which reader
  // runs and which exception comes out.
  EXPECT_THROW(StandPositionDAO::GetDaoByByte("\xEF\xBB\xBFheader\r\n1;0.5", 0, "bad"), FormatError);
  EXPECT_THROW(StandPositionDAO::GetDaoByByte("\x0a\xff\xff", 0, "bad"), proto::InvalidProtocolBufferException);
}

TEST_F(StandPositionsTest, RealTimeMapsTakeTheNearestFreeSlot) {
  const auto five = Layout({{0.5f, 0.5f}, {0.1f, 0.5f}, {0.9f, 0.5f}, {0.5f, 0.9f}, {0.5f, 0.1f}}, "five");
  const auto three = Layout({{0.5f, 0.5f}, {0.8f, 0.5f}, {0.2f, 0.5f}}, "three");
  struct Case {
    const char* name;
    // References, so the layouts must outlive the table of cases.
    const StandPositionDAO& from;
    const StandPositionDAO& to;
    List<int32_t> expected;
  };
  // In the formation's square, old 1 of "five" stands at (-0.8, 0) and new 2 of "three" at (-0.6,
  // 0), a distance of 0.2.
  const Case cases[] = {
      {"itself", *five, *five, {0, 1, 2, 3, 4}},
      // Old 1 (left) takes new 2 (left), old 2 the other, and old 3 and 4 find nothing free.
      {"fewer slots", *five, *three, {0, 2, 1, 0, 0}},
      {"more slots", *three, *five, {0, 2, 1}},
  };
  for (const auto& c : cases) {
    const auto pair = OldAndNewStandPositionMapPair::GetMapListRealTime(c.from, c.to);
    EXPECT_EQ(NewIndices(pair), c.expected) << c.name;
    EXPECT_EQ(pair.OldName, c.from.Name());
    EXPECT_EQ(pair.NewName, c.to.Name());
  }
  // Equal distances go to the lower slot.
  const auto even = Layout({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
  // The three new slots share one point, so distance cannot choose between them; a slot once taken
  // is out, which leaves 0, 1, 2 in order.
  EXPECT_EQ(NewIndices(OldAndNewStandPositionMapPair::GetMapListRealTime(*three, *even)), List<int32_t>({0, 1, 2}));

  const auto pair = OldAndNewStandPositionMapPair::GetMapListRealTime(*five, *three);
  EXPECT_EQ(pair.GetNewIndexByOldIndex(1), 2);
  // "five" has the old indices 0 to 4. An index past them gets slot 0 and a log line instead of an
  // exception.
  EXPECT_EQ(pair.GetNewIndexByOldIndex(5), 0);
  EXPECT_EQ(Logged("old index was larger than new standPosition's length."), 1);
}

TEST_F(StandPositionsTest, TheBakedSearchFindsTheShortestAssignment) {
  const auto from = Layout({{0.5f, 0.5f}, {0.1f, 0.5f}, {0.9f, 0.5f}}, "from");
  const auto to = Layout({{0.5f, 0.5f}, {0.9f, 0.6f}, {0.1f, 0.6f}}, "to");
  const auto pair = OldAndNewStandPositionMapPair::GetMapListBake(*from, *to, 200);
  ASSERT_EQ(pair.Maps.Count(), 3);
  // Slot 0 costs nothing on either side, so one figure takes it and the other crosses to its nearer slot.
  List<int32_t> taken = NewIndices(pair);
  // Sorted because more than one order is acceptable; what must hold is that no new slot is used
  // twice.
  std::ranges::sort(taken);
  EXPECT_EQ(taken, List<int32_t>({0, 1, 2}));
  float sum = 0;
  for (int i = 1; i < 3; ++i)
    if (pair.Maps[i].NewIndex != 0) sum += glm::distance(from->GetPoint(i), to->GetPoint(pair.Maps[i].NewIndex));
  // Old 1 at (-0.8, 0) to new 2 at (-0.8, 0.2) costs 0.2, and old 2 to new 1 costs the same. The
  // plain pairing 0, 2, 1 would therefore sum to 0.4 here, so one of the two must have gone to
  // slot 0.
  EXPECT_NEAR(sum, 0.2f, 1e-5f);

  // The baked file: a repeated pair is reported and the first kept; a missing pair is an error of the look-up.
  proto::BakedStandPositionMaps baked;
  // Both entries name the same pair of layouts and differ in where old 1 goes: to 2 in the first,
  // to 1 in the second.
  for (const int newIndex : {2, 1}) {
    auto entry = std::make_shared<proto::BakedStandPositionMapPair>();
    entry->OldStandPositionName = "from";
    entry->NewStandPositionName = "to";
    for (const auto& [o, n] : std::initializer_list<std::pair<int, int>>{{0, 0}, {1, newIndex}}) {
      auto map = std::make_shared<proto::BakedStandPositionMap>();
      map->OldIndex = o;
      map->NewIndex = n;
      entry->Map.push_back(map);
    }
    baked.Pairs.push_back(entry);
  }
  const auto bytes = baked.ToByteArray();
  ExpectError("data error,it seems aan OldMap have one more NewMap");
  const auto visitor = BakedMapVisitor::FromBytes({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  EXPECT_EQ(visitor->GetMap(*from, *to).GetNewIndexByOldIndex(1), 2);
  // The look-up has a direction: a stored pair is not turned round to serve the way back.
  EXPECT_THROW(visitor->GetMap(*to, *from), KeyError);
  EXPECT_EQ(visitor->ToString(),
            "-old stanpositionDAO name:from\n---new stanpositionDAO name:to"
            "\n----- old and new index map\n------- oldIndex:0\n------- newIndex:0"
            "\n----- old and new index map\n------- oldIndex:1\n------- newIndex:2");
}

}  // namespace
}  // namespace game
