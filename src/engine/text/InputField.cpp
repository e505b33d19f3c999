/*
 * Lets the player type into a node: a TextEditor holds the characters, caret and selection, and a
 * label, a placeholder and a sheet of marks show them. Typing changes the editor and goes through
 * Commit, which copies the characters to text_, redraws through Refresh and raises the change
 * event; pointer handlers only move the caret or selection and call Refresh. Text still being
 * composed by an input method stays out of the editor and is spliced into the label at the caret.
 * Label and editor positions therefore agree throughout only while nothing is being composed.
 * Gaining the focus starts the editing, losing it ends it.
 */
#include "engine/text/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Mask.h"
#include "engine/input/Pointers.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Unicode.h"

namespace engine {

/// The caret, the selection and the line under composed text.
class InputMarks : public Graphic {
  REFLECTED;

  using Marks = std::vector<std::pair<Rect, Color>>;

  InputMarks() { raycastTarget_ = false; }

  void Show(Marks marks) {
    if (std::exchange(marks_, marks) != marks) SetMeshDirty();
  }

  // Long text runs past the node's rectangle and its marks go with it, so the rectangle is widened
  // to take in each mark.
  Rect Reach() override {
    Rect reach = node->LocalRect();
    for (const auto& [rect, color] : marks_)
      reach = Rect::FromMinMax(glm::min(reach.Min(), rect.Min()), glm::max(reach.Max(), rect.Max()));
    return reach;
  }

 protected:
  void BuildMesh(GraphicMesh& mesh) override {
    for (const auto& [rect, color] : marks_) mesh.AddRect(rect, {}, color);
  }

 private:
  Marks marks_;
};

namespace {

constexpr float kCaretWidth = 2;
constexpr float kUnderlineHeight = 1.5f;
constexpr float kPlaceholderAlpha = 0.45f;
constexpr double kBlinkSeconds = 0.53;
constexpr char32_t kPasswordMask = U'*';

// A copy of a live field already has its parts.
Ref<Node> Part(Ref<Node> parent, std::string_view name, Insets insets = {}) {
  Ref<Node> part = parent->Find(name);
  if (!part) part = Node::Create(name, parent);
  part->SetLayer(parent->Layer());
  part->SetAnchors({0, 0}, {1, 1});
  part->SetOffsets({insets.left, insets.bottom}, {-insets.right, -insets.top});
  return part;
}

}  // namespace

COMPONENT(InputMarks, Graphic);

COMPONENT(InputField, Selectable,
          FIELDS(text_, placeholder_, contentType_, characterLimit_, multiLine_, readOnly, fontSize_, align_, padding_,
                 textColor_, selectionColor_, onValueChanged, onEndEdit, onSubmit));

InputField::InputField() { pressedTint = hoverTint = kWhite; }

void InputField::OnCreate() {
  Selectable::OnCreate();
  // The view is wider than the text's box by a caret on each side, so that one at either end shows whole.
  // A single line is clipped only at its ends, so that a low field does not cut its letters.
  const float top = multiLine_ ? padding_.top : 0, bottom = multiLine_ ? padding_.bottom : 0;
  const Ref<Node> view = Part(node, "view", {top, padding_.right - kCaretWidth, bottom, padding_.left - kCaretWidth});
  view->GetOrAdd<Mask>();
  // The caret's width that the view gave away is taken back here, so the text still starts at the
  // padding: 12 on the left is 10 for the view and 2 for the content.
  content_ = Part(view, "content", {padding_.top - top, kCaretWidth, padding_.bottom - bottom, kCaretWidth});
  marks_ = Part(content_, "marks")->GetOrAdd<InputMarks>();
  hint_ = Part(content_, "placeholder")->GetOrAdd<engine::Text>();
  label_ = Part(content_, "label")->GetOrAdd<engine::Text>();

  // The alignments run in rows of three, so the remainder is the column. A multi-line field keeps
  // that column but takes it from the first row, whatever row was set.
  const int column = static_cast<int>(align_) % 3;
  for (const Ref<engine::Text>& text : {label_, hint_}) {
    text->SetFontSize(fontSize_);
    text->SetWrap(multiLine_);
    text->SetAlignment(multiLine_ ? static_cast<TextAlign>(column) : align_);
    text->SetColor(text == label_ ? textColor_ : textColor_.WithAlpha(textColor_.a * kPlaceholderAlpha));
  }
  // Typed tags must show as they are, and label positions must match the editor's characters.
  label_->SetRichText(false);
  if (placeholder_.Id() != 0) {
    hint_->SetTextId(placeholder_.Id());
  } else {
    hint_->SetText(placeholder_.Words());
  }
  SetTextWithoutNotify(text_);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Refresh();
}

void InputField::OnDisable() {
  // Comes first, so that a deselection that follows finds editing_ false and neither commits nor
  // raises onEndEdit.
  StopEditing();
  Selectable::OnDisable();
}

void InputField::OnNodeChanged(NodeChange change) {
  Selectable::OnNodeChanged(change);
  if (change == NodeChange::Resized) needsRefresh_ = true;
}

void InputField::OnUpdate() {
  if (std::exchange(needsRefresh_, false)) Refresh();
  if (!editing_) return;
  if (!IsUsable()) return EndEditing();
  const bool shown = std::fmod(Time::RealNow() - blinkStart_, 2 * kBlinkSeconds) < kBlinkSeconds;
  if (std::exchange(caretShown_, shown) != shown) RefreshMarks();
}

void InputField::SetText(std::string_view text) {
  const std::string before = text_;
  SetTextWithoutNotify(text);
  if (text_ != before) onValueChanged.Raise(text_);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  const TextEditor::Rules rules{contentType_, characterLimit_, multiLine_};
  // A handler that writes back what was typed must not disturb the selection.
  if (std::exchange(editor_.rules, rules) != rules || unicode::Decode(text) != editor_.Characters())
    editor_.Assign(text);
  // Read back from the editor, which may have dropped characters. Assigned last because `text` can
  // be a view of text_ itself, as in SetContentType.
  text_ = unicode::Encode(editor_.Characters());
  Refresh();
}

void InputField::SetPlaceholder(std::string_view text) {
  placeholder_ = Translatable(text);
  if (hint_) hint_->SetText(text);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  SetText(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit;
  SetText(text_);
}

void InputField::SetCaretPosition(int position) {
  editor_.MoveTo(std::max(position, 0));
  Refresh();
}

void InputField::SelectAll() {
  editor_.SelectAll();
  Refresh();
}

void InputField::OnSelected() {
  Selectable::OnSelected();
  // Being selected again while editing changes nothing, so textBeforeEditing_ keeps what Escape
  // restores.
  if (!IsUsable() || std::exchange(editing_, true)) return;
  textBeforeEditing_ = text_;
  SelectAll();
}

void InputField::OnDeselected() {
  Selectable::OnDeselected();
  if (!editing_) return;
  // A syllable that is still being composed counts as typed: the player sees it there when tapping "Send".
  editor_.Insert(unicode::Encode(composition_));
  // Must come before Commit: the composition is in the editor by now, and ShownText would add it a
  // second time if it were not cleared. With editing_ still set, Refresh could also start the text
  // entry again.
  StopEditing();
  Commit();
  onEndEdit.Raise(text_);
}

void InputField::EndEditing() {
  if (editing_) Focus::Select({});
}

void InputField::StopEditing() {
  if (!std::exchange(editing_, false)) return;
  composition_.clear();
  Input::StopTextEntry();
}

size_t InputField::PositionAt(Vec2 screenPoint) {
  const auto local = CanvasSpace::ScreenToLocal(label_->node, screenPoint);
  return local ? label_->CharacterAt(*local) : editor_.Caret();
}

void InputField::OnPointerDown(PointerEvent& event) {
  Selectable::OnPointerDown(event);
  // A field can be selected without editing, for instance if it was not usable at the time; the
  // press then starts it.
  if (!editing_) OnSelected();
  // While composing, label positions after the caret count the composed text too and are not
  // positions in the editor.
  if (!editing_ || !composition_.empty()) return;
  const size_t position = PositionAt(event.position);
  if (event.clickCount >= 2) {
    editor_.SelectWordAt(position);
  } else {
    editor_.MoveTo(position, Input::IsHeld(Key::LeftShift) || Input::IsHeld(Key::RightShift));
  }
  Refresh();
}

// A vertical swipe over a one-line field is meant for the list around it.
bool InputField::AcceptsDrag(const PointerEvent& event) {
  const Vec2 moved = glm::abs(event.position - event.pressPosition);
  return editing_ && (multiLine_ || moved.x >= moved.y);
}

void InputField::OnDrag(PointerEvent& event) {
  if (!editing_ || !composition_.empty()) return;
  editor_.MoveTo(PositionAt(event.position), true);
  Refresh();
}

void InputField::OnWheel(PointerEvent& event) {
  // A wheel.y of 1 lowers the content by one line's height, towards the start of the text;
  // ScrollTo keeps it in range.
  if (multiLine_)
    return ScrollTo(content_->AnchoredPosition() - Vec2(0, event.wheel.y * label_->CharacterBox(0).height));
  Pointers::Bubble(node->Parent(), PointerAction::Wheel, event);
}

void InputField::OnTyping(const InputEvent& event) {
  if (!editing_) return;
  if (event.kind == InputEvent::Kind::KeyDown) {
    Input::Consume(event.key);
    if (composition_.empty()) HandleKey(event);  // Otherwise the keys are the input method's.
  } else if (readOnly) {
    return;
  } else if (event.kind == InputEvent::Kind::Text) {
    composition_.clear();
    editor_.Insert(event.text);
  } else if (event.kind == InputEvent::Kind::Composition) {
    composition_ = unicode::Decode(event.text);
    // A cursor of zero or below counts as the end, and one beyond the text is cut to its length.
    compositionCursor_ = event.cursor > 0 ? std::min<size_t>(event.cursor, composition_.size()) : composition_.size();
    if (!composition_.empty() && editor_.HasSelection()) editor_.Erase(-1);
  }
  // Handlers of onEndEdit and onSubmit run inside HandleKey and may have destroyed the field.
  if (!IsDestroyed()) Commit();
}

void InputField::HandleKey(const InputEvent& event) {
  // AltGr arrives as Ctrl with Alt on Windows, so that pair does not count as control and its
  // letters start no shortcuts.
  const bool select = event.modifiers.shift, control = event.modifiers.control && !event.modifiers.alt;
  const auto step = control ? TextEditor::Step::Word : TextEditor::Step::Character;
  switch (event.key) {
    case Key::Left: return editor_.Move(-1, step, select);
    case Key::Right: return editor_.Move(+1, step, select);
    case Key::Up: return MoveByLines(-1, select);
    case Key::Down: return MoveByLines(+1, select);
    case Key::Home: return control ? editor_.MoveTo(0, select) : MoveToLineEdge(-1, select);
    case Key::End: return control ? editor_.MoveTo(editor_.Characters().size(), select) : MoveToLineEdge(+1, select);
    case Key::Backspace:
    case Key::Delete:
      if (!readOnly) editor_.Erase(event.key == Key::Delete ? +1 : -1, step);
      return;
    case Key::Enter:
      if (multiLine_ && !readOnly) return editor_.Insert("\n");
      // Ending comes first because it commits the text that onSubmit hands over. A read-only
      // multi-line field gets here too.
      EndEditing();
      return onSubmit.Raise(text_);
    // Restored before the focus goes, so that onEndEdit is raised with the old text.
    case Key::Escape: SetText(textBeforeEditing_); return EndEditing();
    default:
      if (control) HandleShortcut(event.key);
  }
}

void InputField::HandleShortcut(Key key) {
  if (key == Key::A) editor_.SelectAll();
  if (key == Key::V && !readOnly) editor_.Insert(Input::Clipboard());
  if ((key == Key::C || key == Key::X) && editor_.HasSelection() && contentType_ != ContentType::Password) {
    Input::SetClipboard(editor_.Selection());
    if (key == Key::X && !readOnly) editor_.Erase(-1);
  }
}

void InputField::MoveByLines(int lines, bool select) {
  const TextLayout& layout = label_->CurrentLayout();
  const size_t line = layout.places.at(editor_.Caret()).line;
  // With no line to go to, Up on the first line moves to its start and Down on the last to its
  // end.
  if (line == (lines < 0 ? 0 : layout.lines.size() - 1)) return MoveToLineEdge(lines, select);
  const Rect caret = label_->CharacterBox(editor_.Caret());
  // Aims one line height above or below the caret's middle. Since y grows upwards, Down from -12
  // with a height of 24 looks at -36.
  editor_.MoveTo(label_->CharacterAt({caret.x, caret.Center().y - static_cast<float>(lines) * caret.height}), select);
}

void InputField::MoveToLineEdge(int direction, bool select) {
  const float y = label_->CharacterBox(editor_.Caret()).Center().y;
  // An infinitely distant x finds the first or last position of the line at this height.
  editor_.MoveTo(label_->CharacterAt({direction < 0 ? -INFINITY : INFINITY, y}), select);
}

void InputField::Commit() {
  const std::string before = std::exchange(text_, unicode::Encode(editor_.Characters()));
  Refresh();
  // Raised last, when text_ and the label already agree, because a handler may call SetText.
  if (text_ != before) onValueChanged.Raise(text_);
}

std::string InputField::ShownText() const {
  std::u32string shown = editor_.Characters();
  shown.insert(editor_.Caret(), composition_);
  // One mask for each character, composed ones included, leaves the label's positions unchanged.
  if (contentType_ == ContentType::Password) std::ranges::fill(shown, kPasswordMask);
  return unicode::Encode(shown);
}

void InputField::Refresh() {
  if (!label_) return;
  label_->SetText(ShownText());
  // Judged by the label, so the placeholder also goes while a first syllable is being composed.
  hint_->SetActive(label_->Value().empty());

  const Rect caret = label_->CharacterBox(editing_ ? ShownCaret() : 0);
  const Rect view = content_->LocalRect();
  const Vec2 least = view.Min() - caret.Min(), most = view.Max() - Vec2(caret.x, caret.Max().y);
  // Scrolls just far enough to show the caret: in a view from 0 to 100, a caret at x 130 makes
  // `most` -30, so a scroll of 0 becomes -30.
  ScrollTo(glm::min(glm::max(content_->AnchoredPosition(), least), most));

  caretShown_ = true;
  blinkStart_ = Time::RealNow();
  RefreshMarks();
  if (editing_ && !readOnly) {
    const Ref<Node> space = label_->node;
    Input::StartTextEntry(Rect::FromMinMax(CanvasSpace::LocalToScreen(space, caret.Min()),
                                           CanvasSpace::LocalToScreen(space, {caret.x + kCaretWidth, caret.Max().y})));
  }
}

// With the editor's caret at 3 and the composition's cursor at 2, this is 5.
size_t InputField::ShownCaret() const { return editor_.Caret() + (composition_.empty() ? 0 : compositionCursor_); }

// No further than it takes to bring the text's far ends into view.
void InputField::ScrollTo(Vec2 scroll) {
  const Rect first = label_->CharacterBox(0), last = label_->CharacterBox(label_->CurrentLayout().ShownCount());
  const Rect view = content_->LocalRect();
  const Vec2 least = glm::min(view.Max() - Vec2(last.x, first.Max().y), Vec2(0));
  const Vec2 most = glm::max(view.Min() - Vec2(first.x, last.y), Vec2(0));
  // Text from 0 to 150 in a view from 0 to 100 may scroll from -50 to 0; text that fits gets 0 for
  // both ends and stays put. Text that overflows on the left gets a positive `most` instead.
  scroll = glm::clamp(scroll, least, most);
  content_->SetAnchoredPosition(multiLine_ ? Vec2(0, scroll.y) : Vec2(scroll.x, 0));
}

void InputField::RefreshMarks() {
  InputMarks::Marks marks;
  if (editing_) {
    for (size_t i = editor_.SelectionStart(); i < editor_.SelectionEnd(); ++i) {
      marks.emplace_back(label_->CharacterBox(i), selectionColor_);
    }
    for (size_t i = 0; i < composition_.size(); ++i) {
      // ShownText puts the composition at the caret, so its characters start there in the label.
      const Rect box = label_->CharacterBox(editor_.Caret() + i);
      marks.emplace_back(Rect{box.x, box.y, box.width, kUnderlineHeight}, textColor_);
    }
    if (caretShown_ && !editor_.HasSelection()) {
      const Rect box = label_->CharacterBox(ShownCaret());
      marks.emplace_back(Rect{box.x - kCaretWidth / 2, box.y, kCaretWidth, box.height}, textColor_);
    }
  }
  marks_->Show(std::move(marks));
}

}  // namespace engine
