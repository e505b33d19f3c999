#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

enum class ContentType { Standard, Integer, Decimal, Alphanumeric, Email, Password };

// The text, caret and selection of an input field, apart from how they are drawn. Positions count code points, and the
// caret never lands inside a cluster.
class TextEditor {
 public:
  struct Rules {
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none.
    bool multiLine = false;

    bool operator==(const Rules&) const = default;
  };
  enum class Step { Character, Word };

  Rules rules;

  const std::u32string& Characters() const { return text_; }
  size_t Caret() const { return caret_; }
  size_t SelectionStart() const { return std::min(caret_, anchor_); }
  size_t SelectionEnd() const { return std::max(caret_, anchor_); }
  bool HasSelection() const { return caret_ != anchor_; }
  std::string Selection() const;

  // Replaces everything with as much of `text` as the rules admit. A caret at the end stays at the end.
  void Assign(std::string_view text);
  // Types what the rules admit of `text` over the selection. When they admit nothing, the selection stays.
  void Insert(std::string_view text);
  // Erases the selection, or else one step before (-1) or after (+1) the caret.
  void Erase(int direction, Step step = Step::Character);

  void MoveTo(size_t position, bool select = false);
  void Move(int direction, Step step, bool select);
  void SelectAll();
  void SelectWordAt(size_t position);

 private:
  bool Admits(char32_t c, std::u32string_view before, std::u32string_view after) const;
  size_t Neighbour(size_t position, int direction, Step step) const;

  std::u32string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
};

}  // namespace engine
