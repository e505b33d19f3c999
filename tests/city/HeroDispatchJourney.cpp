#include "assets/AC_Scenes.h"
#include "assets/AssetBundleManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/scene/CitySceneManager.h"
#include "city/windows/HeroDispatchWindow.h"
#include "city/windows/HeroSelectToDispatchWindow.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/heroes/Heroes.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

constexpr int32_t kHospitalLand = 117;

class HeroDispatchJourney : public CityJourney {
 protected:
  ~HeroDispatchJourney() override { UIManager::Instance().FinishAllWindow(); }

  void OpenPosts() {
    TapBuilding(CitySceneManager::Instance()->GetCityBuildBase(kMainHall));
    Advance(1s);
    Tap("tipMenu/slot2");
    Frame(3);
  }

  static List<int32_t> Listed() {
    List<int32_t> types;
    for (const auto& data : HeroDispatchWindow::DispatchBuildings()) types.push_back(data->BuildingType);
    return types;
  }
};

TEST(HeroDispatchPreview, TheBonusFollowsTheRowsFormulaAndNoDivisorGivesNone) {
  BuildingConfigDefine row{.NumA = 100, .NumB = 2, .NumC = 0.5f};
  EXPECT_EQ(DispatchHeroInfoPreview::PreviewAdditive(row, 250), 550);
  EXPECT_EQ(DispatchHeroInfoPreview::PreviewAdditive(row, 0), 50);
  row.NumA = 0;
  EXPECT_EQ(DispatchHeroInfoPreview::PreviewAdditive(row, 250), 0);
}

TEST_F(HeroDispatchJourney, AHeroIsPostedThroughThePickerAndWithdrawnAgain) {
  LogIn();
  EnterCity();
  OpenPosts();
  ASSERT_TRUE(IsShown("HeroDispatchWindow"));
  // Available types by type number, then those that cannot take a hero yet: the academy is not built, and the
  // stables' posts wait for a town hall of level 3.
  EXPECT_EQ(Listed(), (List<int32_t>{1004, 1010, 1016, 1017, 10022, 10023, 10024, 1003, 10021}));
  EXPECT_FALSE(IsShown("HeroDispatchWindow/1004/RemoveButton"));
  EXPECT_EQ(TextOf("HeroDispatchWindow/1004/BuildingNameText"), "Infirmary Lv.1");
  EXPECT_EQ(TextOf("HeroDispatchWindow/1004/HeroName"), "None");
  EXPECT_EQ(TextOf("HeroDispatchWindow/1004/AdditiveKey"), "Healing speed:");
  Picture("HeroDispatchWindow");

  // The picker lists the idle heroes, best at the hospital's attribute first, and previews the chosen one.
  Tap("HeroDispatchWindow/1004/hero");
  Frame(3);
  ASSERT_TRUE(IsShown("HeroSelectToDispatchWindow"));
  EXPECT_FALSE(IsShown("HeroSelectToDispatchWindow/EmptyObj"));
  const auto idle = HeroSelectToDispatchWindow::IdleHeroes(3);
  ASSERT_GE(idle.Count(), 2);  // one of the starting heroes leads an army
  EXPECT_GE(idle[0]->GetCurrAttrVal(propKey::Physical), idle[1]->GetCurrAttrVal(propKey::Physical));
  const std::string first = std::to_string(idle[0]->Id()), second = std::to_string(idle[1]->Id());
  Tap(Concat("HeroSelectToDispatchWindow/HeroListView/", first));
  Frame(2);
  Tap(Concat("HeroSelectToDispatchWindow/HeroListView/", second));
  Frame(2);
  EXPECT_TRUE(IsShown(Concat("HeroSelectToDispatchWindow/HeroListView/", second, "/HighLight")));
  EXPECT_FALSE(IsShown(Concat("HeroSelectToDispatchWindow/HeroListView/", first, "/HighLight")));
  EXPECT_EQ(TextOf("HeroSelectToDispatchWindow/NextHeroInfoPreview/HeroName"), idle[1]->Name());
  const int preview = DispatchHeroInfoPreview::PreviewAdditive(*ToBuildingConfigDefine(1004),
                                                               idle[1]->GetCurrAttrVal(propKey::Physical));
  EXPECT_EQ(TextOf("HeroSelectToDispatchWindow/NextHeroInfoPreview/AdditiveValue"), Format("+{0}%", preview / 10));
  Picture("HeroSelectToDispatchWindow");
  Tap("HeroSelectToDispatchWindow/confirm");
  Frame(3);
  EXPECT_FALSE(IsShown("HeroSelectToDispatchWindow"));
  ASSERT_EQ(server->Received<CS_HeroDispatch>().size(), 1u);
  EXPECT_EQ(server->Received<CS_HeroDispatch>().back()->Id, kHospitalLand);
  EXPECT_EQ(server->Received<CS_HeroDispatch>().back()->HeroId, idle[1]->Id());
  // The server's record comes back and the list is rebuilt.
  EXPECT_EQ(Record(kHospitalLand).GeneralId, idle[1]->Id());
  EXPECT_EQ(TextOf("HeroDispatchWindow/1004/HeroName"), idle[1]->Name());
  EXPECT_TRUE(IsShown("HeroDispatchWindow/1004/RemoveButton"));
  EXPECT_EQ(TextOf("HeroDispatchWindow/1004/AdditiveValue"), Format("+{0}%", preview / 10));

  // The posted hero is no longer idle; leaving the picker sends nothing.
  Tap("HeroDispatchWindow/1010/hero");
  Frame(3);
  EXPECT_EQ(HeroSelectToDispatchWindow::IdleHeroes(2).Count(), idle.Count() - 1);
  EXPECT_FALSE(IsShown(Concat("HeroSelectToDispatchWindow/HeroListView/", second)));
  Tap("HeroSelectToDispatchWindow/close");
  Frame(3);
  EXPECT_EQ(server->Received<CS_HeroDispatch>().size(), 1u);

  Tap("HeroDispatchWindow/1004/RemoveButton");
  Frame(3);
  EXPECT_EQ(server->Received<CS_HeroDispatch>().back()->HeroId, 0);
  EXPECT_EQ(TextOf("HeroDispatchWindow/1004/HeroName"), "None");
  EXPECT_FALSE(IsShown("HeroDispatchWindow/1004/RemoveButton"));
  EXPECT_EQ(HeroSelectToDispatchWindow::IdleHeroes(2).Count(), idle.Count());

  // At the end of the list, the types that cannot take a hero show their lock, which tells why.
  Flick("HeroDispatchWindow/1010", Vec2(0, 900));
  Advance(2s);
  EXPECT_TRUE(IsShown("HeroDispatchWindow/1003/lockBtn"));
  EXPECT_FALSE(IsShown("HeroDispatchWindow/1003/hero"));
  Tap("HeroDispatchWindow/10021/lockBtn");
  EXPECT_TRUE(Shows("Town Hall")) << AllTexts();
  Picture("HeroDispatchWindowLocked");
}

// A drag that starts on a row's hero block or on its button scrolls the list, as one on the row's bare part does.
TEST_F(HeroDispatchJourney, ADragThatStartsOnARowsControlsScrollsTheList) {
  LogIn();
  EnterCity();
  OpenPosts();
  ASSERT_TRUE(IsShown("HeroDispatchWindow"));
  for (const char* from : {"HeroDispatchWindow/1004/hero", "HeroDispatchWindow/1003/lockBtn"}) {
    const auto row = Find(from)->Parent();
    const float before = row->Position().y;
    Drag(from, Vec2(0, -160));
    Advance(1s);
    EXPECT_NE(row->Position().y, before) << from;
    Drag(row, Vec2(0, 400));  // back to the top
    Advance(1s);
  }
}

TEST_F(HeroDispatchJourney, APickerOpenedWithNoChoiceWaitingClosesByItsButtons) {
  LogIn();
  EnterCity();
  for (const char* button : {"HeroSelectToDispatchWindow/close", "HeroSelectToDispatchWindow/confirm"}) {
    UIManager::Instance().OpenWindow<HeroSelectToDispatchWindow>(kPopUp);
    Frame(3);
    ASSERT_TRUE(IsShown("HeroSelectToDispatchWindow"));
    Tap(button);
    Frame(3);
    EXPECT_FALSE(IsShown("HeroSelectToDispatchWindow")) << button;
  }
  EXPECT_TRUE(server->Received<CS_HeroDispatch>().empty());
}

TEST_F(HeroDispatchJourney, ATypeOfSeveralBuildingsIsShownByItsListedPlot) {
  LogIn();
  Await(Buildings().BuildBuilding(113, 1016));  // a second farm
  Frame(2);
  int farms = 0;
  for (const auto& data : HeroDispatchWindow::DispatchBuildings()) {
    if (data->BuildingType != 1016) continue;
    ++farms;
    EXPECT_EQ(data->Id, 111);
  }
  EXPECT_EQ(farms, 1);
}

}  // namespace
}  // namespace game
