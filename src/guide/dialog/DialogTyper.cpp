/*
 * Reveals a text in WordText step by step, working on decoded characters so that a multi-byte one
 * is never split, and asks the caller's check before each step.
 */
#include "guide/dialog/DialogTyper.h"

#include "common/text/Utf8.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(DialogTyper, Component, FIELDS(WordText, TextInterval));

Task<> DialogTyper::Run(std::string word, Callback<bool()> onEachCharCheck) {
  const std::u32string characters = Utf8::Decode(word);
  std::u32string shown;
  WordText->SetText("");
  for (size_t i = 0; i < characters.size(); ++i) {
    if (onEachCharCheck && !onEachCharCheck()) co_return;
    if (characters[i] == U'<') {
      // The second '>' ends the run: "<b>hi</b>" appears whole in one step.
      int closings = 0;
      for (; i < characters.size(); ++i) {
        shown += characters[i];
        if (characters[i] == U'>' && ++closings == 2) break;
      }
      if (i == characters.size()) --i;
    } else {
      shown += characters[i];
    }
    WordText->SetText(Utf8::Encode(shown));
    co_await WaitSeconds(TextInterval, this);
  }
}

}  // namespace game
