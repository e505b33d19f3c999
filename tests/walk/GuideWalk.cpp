// The tutorial, as its steps send it.

#include <regex>

#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "protocol/guide/Progress.h"
#include "ui/localisation/LanguageManager.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// The guide's words as it hands the new lord the reward: "Here are 500 gold ...".
constexpr int kRewardWords = 69301;
// The id under which GoldInTheWords files the amount it reads.
constexpr int kGold = 10;

// Reads the amount out of the localised sentence, so the figure expected is the one the player is
// told. "Here are 500 gold" captures "500" and gives {10: 500}; words without such a phrase give
// empty goods.
Goods GoldInTheWords(int text) {
  std::smatch match;
  // Kept in a local because the match holds iterators into this string and is read after the
  // search.
  const std::string words = game::ToLanguage(text);
  // Takes the first unbroken run of digits followed by one space and "gold", in lower case.
  if (!std::regex_search(words, match, std::regex(R"((\d+) gold)"))) return {};
  return {{kGold, std::stoll(match[1].str())}};
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

// The manager sends the claim here, and a second claim is to be refused.
WALK_ROWS(Guide) {
  return {
      Row{.request = "CS_GetNewPlayerReward",
          .what = "the tutorial's step with the heroes claims the new lord's gold, as its words promise",
          .shown = [](Walk&) { return GoldInTheWords(kRewardWords); },
          .send = [](Walk& w) { w.Await(game::GameDocument::Instance()->GuideManager->GetGuideReward()); },
          .again = Again::Refused},
  };
}

// Post sends the bare message, without the guide's manager. The dialog's id, 3121, has to be the
// same in the command and in the message.
WALK_QUIET(Guide) {
  return {
      Quiet{"CS_Dialog", "tells the server that a story dialog was read; the stand-in keeps nothing of it",
            [](Walk& w) { w.Command("dialog 3121"); },
            [](Walk& w) { w.Post(game::CS_Dialog{.AnswerIndex = 0, .Type = 3121}); }},
      Quiet{"CS_SaveMustNewPlayer",
            "saves the tutorial's progress, which the next log-in brings back",
            {},
            [](Walk& w) { w.Post(game::CS_SaveMustNewPlayer{.Schedule = 20111}); }},
      Quiet{"CS_SaveEventNewPlayer",
            "saves which of the tutorial's events have been shown",
            {},
            [](Walk& w) { w.Post(game::CS_SaveEventNewPlayer{.Schedule = 1}); }},
  };
}

// The first claim is made in the preparation, so the one that is sent is already the second.
WALK_UNTAPPED(Guide) {
  return {
      Untapped{.request = "CS_GetNewPlayerReward",
               .what = "claims the new lord's gold again, the tutorial's step with the heroes long passed",
               .prepare = [](Walk& w) { w.Await(game::GameDocument::Instance()->GuideManager->GetGuideReward()); },
               .send = [](Walk& w) { return w.Operate(game::CS_GetNewPlayerReward{}); }},
  };
}
