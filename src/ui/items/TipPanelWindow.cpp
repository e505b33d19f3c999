/*
 * Shows help texts in pop-up windows. A click on a help button either reveals an object or picks a
 * text and a title, opens the panel and hands both to RenderText, which wraps the words in a
 * one-block document for RenderXml. The colour window takes no part in this and sets its two texts
 * directly.
 */
#include "ui/items/TipPanelWindow.h"

#include "common/text/TextId.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/items/XmlTextUIReanderer.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kTipsTitle{10682};
constexpr int kDefaultHelp = 20021;

std::string Title(std::string_view tittle) { return tittle == "提示" ? ToLanguage(kTipsTitle) : std::string(tittle); }

}  // namespace

COMPONENT(TipPanelWindow, WindowBase, FIELDS(RenderView, TittleText, ScollView), ACTIONS(OnClose));
COMPONENT(TipPanelColorWindow, WindowBase, FIELDS(text, tittleTxt));
COMPONENT(HelpButton, Component, OPTIONAL(TipMssgId, Text, TittleId, GameObject, type), ACTIONS(OnButtonClick));

void TipPanelWindow::RenderXml(std::string_view xml, std::string_view tittle) {
  if (_xmlNodeRoot) _xmlNodeRoot->Destroy();
  // The scroll view's width is read below, so the layout has to be up to date first.
  Layout::RebuildNow(node);
  // As wide as the scroll view, less the margins of the column that holds the document.
  const Insets margins = RenderView->Get<LayoutGroup>() ? RenderView->Get<LayoutGroup>()->Padding() : Insets{};
  // A scroll view 600 wide with side margins of 20 and 30 gives a document 550 wide.
  _xmlNodeRoot = XmlTextUIReanderer::Render(xml, RenderView, ScollView->Size().x - margins.left - margins.right);
  TittleText->SetText(Title(tittle));
}

void TipPanelWindow::RenderText(std::string_view text, std::string_view tittle) {
  // The words stand in a single-quoted attribute, which an unescaped apostrophe would end early.
  RenderXml(Concat("<xml> <node type = 'text' fontSize='20' color='0.7568628,0.7647059,0.7647059,1' marginTop = '19' "
                   "textValue = '",
                   XmlTextUIReanderer::Escape(text), "' /> </xml> "),
            tittle);
}

void TipPanelWindow::OnClose() { FinishWindow(); }

void TipPanelColorWindow::Show(std::string_view content, std::string_view tittle) {
  text->SetText(content);
  tittleTxt->SetText(tittle);
}

void HelpButton::OnButtonClick() {
  // With this type but no object set, the click goes on to the tip table below.
  if (type == HelpButonTexType::GameObject && GameObject) {
    GameObject->SetActive(true);
    return;
  }
  // Stays in use when the button's own text, or the tip it names, is empty.
  std::string help = UIUtils::GetTipsById(kDefaultHelp);
  if (type == HelpButonTexType::Text) {
    if (!Text.empty()) help = Text;
  } else if (std::string own = UIUtils::GetTipsById(TipMssgId); !own.empty()) {
    help = std::move(own);
  }
  if (const auto panel = UIManager::Instance().OpenWindowReturnWin<TipPanelWindow>(kPopUp)) {
    Tittle = ToLanguage(TittleId == 0 ? kTipsTitle : TextId(TittleId));
    panel->RenderText(help, Tittle);
  }
}

}  // namespace game
