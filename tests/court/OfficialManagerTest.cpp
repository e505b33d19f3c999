/*
 * Feeds messages straight into a bare OfficialManager, with no server or window, and checks what
 * it keeps and whom it tells. A court message rebuilds two indexes, by office and by holder, which
 * treat duplicates differently. For panels and target lists the checks look only at what the
 * listener Heard was told.
 */
#include <gtest/gtest.h>

#include "court/office/OfficialManager.h"
#include "protocol/court/Offices.h"

namespace game {
namespace {

// A player of 0 makes the seat vacant.
Ptr<HuangGongPlayerData> Seat(int32_t office, int64_t player, std::string name) {
  return New<HuangGongPlayerData>(HuangGongPlayerData{.Name = std::move(name), .Guan = office, .PlayerId = player});
}

struct Heard : Object {
  int court = 0, panels = 0;
  List<List<Ptr<GuanZhiTargetInfo>>> targets;
  void OnCourt(Ptr<SC_HuangGong>) { ++court; }
  void OnPanel(Ptr<SC_GuanZhiPanel>) { ++panels; }
  void OnTargets(List<Ptr<GuanZhiTargetInfo>> list) { targets.push_back(std::move(list)); }
};

TEST(OfficialManager, CourtSeatsAreFoundByOfficeAndByHolderAndEachMessageReplacesThemAll) {
  OfficialManager manager;
  Heard heard;
  manager.OnHuangGongMesAction.Add(&heard, &Heard::OnCourt);
  const auto court = New<SC_HuangGong>();
  // Five seats over four offices: 40 comes twice, so the office index ends with four entries.
  // Player 9002 holds both 40 and 41, and the holder index keeps 41.
  court->Role = {Seat(32, 9001, "Edric"), Seat(33, 0, ""), Seat(40, 9002, "Wynne"), Seat(41, 9002, "Wynne"),
                 Seat(40, 9003, "Second on the same office")};
  manager.OnHuangGonaMes(court);
  EXPECT_EQ(heard.court, 1);
  EXPECT_EQ(manager.huanggongMes, court);
  ASSERT_EQ(manager.officialRolesDataDic.size(), 4U);
  EXPECT_EQ(manager.officialRolesDataDic.at(33)->PlayerId, 0) << "a vacant seat is found by office";
  EXPECT_EQ(manager.officialRolesDataDic.at(40)->PlayerId, 9002) << "an office named twice keeps its first seat";
  EXPECT_FALSE(manager.officialRolesDataPlayerDic.contains(0)) << "nor by a holder of 0";
  EXPECT_EQ(manager.officialRolesDataPlayerDic.at(9002)->Guan, 41) << "a player on two seats: the later one";

  // Merging into the old indexes would leave the four offices from above in place, so this fails
  // unless they are cleared first.
  manager.OnHuangGonaMes(New<SC_HuangGong>());
  EXPECT_EQ(heard.court, 2) << "an empty court still tells";
  EXPECT_TRUE(manager.officialRolesDataDic.empty());
  EXPECT_TRUE(manager.officialRolesDataPlayerDic.empty());
}

TEST(OfficialManager, PanelsPassThroughAndOnlyNonEmptyTargetListsAreTold) {
  OfficialManager manager;
  Heard heard;
  manager.OnOfficalPanelChange.Add(&heard, &Heard::OnPanel);
  manager.OnOfficalConChange.Add(&heard, &Heard::OnTargets);
  manager.OnOfficialPanel(New<SC_GuanZhiPanel>());
  EXPECT_EQ(heard.panels, 1) << "an unasked panel is told like an answer";

  manager.OnOfficialCon(New<SC_RefreshTarget>());
  EXPECT_TRUE(heard.targets.empty());
  const auto push = New<SC_RefreshTarget>();
  // The ids run 4 then 2, so a list sorted on its way to the listener would fail the order check
  // below.
  push->TargetInfo = {New<GuanZhiTargetInfo>(GuanZhiTargetInfo{.Id = 4, .State = 1}),
                      New<GuanZhiTargetInfo>(GuanZhiTargetInfo{.Id = 2})};
  manager.OnOfficialCon(push);
  ASSERT_EQ(heard.targets.Count(), 1);
  ASSERT_EQ(heard.targets[0].Count(), 2);
  EXPECT_EQ(heard.targets[0][0]->Id, 4) << "in message order";
}

}  // namespace
}  // namespace game
