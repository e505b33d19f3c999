#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace game {

/// The mailbox's page for writing a mail: receivers, title and words, each kept free of size and weight tags as
/// typed, checked, then sent to every receiver at once; the receivers it did not reach are named in red.
class EmojiPanel;
class EmojiText;
class MailEmojView;
class RecieverView;

class SendMailWindow : public Component {
  REFLECTED;

 public:
  enum class InputType { NameInput = 0, TitleInput = 1, ContentInput = 2 };
  static constexpr int kMaxContentLength = 100;

  Ref<Button> sendBtn, recieverBtn, emojBtn, heroBtn, itemBtn;
  Ref<EmojiPanel> emojPanel;
  Ref<MailEmojView> emojView;
  Ref<RecieverView> recieverView;
  Ref<InputField> nameInput, titleInput, contentInput;
  MailType type{4};
  InputType inputType = InputType::NameInput;
  bool first = true;

  void SetMailType(MailType mailType);
  void SetName(std::string name);
  Task<> SendBtn();
  /// Loads the recent contacts and the block list, then opens the chooser.
  Task<> RecieverBtn();
  void CloseRecieverView();
  void AddRecieverName(std::string name);
  void AddContent(std::string content);
  void EmojBtn();
  /// Opens the panel of the player's heroes, or of the bag's goods, whose names a pick adds to the words.
  void HeroBtn();
  void ItemBtn();
  void CloseEmojView();
  /// Adds an emoji's key to the title when it was edited last, else to the words.
  void AddContentFromText(const Ref<EmojiText>& content);
  void OnNameChanged(std::string text);
  void OnTitleChanged(std::string text);
  void OnContentChanged(std::string text);
  void ResetInput();

  /// The names of a receiver field, parted by ";" or its full-width form, as typed; empty pieces are no receivers.
  static List<std::string> SplitReceivers(std::string_view field);
  /// The length as the limit counts it, in UTF-16 units.
  static int CountedLength(std::string_view text);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Clean(const Ref<InputField>& field, InputType kind, const std::string& text);
};

}  // namespace game
