#include <regex>

#include "campaign/war/WarEffectManager.h"
#include "common/text/Format.h"
#include "config/court/Offices.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/OfficialListWindow.h"
#include "court/office/OfficialManager.h"
#include "court/office/OfficialWinObj.h"
#include "court/office/OfficialWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/city/Buildings.h"
#include "protocol/court/Offices.h"
#include "sandbox/core/Player.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/lists/EasyGrid.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr int kTownHall = 1001;

class OfficialJourney : public CityJourney {
 protected:
  ~OfficialJourney() override { UIManager::Instance().FinishAllWindow(); }

  void SetUp() override {
    LogIn();
    EnterCity();
  }

  Ref<OfficialWindow> OpenOffices() {
    Tap("MainCityWindow/Right/official/button/icon");
    Advance(1s);
    return UIManager::Instance().FindWindow<OfficialWindow>();
  }

  // Lord level and town hall enough for the clerk's targets.
  void MeetTheClerksTargets() {
    server->CurrentPlayer().Data().PlayerLevel = 3;
    for (const auto& building : server->CurrentPlayer().State<SC_TerritoryInfo>().BuildingData) {
      if (building->BuildingType == kTownHall) building->Level = std::max(building->Level, 2);
    }
    server->RunCommand("grant 13:10000,14:10000");
  }

  // The badge stands at the middle of the chart's view, or the chart's nearer end meets the view's edge, so that the
  // chart reaches no further.
  // The pixels of a picture in the pale cream of the theme's lettering: a name written on it.
  static int LetteredPixels(const Ref<Image>& image) {
    const Ref<Sprite> sprite = image->GetSprite();
    if (!sprite) return 0;
    int lettered = 0;
    for (int y = static_cast<int>(sprite->rect.y); y < static_cast<int>(sprite->rect.y + sprite->rect.height); ++y) {
      for (int x = static_cast<int>(sprite->rect.x); x < static_cast<int>(sprite->rect.x + sprite->rect.width); ++x) {
        const Color pixel = sprite->texture->GetPixel(x, y);
        lettered += pixel.a > 0.9f && pixel.r > 0.9f && pixel.g > 0.85f && pixel.b > 0.7f;
      }
    }
    return lettered;
  }

  static void ExpectCentred(const Ref<OfficialListWindow>& list, const Ref<OfficialListItem>& badge) {
    const auto span = [](const Ref<Node>& node) {
      const auto corners = node->WorldCorners();
      return std::pair{corners[0].x, corners[2].x};
    };
    const auto [viewLeft, viewRight] = span(list->ScrollCenter->viewPointTransform);
    const auto [chartLeft, chartRight] = span(list->ScrollCenter->contentTransform);
    const auto [left, right] = span(badge->node);
    const float offset = (left + right) / 2 - (viewLeft + viewRight) / 2;
    // A hundredth of the view's width.
    const float near = (viewRight - viewLeft) / 100;
    // On a screen wide enough for the whole chart there is nothing to move.
    if (std::abs(offset) < near || chartRight - chartLeft <= viewRight - viewLeft) return;
    if (offset > 0) {
      EXPECT_NEAR(chartRight, viewRight, near) << "the badge is right of the middle while the chart reaches further";
    } else {
      EXPECT_NEAR(chartLeft, viewLeft, near) << "the badge is left of the middle while the chart reaches further";
    }
  }

  static int ShownRows(const Ref<EasyGrid>& grid) {
    int shown = 0;
    for (const auto& row : grid->ui.list) shown += row && row->node->ActiveSelf() ? 1 : 0;
    return shown;
  }
};

// Without the office records, or with records that hold no rank, the offices stay shut and say why.
TEST_F(OfficialJourney, NoRecordsOrNoRankOpenNothing) {
  server->Answer<CS_GuanZhiPanel>(SC_GuanZhiPanel{});
  EXPECT_FALSE(OpenOffices());
  EXPECT_TRUE(Shows("The office records cannot be read right now."));
  Advance(3s);
  server->Withhold<CS_GuanZhiPanel>();
  AllowError("timeout");
  Tap("MainCityWindow/Right/official/button/icon");
  EXPECT_TRUE(RunUntil([&] { return Shows("The office records cannot be read right now."); }, 40s));
  EXPECT_FALSE(UIManager::Instance().FindWindow<OfficialWindow>());
}

// Opened by name, as a link opens it, the offices read their panel as the city's button does: without it they stay
// shut and say why, never left half drawn; with it they show what they show opened afresh.
TEST_F(OfficialJourney, OpenedByNameTheOfficesOpenOnlyWithTheirPanel) {
  server->Withhold<CS_GuanZhiPanel>();
  AllowError("timeout");
  UIManager::Instance().OpenWindowByStrAndParam("OfficialWindow", {}, kPopUp);
  EXPECT_TRUE(RunUntil([&] { return Shows("The office records cannot be read right now."); }, 40s));
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<OfficialWindow>());

  server->Restore<CS_GuanZhiPanel>();
  UIManager::Instance().OpenWindowByStrAndParam("OfficialWindow", {}, kPopUp);
  Advance(1s);
  ASSERT_TRUE(UIManager::Instance().FindWindow<OfficialWindow>());
  EXPECT_TRUE(Shows("Clerk"));
  Picture("OfficialWindowOpenedByName");
  EXPECT_EQ(TopAgainstAfresh(), "");
}

TEST_F(OfficialJourney, TheSalaryIsCollectedOnceAndThePromotionShowsTheNewRank) {
  const auto offices = OpenOffices();
  ASSERT_TRUE(offices);
  EXPECT_EQ(offices->define->Id, 1);
  EXPECT_TRUE(Shows("Clerk"));
  EXPECT_EQ(ShownRows(offices->data.conditionGrid), 4) << "two targets and two costs";
  EXPECT_EQ(ShownRows(offices->data.salaryGrid), 2);
  EXPECT_EQ(offices->data.btnSelect->index, 1);
  Picture("OfficialWindow");

  const int64_t silver = server->CurrentPlayer().Count(11);
  Tap("OfficialWindow/body/details/actions/collect/collect");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_GuanZhiSalary>().Count(), 1);
  EXPECT_EQ(server->CurrentPlayer().Count(11), silver + 200);
  EXPECT_EQ(offices->data.btnSelect->index, 2) << "the fresh panel says collected";

  // Left from the lowest rank wraps to the end of the ladder, the throne.
  Tap(offices->data.leftBtn->node);
  EXPECT_EQ(offices->define->Id, 32);
  Tap(offices->data.leftBtn->node);
  EXPECT_EQ(offices->define->Id, 6);
  EXPECT_EQ(offices->data.topPanelSelect->index, 2) << "the top of the promotions";
  EXPECT_FALSE(offices->data.btnSelect->node->ActiveSelf() || offices->data.upBtnSelect->node->ActiveSelf())
      << "no salary or promotion on another rank";
  Tap(offices->data.rightBtn->node);
  Tap(offices->data.rightBtn->node);
  EXPECT_EQ(offices->define->Id, 1);
  EXPECT_EQ(offices->data.upBtnSelect->index, 2) << "the targets are not met yet";

  EXPECT_FALSE(Await(GameDocument::Instance()->OfficialManager->GetOfficialSalary())) << "once a day";
  MeetTheClerksTargets();

  Tap("OfficialWindow/body/details/actions/promote/notReady");
  Advance(1s);
  ASSERT_TRUE(IsShown("MsgWindow")) << "the price is asked for first";
  EXPECT_TRUE(Shows("Reeve"));
  // The price closes the question, each material with its count, and no stray mark trails the last one.
  const auto ask = UIManager::Instance().FindWindow<MsgWindow>();
  ASSERT_TRUE(ask);
  const std::string question = ask->MsgTxt->PlainText();
  EXPECT_TRUE(std::regex_match(question, std::regex("Rise to Reeve\\?\nCost: ([^ ]+x[0-9.]+[KM]? )+"))) << question;
  // It is the offices' own promotion text, whose id the attributes' names do not use.
  EXPECT_TRUE(question.starts_with(Format(ToLanguage(TextId{11008}), "Reeve", ""))) << question;
  Picture("OfficialWindow-promotionAsked");
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_UpGuanZhi>().Count(), 1);
  EXPECT_EQ(server->CurrentPlayer().Data().TrueGuanzhi, 2);
  EXPECT_EQ(offices->define->Id, 2) << "shown on the new rank";
  const auto effect = offices->officialWinObj;
  ASSERT_TRUE(effect->node->ActiveSelf());
  EXPECT_EQ(effect->texts[0]->Value(), "里");
  EXPECT_EQ(effect->texts[2]->Value(), "") << "a name shorter than the plaque leaves the rest empty";
  Picture("OfficialWindow-promoted");
  Tap(effect->closeBtn->node);
  Advance(1s);
  EXPECT_FALSE(effect->node->ActiveSelf()) << "closed once its animation ended";

  Tap(offices->data.officialListBtn->node);
  Advance(1s);
  const auto list = UIManager::Instance().FindWindow<OfficialListWindow>();
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->items[5]->toggle->IsOn()) << "the reeve, sixth from the highest rank";
  EXPECT_EQ(ShownRows(list->buffGrid), 2);
  Advance(1s);
  ExpectCentred(list, list->items[5]);
  // Each badge's plaque carries its rank's name, beside the stars that count the steps.
  for (const auto& badge : list->items) EXPECT_GT(LetteredPixels(badge->Name), 100) << badge->Name->GetSprite()->name;
  // Every badge stands whole in the view, none cut by its edge; the highest is the king's own.
  const engine::Rect view = engine::CanvasSpace::ScreenRect(list->ScrollCenter->viewPointTransform);
  for (const auto& badge : list->items) {
    EXPECT_TRUE(test::Within(engine::CanvasSpace::ScreenRect(badge->node), view, 0)) << badge->node->Name();
  }
  EXPECT_EQ(list->items[0]->Name->GetSprite()->name, "OfficeName7");
  Picture("OfficialListWindow");

  // A rank in the chart's middle comes to the view's middle, whichever end the view was at. Shown so by code, the
  // chart is not what its button opens.
  AllowStale("OfficialListWindow");
  list->Show(*ToGuanZhiDefine(5));
  Advance(1s);
  EXPECT_TRUE(list->items[2]->toggle->IsOn());
  ExpectCentred(list, list->items[2]);
  list->Show(*ToGuanZhiDefine(1));
  Advance(1s);
  ExpectCentred(list, list->items[6]);
}

// The offices' button carries a dot while the day's salary waits or a promotion is ready, as the server holds them:
// collecting the salary takes it away, meeting the targets with the price at hand brings it back, the promotion takes
// it away again, and the next day's salary brings it back for a lord who stays in the game across midnight.
TEST_F(OfficialJourney, TheOfficesDotLightsWhileTheSalaryOrAPromotionWaitsAndGoesWithIt) {
  static constexpr const char* kDot = "MainCityWindow/Right/official/button/badge/dot";
  const auto closeOffices = [this] {
    Tap("OfficialWindow/close");
    Advance(1s);
    ASSERT_FALSE(UIManager::Instance().FindWindow<OfficialWindow>());
  };
  EXPECT_TRUE(IsShown(kDot)) << "a new clerk's first salary waits";
  Picture("HudWithTheSalaryWaiting");

  ASSERT_TRUE(OpenOffices());
  Tap("OfficialWindow/body/details/actions/collect/collect");
  Advance(1s);
  ASSERT_EQ(server->Received<CS_GuanZhiSalary>().Count(), 1);
  closeOffices();
  EXPECT_FALSE(IsShown(kDot)) << "the salary is collected and the targets are not met";

  MeetTheClerksTargets();
  ASSERT_TRUE(OpenOffices());
  closeOffices();
  EXPECT_TRUE(IsShown(kDot)) << "the targets are met and the price is at hand";

  const auto offices = OpenOffices();
  ASSERT_TRUE(offices);
  Tap("OfficialWindow/body/details/actions/promote/ready");
  Advance(1s);
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  ASSERT_EQ(server->CurrentPlayer().Data().TrueGuanzhi, 2);
  Tap(offices->officialWinObj->closeBtn->node);
  Advance(1s);
  closeOffices();
  EXPECT_FALSE(IsShown(kDot)) << "the reeve's targets are not met and today's salary is collected";

  PlayOnToMidnight();
  Frame(3);
  DismissNotices();
  EXPECT_TRUE(IsShown(kDot)) << "the new day's salary waits";
  ASSERT_TRUE(OpenOffices());
  Tap("OfficialWindow/body/details/actions/collect/collect");
  Advance(1s);
  closeOffices();
  EXPECT_FALSE(IsShown(kDot));
}

// Salary and promotion belong to the player's own rank only, also when new target states arrive while another rank
// is shown.
TEST_F(OfficialJourney, AnotherRankOffersNoPromotionAfterATargetPush) {
  const auto offices = OpenOffices();
  ASSERT_TRUE(offices);
  Tap(offices->data.rightBtn->node);
  ASSERT_EQ(offices->define->Id, 2);
  EXPECT_FALSE(offices->data.btnSelect->node->ActiveSelf() || offices->data.upBtnSelect->node->ActiveSelf());
  SC_RefreshTarget push;
  push.TargetInfo.push_back(New<GuanZhiTargetInfo>(GuanZhiTargetInfo{.Id = 1, .State = 1, .Cur = 3, .NeedValue = 3}));
  server->Push(push);
  Advance(1s);
  EXPECT_EQ(offices->define->Id, 2) << "the browsed rank stays";
  EXPECT_FALSE(offices->data.btnSelect->node->ActiveSelf() || offices->data.upBtnSelect->node->ActiveSelf())
      << "no promotion offered on another rank";
  Tap(offices->data.leftBtn->node);
  EXPECT_TRUE(offices->data.btnSelect->node->ActiveSelf() && offices->data.upBtnSelect->node->ActiveSelf());
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
}

TEST_F(OfficialJourney, TheRankBelowTheDynamicOneShowsTheWeeksConditions) {
  server->RunCommand("rank 5");
  const auto offices = OpenOffices();
  ASSERT_TRUE(offices);
  EXPECT_TRUE(offices->isNextDynamic);
  EXPECT_TRUE(offices->data.timeTxt->node->ActiveSelf());
  EXPECT_EQ(ShownRows(offices->data.conditionGrid), 4) << "two guild cities, one own city and the kills";
  EXPECT_EQ(offices->data.progress->Value(), "0/4");
  EXPECT_EQ(offices->data.upBtnSelect->index, 0);
  Tap("OfficialWindow/body/details/tabs/functions");
  EXPECT_TRUE(offices->data.funcObj->ActiveSelf());
  EXPECT_EQ(ShownRows(offices->data.gotFuncGrid), 2);
  Picture("OfficialWindow-functions");
}

}  // namespace
}  // namespace game
