#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "social/mail/MailBaseWindow.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIContentHeightFitter;
class UIGridCount;
class UISelectGroup;

/// An escort caravan's report: its target, where it met trouble, how it ended, what was lost and what remains.
class EscortReportWindow : public MailBaseWindow {
  REFLECTED;

 public:
  Ptr<EscortMailInfo> specialMailData;
  Ref<Button> fightCordBtn, targetCordBtn;
  Ref<Text> fightCordLbl, targetCordLbl, timeLbl, tarName;
  Ref<Image> tarImg;
  Ref<UISelectGroup> win;
  Ref<Node> lostWarning, robTitle, lastTitle;
  Ref<UIGridCount> robCount, lastCount;
  List<Ref<UIContentHeightFitter>> fitters;

  void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) override;
  void AddListener() override;
  void RemoveListener() override;
  void FightCordBtn();
  void TargetCordBtn();
  void FightReplay();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

  void InitTop();
  void InitItems();
  void InitLeftItems();
};

}  // namespace game
