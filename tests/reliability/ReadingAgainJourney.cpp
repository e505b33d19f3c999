#include <gtest/gtest.h>

#include <map>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/tasks/PressContext.h"
#include "engine/tasks/Waits.h"
#include "network/ServerConnector.h"
#include "protocol/player/Privileges.h"
#include "protocol/shop/Funds.h"
#include "reliability/LoggedInJourney.h"
#include "reliability/PackWindows.h"
#include "reliability/TableLinks.h"
#include "support/journey/FreshWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageWindowButton.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {
namespace {

// Features that open late in the tutorial, which a new lord has not been marked as having seen.
constexpr int32_t kFarFeature = 8316010, kOtherFarFeature = 8316009;

// Sent a frame later, in whatever flow started it.
Task<> SendAfterAFrame(int32_t feature) {
  co_await NextFrame();
  ServerConnector::SendToGameSvr(CS_FunctionUnlock{.Ids = {feature}});
}

// A re-read asks for data only. What a window sends while it reads again, at once or after a wait in a flow that the
// re-read set going, is a request that its rule declares a read, and the stand-in judges it: every step reports one
// that is not declared, and one that changed the lord's state, with the window and the request. A declared question
// asked so is no fault, and the same mark sent outside a re-read is not judged.
class ReadingAgainJourney : public LoggedInJourney {
 protected:
  void ReadingAgainActed(const std::string& what) override { reported.push_back(what); }

  static engine::PressScope Reading(std::string window) {
    return engine::PressScope({.readingAgain = std::make_shared<const std::string>(std::move(window))});
  }

  // Closes what the last opening left above the stack's first `before` windows; false if the city went with it.
  bool BackToTheCity(int before) {
    for (int tries = 0; tries < 10 && UIManager::Instance().WindowCount() > before; ++tries) {
      if (const Ref<WindowBase> top = UIManager::Instance().ReturnPeekWin()) top->FinishWindow();
      Frame(2);
    }
    return InCity();
  }

  std::vector<std::string> reported;
};

TEST_F(ReadingAgainJourney, AMarkSentWhileAWindowReadsAgainIsReportedWithTheWindowAndTheRequest) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  Advance(3s);
  reported.clear();

  // The open windows read again as after a reconnect: what their openings ask for changes nothing.
  UIManager::Instance().ReadAgain();
  Advance(3s);
  EXPECT_EQ(reported, std::vector<std::string>{});

  {
    const auto scope = Reading("ProbeWindow");
    ServerConnector::SendToGameSvr(CS_getRedPointState{});
  }
  Advance(1s);
  EXPECT_EQ(reported, std::vector<std::string>{}) << "a question";

  ServerConnector::SendToGameSvr(CS_FunctionUnlock{.Ids = {kFarFeature}});
  Advance(1s);
  EXPECT_EQ(reported, std::vector<std::string>{}) << "a mark outside a re-read";

  // A mark is no read: sent in a re-read it is told even where it changes nothing, and with its change where it does.
  constexpr std::string_view kUndeclared =
      "ProbeWindow, reading again, sent CS_FunctionUnlock, which its rule does not declare a read";
  {
    const auto scope = Reading("ProbeWindow");
    SendAfterAFrame(kFarFeature);
  }
  Advance(1s);
  EXPECT_EQ(reported, std::vector<std::string>{std::string(kUndeclared)}) << "the same mark again";
  reported.clear();

  {
    const auto scope = Reading("ProbeWindow");
    SendAfterAFrame(kOtherFarFeature);
  }
  Advance(1s);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], kUndeclared);
  EXPECT_TRUE(
      reported[1].starts_with("ProbeWindow, reading again, sent CS_FunctionUnlock, which changed the "
                              "server's state"))
      << reported[1];
}

// A window whose re-read fails closes, and the city bar beneath is the top again: the marks that its return sends,
// due since the lord's arrival, are the bar's own and go once, never as part of the re-read that closed the window.
TEST_F(ReadingAgainJourney, AReReadThatClosesItsWindowLeavesTheMarksDueToTheCityBarBeneathSentOnce) {
  // The marks of the features met on arrival go unanswered, so that they are still due.
  server->Withhold<CS_FunctionUnlock>();
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  Advance(40s);
  for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
    Tap("UnlockBtnWindow/close");
    Frame(3);
  }
  size_t before = 0;
  const auto marked = [&] {
    std::map<int32_t, int> times;
    const auto sent = server->Received<CS_FunctionUnlock>();
    for (size_t i = before; i < sent.size(); ++i) {
      for (const int32_t id : sent[i]->Ids) ++times[id];
    }
    return times;
  };
  const char* button = "MainCityWindow/Paid/linkpack/button/icon";
  ASSERT_TRUE(RunUntil([&] { return IsShown(button) && CanTap(button); }, 120s)) << AllTexts();
  Tap(button);
  ASSERT_TRUE(RunUntil([&] { return IsShown("LinkPackWindow"); }, 10s));
  Advance(40s);
  server->Restore<CS_FunctionUnlock>();
  before = server->Received<CS_FunctionUnlock>().size();

  // Read again as when the line comes back; the server refuses the chain's panel and the window closes.
  server->Refuse<CS_LinkPackPanel>();
  reported.clear();
  UIManager::Instance().ReadAgain();
  Advance(3s);
  server->Restore<CS_LinkPackPanel>();
  EXPECT_FALSE(IsShown("LinkPackWindow"));
  EXPECT_EQ(reported, std::vector<std::string>{});
  Advance(10s);
  for (int i = 0; i < 10 && IsShown("UnlockBtnWindow"); ++i) {
    Tap("UnlockBtnWindow/close");
    Frame(3);
  }
  // The daily sign-in, the festivals and the furnace, met on arrival.
  const std::map<int32_t, int> once = {{7, 1}, {8, 1}, {9, 1}};
  EXPECT_EQ(marked(), once) << "the marks due, each sent once on the bar's return";

  // Confirmed, they are not sent again, by another re-read or another return.
  UIManager::Instance().ReadAgain();
  Advance(10s);
  EXPECT_EQ(marked(), once);
  EXPECT_EQ(reported, std::vector<std::string>{});
}

// Every window of the pack, opened by its name and with each set of parameters that a table's link gives it, asks for
// data only when it reads again: first after an opening whose answers were all refused (as after a dropped line), while
// what the session holds is still to be asked for, then with what its opening showed and with each of its tabs chosen.
TEST_F(ReadingAgainJourney, EveryWindowReadAgainAsksForDataOnly) {
  AllowError("");  // a window opened without its arguments, or refused its answers, may log that it lacks them
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  Advance(3s);
  std::vector<std::pair<std::string, List<std::string>>> openings;
  const std::vector<std::string> windows = EveryWindow();
  ASSERT_GT(windows.size(), 100u);
  for (const std::string& name : windows) openings.emplace_back(name, List<std::string>{});
  std::set<std::pair<std::string, List<std::string>>> linked;
  for (const TableLink& link : EveryTableLink()) {
    if (!link.window.params.empty()) linked.emplace(link.window.name, link.window.params);
  }
  openings.insert(openings.end(), linked.begin(), linked.end());

  std::set<std::string> acts;
  const auto readAgain = [&](const std::string& as) {
    reported.clear();
    UIManager::Instance().ReadAgain();
    Frame(5);
    for (const std::string& what : reported) acts.insert(fmt::format("{}: {}", as, what));
    reported.clear();
  };
  for (const bool refused : {true, false}) {
    for (const auto& [name, params] : openings) {
      const int before = UIManager::Instance().WindowCount();
      const std::string as = fmt::format("{} ({}){}", name, fmt::join(params, ","), refused ? " refused" : "");
      try {
        if (refused) server->SetMood(sandbox::GameServer::Mood::Refusing);
        UIManager::Instance().OpenWindowByStrAndParam(name, params, kPopUp);
        if (refused) Advance(1s);  // the refusals come back before the line is well again
        Frame(3);
        server->SetMood(sandbox::GameServer::Mood::Normal);
        readAgain(as);
        // Each tab in turn, chosen as a tap chooses it; a choice may close the window or open another above it.
        const Ref<WindowBase> window = UIManager::Instance().FindWindow(name);
        if (!refused && window && window->node) {
          for (const Ref<UIToggleGroup>& group : window->node->GetAllInChildren<UIToggleGroup>(false)) {
            for (int index = 0; group && index < group->lists.Count(); ++index) {
              const Ref<UIToggleItem>& item = group->lists[index];
              if (!window || window->winStatus != WindowStatus::Active || !item || !item->node->ActiveInHierarchy())
                continue;
              group->Select(index);
              Frame(3);
              readAgain(fmt::format("{} tab {}", as, item->value));
            }
          }
        }
        // Each page that a tabbed window offers, shown as its button shows it.
        const Ref<CommonTabPageWindow> tabbed = UIManager::Instance().FindWindow(name).As<CommonTabPageWindow>();
        if (!refused && tabbed) {
          std::vector<int> codes;
          for (const auto& page : tabbed->Pages()) {
            if (page.Button && page.Button->node->ActiveInHierarchy()) codes.push_back(page.PageCode);
          }
          for (const int code : codes) {
            const Ref<CommonTabPageWindow> still = UIManager::Instance().FindWindow(name).As<CommonTabPageWindow>();
            if (!still || still->winStatus != WindowStatus::Active) break;
            still->ShowPage(code);
            Frame(5);
            readAgain(fmt::format("{} page {}", as, code));
          }
        }
      } catch (const std::exception& error) {
        ADD_FAILURE() << as << " threw: " << error.what();
      }
      server->SetMood(sandbox::GameServer::Mood::Normal);
      if (!BackToTheCity(before)) {
        ADD_FAILURE() << "the city went after " << as;
        return;
      }
    }
  }
  EXPECT_EQ(acts, std::set<std::string>{});
}

// What a window's opening asked for, read again it asks for again: a window that asks somewhere else than in its
// showing (an opening call that the opener makes) keeps, after a dropped line, a late reply or a new day, what it read
// first. Every window of the pack is opened by its name, and again with each set of parameters that a table's link
// gives it; the requests of its first frames must come again when it reads again, but those in the table below.
TEST_F(ReadingAgainJourney, EveryWindowReadAgainAsksAgainForWhatItsOpeningAskedFor) {
  AllowError("");  // a window opened without its arguments may log that it lacks them
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  Advance(3s);
  // Sent by an opening, and by a re-read never, for the reason given.
  const std::set<std::string> once = {
      "CS_FunctionUnlock",  // the mark that a feature's notice was seen
      "CS_Ping",            // the line's own beat, which no window sends
      "CS_HuangGong",       // entering the court, which logs the lord's visit
      "CS_WorldInfo",       // the world's cities, held for the session: a fresh opening reads what is held
  };
  std::vector<std::pair<std::string, List<std::string>>> openings;
  const std::vector<std::string> windows = EveryWindow();
  ASSERT_GT(windows.size(), 100u);
  for (const std::string& name : windows) openings.emplace_back(name, List<std::string>{});
  std::set<std::pair<std::string, List<std::string>>> linked;
  for (const TableLink& link : EveryTableLink()) {
    if (!link.window.params.empty()) linked.emplace(link.window.name, link.window.params);
  }
  openings.insert(openings.end(), linked.begin(), linked.end());

  std::vector<std::string> unasked;
  for (const auto& [name, params] : openings) {
    const int before = UIManager::Instance().WindowCount();
    std::vector<std::string> opening, reading;
    try {
      const size_t mark = server->ReceivedTotal();
      UIManager::Instance().OpenWindowByStrAndParam(name, params, kPopUp);
      Frame(5);
      opening = server->ReceivedNamesSince(mark);
      const Ref<WindowBase> window = UIManager::Instance().FindWindow(name);
      if (window && window->winStatus == WindowStatus::Active && window->node->ActiveInHierarchy()) {
        const size_t read = server->ReceivedTotal();
        UIManager::Instance().ReadAgain();
        Frame(5);
        reading = server->ReceivedNamesSince(read);
      } else {
        opening.clear();  // it went, or never stood: nothing to read again
      }
    } catch (const std::exception& error) {
      ADD_FAILURE() << name << " threw: " << error.what();
    }
    for (const std::string& asked : std::set<std::string>(opening.begin(), opening.end())) {
      if (!once.contains(asked) && std::ranges::find(reading, asked) == reading.end())
        unasked.push_back(fmt::format("{} ({}) {}", name, fmt::join(params, ","), asked));
    }
    reported.clear();
    if (!BackToTheCity(before)) {
      ADD_FAILURE() << "the city went after " << name;
      return;
    }
  }
  EXPECT_EQ(unasked, std::vector<std::string>{});
}

}  // namespace
// A count-down read a moment apart, in any of the client's formats, reads the same to the fresh-window check (a window
// opened afresh a second later across a minute's turn showed "4d 23h 58m" beside "4d 23h 59m"); what does not run with
// the clock is kept.
TEST_F(ReadingAgainJourney, ACountDownReadAMomentApartReadsTheSameAndOtherCountsStay) {
  BootIntoTheCity();
  ASSERT_FALSE(HasFatalFailure());
  for (const int at : {4 * 86400 + 23 * 3600 + 59 * 60, 86400, 3600, 61 * 60, 60, 61}) {
    for (const bool seconds : {false, true}) {
      for (const auto format : {&UIUtils::ToTimespanFormatStr, &UIUtils::ToTimespanFormatStrInShort}) {
        const std::string now = format(at, seconds), then = format(at - 1, seconds);
        EXPECT_EQ(test::WithoutRunningTime("Ends in " + now), test::WithoutRunningTime("Ends in " + then))
            << now << " and " << then;
      }
    }
  }
  for (const char* kept : {"Lv.5", "x10000", "VIP 4 Daily Gift", "Troops 800/800", "5 Gold", "Day 7", "3 of 5"})
    EXPECT_EQ(test::WithoutRunningTime(kept), kept);
}

}  // namespace game
