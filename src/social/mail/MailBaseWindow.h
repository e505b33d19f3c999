#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Button;
class Text;
class ScrollRect;
}  // namespace engine

namespace game {

class EmojiText;
class UIContentHeightFitter;
class UIGridCount;

/// What every mail's detail view shares: the mail and its report, and the delete, receive, share, save and reply
/// buttons with their flows. It sits inside a host (the mailbox, or the pop-up of a mail opened from chat); a subclass
/// fills the body for one kind of mail. Any button may be left out of a layout.
class MailBaseWindow : public Component {
  REFLECTED;

 public:
  Ptr<MailInfo> mailData;
  Ptr<SpecialMail> specialMail;
  Ref<Button> closeBtn, shareBtn, deleteBtn, recieveBtn, analysisBtn, replayBtn, replyBtn, collectBtn;
  Ref<Text> getBtnLbl, saveLbl;
  Ref<Node> saveObj, unSaveObj;
  /// False for a mail shown read-only, as one opened from a chat link is.
  bool showBtn = true;
  /// After a confirmed, successful deletion.
  Event<const Ptr<MailInfo>&> OnMailDelete;

  virtual void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show);
  virtual void Replay();
  virtual void Reply();
  virtual Task<> Collect();
  virtual void AddListener();
  virtual void RemoveListener();

  void InitBtn(bool show);
  void SetSaveState(bool save);
  void SetRecieveBtnState(bool enable);
  void Delete();
  Task<> Recieve();
  void ShowItemTipsRes();
  /// Asks where, then posts the whole mail to that channel as a link.
  void Share();
  Task<> ShareMail(ChatChanel type);
  void Analysis();
  /// Hides the view; a subclass does so when the report it needs is missing.
  void FinishWindow();
};

/// A mail without a report: a notice, a gift with attachments, or another player's message with a reply button and
/// the first web address of its words offered to the browser.
class NormalMailWindow : public MailBaseWindow {
  REFLECTED;

 public:
  static constexpr int top = 85;
  static constexpr int bottom = 112;

  Ref<EmojiText> contentLbl;
  Ref<Text> senderLbl, titleLbl, timeLbl;
  Ref<ScrollRect> scroll;
  Ref<UIGridCount> gridCount;
  Ref<UIContentHeightFitter> rewardFitter, contentFitter;
  Ref<Node> bgRect, scrollRect, itemBgRect;
  Ref<Node> OpenUrlBtn;
  std::optional<std::string> url;

  void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) override;
  void Reply() override;
  void AddListener() override;
  void RemoveListener() override;
  void OnUrlBtnClick();
  void InitData();
  void InitItems();
  void CheckUrl(std::string_view mailContent);
  void SetScrollRect(bool hasBottom);

  /// The first address after "http://" up to a space, or none.
  static std::optional<std::string> FindUrl(std::string_view mailContent);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// The paper's height is known once laid out: the words' area follows it.
  void OnUpdate() override;

 private:
  bool hasBottom_ = false;
  float paperHeight_ = -1;
};

}  // namespace game
