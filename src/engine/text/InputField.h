#pragma once

#include <string>

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Event.h"
#include "engine/text/Text.h"
#include "engine/text/TextEditor.h"

namespace engine {

class InputMarks;

/// A box to type in. It makes its own labels, caret and clipping, inside whatever graphic its node has:
///
///     <Image sprite="Field" component="InputField" placeholder="@10963" characterLimit="12" onEndEdit="Rename"/>
///
/// Enter ends the editing, or in a multi-line field starts a line. Escape puts back what was there and ends it.
class InputField : public Selectable, public DragHandler, public WheelHandler {
  REFLECTED;

  InputField();

  /// The text changed, by typing or through `SetText`.
  Event<std::string> onValueChanged;
  /// It lost the focus, for whatever reason but being hidden.
  Event<std::string> onEndEdit;
  /// Enter was pressed; comes after `onEndEdit`.
  Event<std::string> onSubmit;
  /// The text can be selected and copied but not changed.
  bool readOnly = false;

  const std::string& Text() const { return text_; }
  /// Keeps only what the content type and the limit admit.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);
  void SetPlaceholder(std::string_view text);

  ContentType GetContentType() const { return contentType_; }
  void SetContentType(ContentType type);
  /// In characters; 0 for none.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  /// `Select()` starts the editing.
  bool IsEditing() const { return editing_; }
  void EndEditing();
  int CaretPosition() const { return static_cast<int>(editor_.Caret()); }
  void SetCaretPosition(int position);
  void SelectAll();

  /// None until it has been active.
  Ref<engine::Text> Label() const { return label_; }

  void OnPointerDown(PointerEvent& event) override;
  bool AcceptsDrag(const PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnWheel(PointerEvent& event) override;
  void OnSelected() override;
  void OnDeselected() override;
  void OnTyping(const InputEvent& event) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnNodeChanged(NodeChange change) override;

 private:
  void OnUpdate() override;

  void HandleKey(const InputEvent& event);
  void HandleShortcut(Key key);
  void MoveByLines(int lines, bool select);
  void MoveToLineEdge(int direction, bool select);
  size_t PositionAt(Vec2 screenPoint);
  void StopEditing();

  void Commit();
  void Refresh();
  std::string ShownText() const;
  size_t ShownCaret() const;
  void ScrollTo(Vec2 scroll);
  void RefreshMarks();

  std::string text_;
  Translatable placeholder_;
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  bool multiLine_ = false;
  int fontSize_ = 22;
  TextAlign align_ = TextAlign::Left;
  Insets padding_{6, 12, 6, 12};
  Color textColor_;
  Color selectionColor_{0.4f, 0.62f, 1, 0.45f};

  TextEditor editor_;
  std::u32string composition_;
  size_t compositionCursor_ = 0;
  std::string textBeforeEditing_;
  bool editing_ = false;
  bool needsRefresh_ = false;
  bool caretShown_ = false;
  double blinkStart_ = 0;

  Ref<Node> content_;  // Moves inside the clipped view to scroll.
  Ref<engine::Text> label_, hint_;
  Ref<InputMarks> marks_;
};

}  // namespace engine
