/*
 * Edits a string of code points with a caret and an anchor, between which the selection lies.
 * Insert() filters new characters through Admits(), cuts them to the limit and puts them in place
 * of the selection; Assign() empties the text and goes the same way. Erase() and Move() get their
 * target from Neighbour(), and MoveTo() clamps a position and moves it back to the start of its
 * cluster.
 */
#include "engine/text/TextEditor.h"

#include "engine/text/Unicode.h"

namespace engine {
namespace {

// ASCII only, so the digits of other scripts are refused in number fields.
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char32_t c) { return unicode::IsSpace(c) || c == '\n'; }

}  // namespace

std::string TextEditor::Selection() const {
  return unicode::Encode(text_.substr(SelectionStart(), SelectionEnd() - SelectionStart()));
}

// `before` includes what was already accepted from the same insertion, so pasting "1.2.3" into an
// empty decimal field gives "1.23".
bool TextEditor::Admits(char32_t c, std::u32string_view before, std::u32string_view after) const {
  if (c == '\n' || c == '\t') return rules.multiLine && rules.contentType == ContentType::Standard;
  if (unicode::IsControl(c)) return false;
  const auto isFirstOf = [&](char32_t mark) { return c == mark && !before.contains(mark) && !after.contains(mark); };
  switch (rules.contentType) {
    case ContentType::Integer:
    case ContentType::Decimal:
      // Nothing may go in front of a leading minus.
      if (after.starts_with(U'-')) return false;
      return IsDigit(c) || (c == '-' && before.empty()) ||
             (rules.contentType == ContentType::Decimal && isFirstOf('.'));
    case ContentType::Alphanumeric: return IsLetterOrDigit(c);
    case ContentType::Email:
      return IsLetterOrDigit(c) || isFirstOf('@') || std::u32string_view(U".!#$%&'*+-/=?^_`{|}~").contains(c);
    case ContentType::Standard:
    case ContentType::Password: break;
  }
  return true;
}

void TextEditor::Assign(std::string_view text) {
  // npos stands for "at the end"; MoveTo() clamps it to the new length, whatever the rules let
  // through.
  const size_t caret = caret_ == text_.size() ? text_.npos : caret_;
  text_.clear();
  // Insert() cuts the text at these positions, so they must not point past the emptied string.
  caret_ = anchor_ = 0;
  Insert(text);
  MoveTo(caret);
}

void TextEditor::Insert(std::string_view text) {
  const size_t start = SelectionStart();
  const std::u32string after = text_.substr(SelectionEnd());
  std::u32string result = text_.substr(0, start);
  for (const char32_t c : unicode::Decode(text)) {
    if (Admits(c, result, after)) result += c;
  }
  if (rules.characterLimit > 0) {
    const size_t limit = rules.characterLimit;
    // Only the new characters are cut, never those behind the selection. With a limit of 10, 3
    // characters before and 4 after, `end` is 6 and 3 new ones stay. If those behind already fill
    // the limit, `end` is `start` and nothing is inserted.
    size_t end = std::max(start, limit - std::min(limit, after.size()));
    while (end > start && unicode::ContinuesCluster(result, end)) --end;
    result.resize(std::min(end, result.size()));
  }
  if (result.size() == start) return;
  caret_ = anchor_ = result.size();
  text_ = result + after;
}

void TextEditor::Erase(int direction, Step step) {
  // Moving the caret away from the anchor makes the step itself the selection to erase. At the
  // edge of the text it is empty and nothing goes.
  if (!HasSelection()) caret_ = Neighbour(caret_, direction, step);
  const size_t start = SelectionStart();
  text_.erase(start, SelectionEnd() - start);
  caret_ = anchor_ = start;
}

void TextEditor::MoveTo(size_t position, bool select) {
  caret_ = std::min(position, text_.size());
  while (unicode::ContinuesCluster(text_, caret_)) --caret_;
  if (!select) anchor_ = caret_;
}

void TextEditor::Move(int direction, Step step, bool select) {
  if (HasSelection() && !select) {
    // With 2 to 5 selected, a move left lands on 2 and a move right on 5, without a further step.
    MoveTo(direction < 0 ? SelectionStart() : SelectionEnd());
  } else {
    MoveTo(Neighbour(caret_, direction, step), select);
  }
}

void TextEditor::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void TextEditor::SelectWordAt(size_t position) {
  if (rules.contentType == ContentType::Password) return SelectAll();
  // Caret and anchor start together and spread to both sides. On the blank of "ab cd" only the
  // anchor moves, which selects "ab".
  MoveTo(position);
  while (anchor_ > 0 && !IsBlank(text_[anchor_ - 1])) --anchor_;
  while (caret_ < text_.size() && !IsBlank(text_[caret_])) ++caret_;
}

size_t TextEditor::Neighbour(size_t position, int direction, Step step) const {
  const size_t limit = direction < 0 ? 0 : text_.size();
  const auto advance = [&] { direction < 0 ? --position : ++position; };
  if (step == Step::Word) {
    if (rules.contentType == ContentType::Password) return limit;  // Word stops would show where its blanks are.
    // Blanks first, then the word: in "ab cd" a step left from 5 stops at 3, and the next one at
    // 0.
    for (const bool blank : {true, false}) {
      while (position != limit && IsBlank(text_[direction < 0 ? position - 1 : position]) == blank) advance();
    }
  } else if (position != limit) {
    advance();
  }
  while (unicode::ContinuesCluster(text_, position)) advance();
  return position;
}

}  // namespace engine
