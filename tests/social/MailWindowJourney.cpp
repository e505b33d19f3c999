#include <map>
#include <set>

#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Scene.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "engine/text/TextLayout.h"
#include "guild/GangManager.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/guild/Records.h"
#include "protocol/items/Items.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "social/chat/ChatManager.h"
#include "social/mail/MailBaseWindow.h"
#include "social/mail/MailEmojView.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailShareSelectWindow.h"
#include "social/mail/MailUtils.h"
#include "social/mail/MailWindow.h"
#include "social/mail/PopMailWindow.h"
#include "social/mail/RecieverView.h"
#include "social/mail/SendMailWindow.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tips/TipsMsg.h"

namespace game {
namespace {

constexpr int32_t kSystemTab = static_cast<int32_t>(ClientMailType::SYSTEM);

class MailWindowJourney : public CityJourney {
 protected:
  MailWindowJourney() {
    LogIn();
    server->RunCommand("samplereports");
  }

  static MailManager& Mail() { return *GameDocument::Instance()->MailManager; }

  Ref<MailWindow> OpenFromTheHud() {
    EnterCity();
    Tap("MainCityWindow/LeftObg/mail/button/icon");
    Frame(3);
    return UIManager::Instance().FindWindow<MailWindow>();
  }

  Ref<MailWindow> OpenOnTab(int32_t tab) {
    const auto window = OpenFromTheHud();
    if (window && tab != 0) Tap(Format("MailWindow/tabs/tab{0}", tab));
    Frame(2);
    return window;
  }

  static std::string Reading() { return "MailWindow/page/box/reading/views/NormalMailWindow"; }

  /// Shares the open mail through one of the picker's buttons: the picker closes, the tip names the channel, and one
  /// link line goes to that channel.
  void ShareThrough(std::string_view button, std::string_view tip, ChatChanel channel) {
    Tap(Concat("MailShareSelectWindow/mainRoot/body/channels/", button));
    Frame(3);
    EXPECT_FALSE(UIManager::Instance().FindWindow<MailShareSelectWindow>());
    EXPECT_TRUE(Shows(tip));
    const auto posted = server->Received<CS_PlayerChat>();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted.back()->Link);
    EXPECT_EQ(posted.back()->Chanel, channel);
  }
};

TEST_F(MailWindowJourney, TheHudOpensTheBattleTabAndAnEmptyTabSaysSo) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->currentType, 0);
  // The battle tab's top report is opened and read at once; four more stay unread.
  EXPECT_EQ(server->Received<CS_MailRead>().size(), 1u);
  Frame(3);
  EXPECT_EQ(TextOf("MailWindow/tabs/tab0/badge"), "4");
  Tap("MailWindow/tabs/tab1");
  Frame(2);
  Picture("MailWindowEmpty");
  EXPECT_TRUE(Shows("No mail here."));
  EXPECT_FALSE(IsShown("MailWindow/page/box/mails"));
  EXPECT_FALSE(CanTap("MailWindow/page/box/mails/actions/deleteAll"));
  // The system tab counts the welcome as unread, the report tab its five reports; the rally tab has none.
  EXPECT_EQ(TextOf("MailWindow/tabs/tab2/badge"), "1");
  EXPECT_EQ(TextOf("MailWindow/tabs/tab3/badge"), "5");
  EXPECT_FALSE(IsShown("MailWindow/tabs/tab1/badge"));
}

// A new lord's mailbox holds only the welcome, under System: the battle tab that the mail button opens on is empty
// and says where the waiting mail is counted.
class NewLordsMailboxJourney : public CityJourney {
 protected:
  NewLordsMailboxJourney() { LogIn(); }
};

TEST_F(NewLordsMailboxJourney, TheEmptyBattleTabPointsToTheCountedTabWhereTheWelcomeWaits) {
  EnterCity();
  Tap("MainCityWindow/LeftObg/mail/button/icon");
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<MailWindow>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->currentType, 0);
  EXPECT_TRUE(Shows("No mail here."));
  EXPECT_TRUE(IsShown("MailWindow/page/empty/hint"));
  EXPECT_TRUE(Shows("A number on a tab counts the mail waiting for you there."));
  EXPECT_EQ(TextOf(Format("MailWindow/tabs/tab{0}/badge", kSystemTab)), "1");
  Picture("MailWindowNewLord");

  Tap(Format("MailWindow/tabs/tab{0}", kSystemTab));
  Frame(3);
  EXPECT_FALSE(IsShown("MailWindow/page/empty"));
  EXPECT_TRUE(Shows("Welcome to your keep")) << AllTexts();
  EXPECT_FALSE(IsShown(Format("MailWindow/tabs/tab{0}/badge", kSystemTab))) << "the welcome is opened and read";
}

// A tab's rows start to grow in as it loads; until they move, the mask keeps taps off them.
TEST_F(MailWindowJourney, ATabsRowsTakeNoTapBeforeTheyMove) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  Frame(3);
  for (const int32_t tab : {3, 0, 3}) {  // the first load of a tab plays its rows, a later one ends them at once
    Tap(Format("MailWindow/tabs/tab{0}", tab));
    EXPECT_TRUE(window->eventMask->ActiveSelf()) << tab;
    EXPECT_FALSE(CanTap(window->loopList->items[0]->openBtn->node)) << tab;
    Frame(1);
    EXPECT_FALSE(window->eventMask->ActiveSelf()) << tab;
  }
}

// The titles of a tab read at one size: a long one ("The rally broke the Royal Guards") takes a second line between its
// words rather than shrinking beside its neighbours, and none is cut.
TEST_F(MailWindowJourney, ATabsTitlesReadAtOneSizeAndWrapWhole) {
  // The tab opens its top report, which is read, and a read report sorts below the unread: opened again, the box has
  // another report on top.
  AllowStale("MailWindow");
  const auto window = OpenOnTab(static_cast<int32_t>(ClientMailType::FIGHT));
  ASSERT_TRUE(window);
  Frame(2);
  Picture("MailWindowReports");
  std::set<float> sizes;
  bool wrapped = false;
  for (const auto& row : window->loopList->items) {
    if (!row || !row->node->ActiveInHierarchy()) continue;
    Layout::RebuildNow(row->node);
    const TextLayout& title = row->title->CurrentLayout();
    sizes.insert(title.fontSize);
    wrapped = wrapped || title.lines.size() > 1;
    EXPECT_FALSE(title.truncated) << row->title->PlainText();
    EXPECT_EQ(BrokenWords(row->title->node->Path()), std::vector<std::string>{});
    EXPECT_EQ(CutTexts(row->node->Path()), std::vector<std::string>{});
  }
  EXPECT_EQ(sizes.size(), 1U) << testing::PrintToString(sizes);
  EXPECT_TRUE(wrapped) << "no title is long enough to show the wrap";
  EXPECT_TRUE(Shows("The rally broke the Royal Guards")) << AllTexts();
}

// The open mail's buttons read their words at one size: the keep button's own label, a star beside it, read larger
// than share, delete and collect beside it.
TEST_F(MailWindowJourney, TheOpenMailsButtonsReadTheirWordsAtOneSize) {
  ASSERT_TRUE(OpenOnTab(kSystemTab));
  Frame(2);
  std::set<float> sizes;
  for (const Ref<Node>& button : Find(Reading() + "/buttons")->Children()) {
    if (!button->ActiveInHierarchy()) continue;
    for (const Ref<Text>& words : button->GetAllInChildren<Text>()) {
      if (!words->node->ActiveInHierarchy() || words->Value().empty()) continue;
      Layout::RebuildNow(words->node);
      sizes.insert(words->CurrentLayout().fontSize);
    }
  }
  EXPECT_EQ(sizes.size(), 1U) << testing::PrintToString(sizes);
}

TEST_F(MailWindowJourney, TheTopMailOpensIsReadAndItsGiftIsCollected) {
  const auto window = OpenOnTab(kSystemTab);
  ASSERT_TRUE(window);
  Picture("MailWindow");
  EXPECT_TRUE(Shows("Welcome to your keep"));
  EXPECT_TRUE(Shows("The Royal Steward"));
  // The top mail is opened and read at once, as the battle tab's was on the way here.
  ASSERT_EQ(server->Received<CS_MailRead>().size(), 2u);
  Frame(3);
  EXPECT_FALSE(IsShown("MailWindow/tabs/tab2/badge"));

  const auto reading = Find(Reading())->Get<NormalMailWindow>();
  ASSERT_TRUE(reading);
  {
    // The attachments' names stand inside their strip, clear of its edge.
    const Rect strip = CanvasSpace::ScreenRect(reading->itemBgRect);
    const Rect name = CanvasSpace::ScreenRect(reading->gridCount->ItemUsed.at(0)->Get<ItemShowView>()->vItemName->node);
    EXPECT_GE(name.y, strip.y);
    EXPECT_LE(name.y + name.height, strip.y + strip.height);
  }
  Tap(Reading() + "/buttons/receive");
  Frame(3);
  EXPECT_TRUE(Shows("Attachments collected."));
  EXPECT_EQ(TextOf(Reading() + "/buttons/receive"), "Claimed");
  Advance(3s);  // past the tips of what came in
  Picture("MailWindowCollected");
  EXPECT_FALSE(CanTap(Reading() + "/buttons/receive"));
  EXPECT_FALSE(CanTap("MailWindow/page/box/mails/actions/receiveAll"));

  // Saving moves it to the saved tab; the list of this tab empties.
  Tap(Reading() + "/buttons/save");
  Frame(3);
  EXPECT_EQ(Mail().GetMailByType(static_cast<int32_t>(ClientMailType::SAVE)).size(), 1u);
  EXPECT_TRUE(Shows("No mail here."));
}

// The word that a mail was deleted floats clear of the mailbox's tabs, where the player looks for the next mail.
TEST_F(MailWindowJourney, TheDeletedTipKeepsClearOfTheTabs) {
  ASSERT_TRUE(OpenOnTab(0));  // the battle reports: the next one opens under the tip
  const Ref<MailBaseWindow> view = Find("MailWindow/page/box/reading/views/BattleReportWindow")->Get<MailBaseWindow>();
  ASSERT_TRUE(view && view->mailData);
  const int64_t shown = view->mailData->Eid;
  List<int64_t> told;
  view->OnMailDelete.Add(kNoOwner, [&](const Ptr<MailInfo>& mail) { told.push_back(mail ? mail->Eid : 0); });
  Tap("MailWindow/page/box/reading/views/BattleReportWindow/head/where/delete");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  // The view already shows the next report; the deletion names the one that went.
  ASSERT_TRUE(view->mailData);
  EXPECT_NE(view->mailData->Eid, shown);
  EXPECT_EQ(told, List<int64_t>{shown});
  view->OnMailDelete.RemoveAll(kNoOwner);
  Ref<Text> tip;
  for (const Ref<Text>& label : Scenes::FindAll<Text>()) {
    if (label->node->ActiveInHierarchy() && label->PlainText() == "Deleted.") tip = label;
  }
  ASSERT_TRUE(tip);
  const Rect tabs = CanvasSpace::ScreenRect(Find("MailWindow/tabs"));
  for (int step = 0; step < 12 && tip->node->ActiveInHierarchy(); ++step) {
    EXPECT_FALSE(CanvasSpace::ScreenRect(tip->node->Parent()).Overlaps(tabs)) << step;
    if (step == 0) Picture("MailDeletedTip");
    Advance(0.15s);
  }
}

// A collect, keep or delete that the server never answers says it failed, and the mail stays as it was.
TEST_F(MailWindowJourney, AnUnansweredActionOnTheOpenMailSaysSoAndChangesNothing) {
  const auto window = OpenOnTab(kSystemTab);
  ASSERT_TRUE(window);
  Frame(3);
  const auto mail = window->loopList->currentMail;
  ASSERT_TRUE(mail);
  server->Withhold<CS_MailReceive>();
  server->Withhold<CS_MailSave>();
  server->Withhold<CS_MailDelete>();
  AllowError("timeout");
  struct Case {
    std::string button, tip;
  };
  for (const Case& c : {Case{"receive", "The attachments could not be collected."}, Case{"save", "Keep: failed."},
                        Case{"delete", "The mail could not be deleted."}}) {
    SCOPED_TRACE(c.button);
    Tap(Reading() + "/buttons/" + c.button);
    Frame(2);
    if (IsShown("MsgWindow/ConfirmBtn")) Tap("MsgWindow/ConfirmBtn");
    EXPECT_TRUE(RunUntil([&] { return AllTexts().find(c.tip) != std::string::npos; }, 40s)) << AllTexts();
    EXPECT_EQ(Mail().GetMailByID(mail->Eid), mail);
    EXPECT_EQ(mail->Receive, 0);
    EXPECT_EQ(mail->Save, 0);
    EXPECT_EQ(window->loopList->currentMail, mail);
    Advance(3s);
  }
}

// A collect that the server answers only after the wait gave up still says so and turns the button to claimed; the
// attachments come once.
TEST_F(MailWindowJourney, ACollectAnsweredAfterItsWaitGaveUpShowsTheMailCollectedAndPaysOnce) {
  const auto window = OpenOnTab(kSystemTab);
  ASSERT_TRUE(window);
  Frame(3);
  const auto mail = window->loopList->currentMail;
  ASSERT_TRUE(mail);
  ASSERT_EQ(mail->Receive, 0);
  // What the attachments are, as "<item>#<count>;...".
  std::map<int, int64_t> gifts;
  for (const std::string& entry : Split(mail->Items, ';')) {
    const List<std::string> parts = Split(entry, '#');
    if (parts.Count() == 2) gifts[std::stoi(parts[0])] += std::stoll(parts[1]);
  }
  ASSERT_FALSE(gifts.empty());
  std::map<int, int64_t> before;
  for (const auto& [item, count] : gifts) before[item] = server->CurrentPlayer().Count(item);
  server->Withhold<CS_MailReceive>();
  AllowError("timeout");
  Tap(Reading() + "/buttons/receive");
  const auto waiting = [] { return ServerConnector::GameSvrMsgSender().IsWaiting(); };
  ASSERT_TRUE(RunUntil([&] { return !waiting(); }, 10s)) << "the wait gives up";
  Frame(2);
  EXPECT_FALSE(Shows("The attachments could not be collected.")) << "its answer may still come";
  EXPECT_EQ(mail->Receive, 0);

  server->Restore<CS_MailReceive>();
  ASSERT_TRUE(server->Receive(server->LastReceived("CS_MailReceive")));
  Frame(3);
  EXPECT_TRUE(Shows("Attachments collected."));
  ASSERT_TRUE(Mail().GetMailByID(mail->Eid));
  EXPECT_EQ(Mail().GetMailByID(mail->Eid)->Receive, 1);
  EXPECT_EQ(TextOf(Reading() + "/buttons/receive"), "Claimed");
  EXPECT_FALSE(CanTap(Reading() + "/buttons/receive"));
  for (const auto& [item, count] : gifts) EXPECT_EQ(server->CurrentPlayer().Count(item), before[item] + count) << item;
  Advance(3s);
  Picture("MailWindowCollectedLate");
}

TEST_F(MailWindowJourney, OneKeyActionsAndTheirRefusals) {
  server->RunCommand("mail 14#300");
  server->RunCommand("mail 15#-5");
  const auto window = OpenOnTab(kSystemTab);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->loopList->mailDatas.size(), 3u);
  Tap("MailWindow/page/box/mails/actions/receiveAll");
  Frame(3);
  EXPECT_TRUE(Shows("Everything under System was collected."));
  // The minus amount stays out of a one-key receive.
  ASSERT_FALSE(server->Received<CS_MailReceive>().empty());
  EXPECT_EQ(server->Received<CS_MailReceive>().back()->MailIds.size(), 2u);
  Advance(3s);
  Picture("MailWindowAllCollected");
  Tap(window->loopList->items.at(1)->openBtn->node);
  Frame(3);
  Picture("MailWindowAllCollected2");

  Tap("MailWindow/page/box/mails/actions/deleteAll");
  Frame(3);
  EXPECT_TRUE(Shows("Delete every mail under System?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_TRUE(Shows("Every mail under System was deleted."));
  EXPECT_TRUE(Mail().GetMailByType(kSystemTab).empty());
  EXPECT_TRUE(Shows("No mail here."));
}

// Deleting a tab's mails at once grants the attachments not yet collected first, as its question says: once, on the
// server and in the purse, and what was collected before is not granted again.
TEST_F(MailWindowJourney, DeletingAllGrantsTheAttachmentsNotYetCollectedOnce) {
  server->RunCommand("mail 14#300;16#40");
  server->RunCommand("mail 14#700");
  const auto window = OpenOnTab(kSystemTab);
  ASSERT_TRUE(window);
  ASSERT_EQ(window->loopList->mailDatas.size(), 3u);  // the welcome mail's gift too
  const auto welcome =
      Mail().GetMailByType(kSystemTab).Find([](const auto& mail) { return mail->Items == "10#200;13#1000"; });
  ASSERT_TRUE(welcome);
  const Task<bool> collected = Mail().RecieveMail(welcome->Eid);
  ASSERT_TRUE(RunUntil([&] { return !collected.IsPending(); }) && collected.Result());
  Frame(3);
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t gold = me.Count(10), food = me.Count(13), wood = me.Count(14), iron = me.Count(16);
  const int shownWood = UIUtils::GetItemNumByConfigId(14);

  Tap("MailWindow/page/box/mails/actions/deleteAll");
  Frame(3);
  EXPECT_TRUE(Shows("Delete every mail under System? Attachments not yet collected are granted first.")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  EXPECT_TRUE(Shows("Every mail under System was deleted."));
  EXPECT_TRUE(Mail().GetMailByType(kSystemTab).empty());
  EXPECT_EQ(me.Count(14), wood + 1000);
  EXPECT_EQ(me.Count(16), iron + 40);
  EXPECT_EQ(me.Count(10), gold) << "the welcome gift was collected before";
  EXPECT_EQ(me.Count(13), food);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(14), shownWood + 1000);
}

// A change of mails that leaves a tab's count as it was redraws the rows and keeps the list; the next tab with as many
// mails as the last still shows its own, also after a change that came while the write page was open.
TEST_F(MailWindowJourney, ATabWithAsManyMailsAsTheLastShowsItsOwn) {
  server->RunCommand("mail 14#300");
  server->RunCommand("mail 15#10 4");
  server->RunCommand("mail 16#10 4");
  const auto window = OpenOnTab(kSystemTab);
  ASSERT_TRUE(window);
  ASSERT_EQ(window->loopList->mailDatas.size(), 2u);
  const auto systemList = window->mailDatas;

  Tap("MailWindow/tabs/tab6");
  Frame(2);
  server->Push(SC_MailChange{.Mails = {Mail().GetMailByType(kSystemTab).front()}});
  Frame(2);
  Tap("MailWindow/tabs/tab4");
  Frame(2);
  ASSERT_TRUE(window->loopList->currentMail);
  EXPECT_EQ(window->loopList->currentMail->MailType, MailType::Message);
  EXPECT_NE(window->mailDatas, systemList);
  Picture("MailWindowMessage");

  // The read of the top message changes a mail and no count: the rows are the same objects as before.
  const auto rows = window->loopList->items;
  server->Push(SC_MailChange{.Mails = {window->loopList->currentMail}});
  Frame(2);
  EXPECT_EQ(window->loopList->items, rows);
  Tap("MailWindow/tabs/tab1");
  Frame(2);
  EXPECT_TRUE(Shows("No mail here."));
}

TEST_F(MailWindowJourney, WritingToAnotherLord) {
  const auto window = OpenOnTab(0);
  ASSERT_TRUE(window);
  Tap("MailWindow/tabs/tab6");
  Frame(2);
  Picture("SendMailWindow");
  const std::string page = "MailWindow/page/write/page";
  Tap(page + "/footer/send");
  EXPECT_TRUE(Shows("Name at least one lord to write to."));
  Type(page + "/to/receivers", ";;\xEF\xBC\x9B");
  Tap(page + "/footer/send");
  EXPECT_TRUE(Shows("Name at least one lord to write to."));  // separators alone name nobody
  EXPECT_TRUE(server->Received<CS_MailSend>().empty());

  Type(page + "/to/receivers", "Ann;Nobody;");
  Type(page + "/subject/title", "<b>Grain</b>");
  EXPECT_EQ(window->sendMailWindow->titleInput->Text(), "Grain");  // bold goes as it is typed
  Type(page + "/words/content", "Send word of the harvest.");
  Tap(page + "/footer/send");
  Frame(3);
  ASSERT_EQ(server->Received<CS_MailSend>().size(), 1u);
  EXPECT_EQ(server->Received<CS_MailSend>().back()->PlayerNames, (List<std::string>{"Ann", "Nobody"}));
  EXPECT_TRUE(Shows("The mail did not reach: Nobody"));
  EXPECT_EQ(window->sendMailWindow->contentInput->Text(), "Send word of the harvest.");  // kept for another try
}

// Tags go silently as they are typed, while the colour key and the letters stay; the title is sent at any length
// the field takes, with no count of its own.
TEST_F(MailWindowJourney, WhatTheWritePageTakesOutGoesSilently) {
  const auto window = OpenOnTab(0);
  ASSERT_TRUE(window);
  Tap("MailWindow/tabs/tab6");
  Frame(2);
  const std::string page = "MailWindow/page/write/page";
  Tap(page + "/words/content");
  for (const char letter : std::string_view("<b>x</b>[ff0000]y<size=40>z")) Type(std::string(1, letter));
  EXPECT_EQ(window->sendMailWindow->contentInput->Text(), "x[ff0000]yz");
  const Ref<TipsMsg> tips = UICanvasRoot::Instance()->TipsMsg;
  EXPECT_FALSE(tips->IsRunning());
  EXPECT_EQ(tips->Waiting(), 0);
  EXPECT_FALSE(IsShown(page + "/subject/count"));
  Picture("SendMailWindowTakenOut");

  Type(page + "/to/receivers", "Ann");
  const std::string longTitle(45, 'a');
  Type(page + "/subject/title", longTitle);
  EXPECT_EQ(window->sendMailWindow->titleInput->Text(), longTitle.substr(0, 40));
  Tap(page + "/footer/send");
  Frame(3);
  ASSERT_EQ(server->Received<CS_MailSend>().size(), 1u);
  EXPECT_EQ(server->Received<CS_MailSend>().back()->Title, longTitle.substr(0, 40));
}

// A hero's or goods' name is added to the words as its plain name, once for each pick, and the panel stays open.
TEST_F(MailWindowJourney, HeroesAndGoodsAreNamedInTheWords) {
  server->RunCommand("grant 100:3");
  server->RunCommand("grant 4010003:2");
  const auto window = OpenOnTab(0);
  ASSERT_TRUE(window);
  Tap("MailWindow/tabs/tab6");
  Frame(2);
  const std::string page = "MailWindow/page/write/page";
  Type(page + "/words/content", "Ride with");
  Tap(page + "/footer/hero");
  Frame(3);
  const auto heroes = GameDocument::Instance()->HeroTrainManager->heroList;
  ASSERT_FALSE(heroes.empty());
  Picture("MailEmojView");
  const std::string panel = page + "/links/panel/entries";
  const auto first = window->sendMailWindow->emojView->emojList->heroList->ContentAt(0);
  ASSERT_TRUE(first);
  Tap(first->Find("name"));
  Tap(first->Find("name"));
  const std::string name = ToLanguage(heroes[0]->staticData()->NameId);
  EXPECT_EQ(window->sendMailWindow->contentInput->Text(), Concat("Ride with;", name, ";", name));
  EXPECT_TRUE(IsShown(panel));

  // Goods: only common goods and hero goods of the bag are offered.
  Tap(page + "/links/panel/head/close");
  Tap(page + "/footer/goods");
  Frame(3);
  Picture("MailEmojViewGoods");
  const auto& items = window->sendMailWindow->emojView->emojList->items;
  ASSERT_FALSE(items.empty());
  for (const auto& item : items) {
    const ItemType kind =
        item->GetItemDefine() ? static_cast<ItemType>(item->GetItemDefine()->Kind) : ItemType::ItemNormal;
    EXPECT_TRUE(kind == ItemType::ItemNormal || kind == ItemType::ItemHerosp) << item->ModelID();
  }
  EXPECT_FALSE(IsShown(panel + "/ItemHero"));
  Tap(window->sendMailWindow->emojView->emojList->itemList->ContentAt(0)->Find("name"));
  EXPECT_TRUE(window->sendMailWindow->contentInput->Text().ends_with(ToLanguage(items[0]->GetItemDefine()->NameId)));
}

// A mail travels whole inside its chat link and opens from it read-only; a link that carries no readable mail opens
// nothing and is only logged.
TEST_F(MailWindowJourney, ASharedMailOpensReadOnlyAndABrokenLinkOpensNothing) {
  EnterCity();
  const MailInfo gift{.From = "The Royal Steward",
                      .Title = "A gift",
                      .Content = "For your service.",
                      .Items = "13#500",
                      .MailType = MailType::System,
                      .Eid = 77};
  const std::string link = MailUtils::EncompressMailInfo(gift);
  EXPECT_EQ(MailUtils::EncompressMailInfo(MailInfo{}), "");

  AllowError("A shared mail");
  for (const std::string_view broken : {"", "   ", "not base64!", "////"}) {
    MailUtils::OpenSharedMail(broken);
    Frame(2);
    EXPECT_FALSE(UIManager::Instance().FindWindow<PopMailWindow>()) << broken;
  }

  MailUtils::OpenSharedMail(link);
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<PopMailWindow>());
  Picture("PopMailWindow");
  EXPECT_TRUE(Shows("For your service."));
  const std::string view = "PopMailWindow/mainRoot/body/views/NormalMailWindow/buttons/";
  EXPECT_FALSE(IsShown(view + "receive"));  // read-only: nothing to collect, delete or keep
  EXPECT_FALSE(IsShown(view + "delete"));
  EXPECT_FALSE(IsShown(view + "save"));
}

TEST_F(MailWindowJourney, AMailSharedToTheWorldOpensFromItsLink) {
  ASSERT_TRUE(OpenOnTab(kSystemTab));
  Tap(Reading() + "/buttons/share");
  Frame(2);
  Picture("MailShareSelectWindow");
  ShareThrough("world", "The mail was shared with the world.", ChatChanel::WorldChanel);
  if (HasFatalFailure()) return;

  // The line as chat shows it; its link carries the mail.
  const auto& world = GameDocument::Instance()->ChatManager->worldChatMsgList;
  ASSERT_FALSE(world.empty());
  const std::string line = world.back()->Msg;
  const std::string start = "{a href=report|";
  ASSERT_TRUE(line.starts_with(start)) << line;
  EXPECT_TRUE(line.ends_with("Shared a mail{/a}")) << line;
  BackToCity();
  MailUtils::OpenSharedMail(line.substr(start.size(), line.find('}') - start.size()));
  Frame(3);
  EXPECT_TRUE(UIManager::Instance().FindWindow<PopMailWindow>());
  EXPECT_TRUE(Shows("My lord, the granaries are full"));
}

// The picker's third button shares with the guild too, as its second does.
TEST_F(MailWindowJourney, TheThirdShareButtonPostsToTheGuild) {
  server->RunCommand("grant 10:500");
  ASSERT_TRUE(Await(GameDocument::Instance()->GangManager->CreateGang(
      New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oak Shield", "OAK", "All welcome.")));
  ASSERT_TRUE(OpenOnTab(kSystemTab));
  Tap(Reading() + "/buttons/share");
  Frame(2);
  ShareThrough("guildToo", "The mail was shared with your guild.", ChatChanel::GangChanel);
}

// The HUD's count of announced unread mails follows reads, new mails and deletions, and opens the messages. Every mail
// of the stand-in is announced, reports too, so the count is the mailbox's unread.
TEST_F(MailWindowJourney, TheQuickMailCountFollowsEveryChange) {
  EnterCity();
  const std::string badge = "MainCityWindow/LeftObg/mail/button/news/badge";
  EXPECT_EQ(TextOf(badge), "11");  // the welcome and the ten sample reports
  server->RunCommand("mail 14#300 4");
  server->RunCommand("mail 15#10 4");
  Frame(3);
  EXPECT_EQ(TextOf(badge), "13");
  Picture("QuickMailBadge");
  Tap(badge);
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<MailWindow>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->currentType, static_cast<int32_t>(ClientMailType::MESSAGE));
  Frame(3);
  EXPECT_EQ(Mail().ShowMailCount(), 12);  // the top message was opened and read
  Tap("MailWindow/page/box/mails/actions/deleteAll");
  Frame(2);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  BackToCity();
  EXPECT_EQ(TextOf(badge), "11");
}

// Another lord's message is answered from its view, and the write page opens addressed to him. His words keep the
// reader's size and weight; his title reads as he wrote it, tags and all.
TEST_F(MailWindowJourney, AMessageIsAnsweredAndItsMarkupStaysText) {
  SC_MailAdd letter;
  letter.Mails = {New<MailInfo>(MailInfo{.From = "Edric",
                                         .Title = "<size=500>Terms</size>",
                                         .Content = "<b>Trade?</b> See http://keep.example/terms soon",
                                         .MailType = MailType::Message,
                                         .Eid = 9200,
                                         .ShowMail = 1})};
  EnterCity();
  server->Push(letter);
  Frame(2);
  const auto window = OpenOnTab(static_cast<int32_t>(ClientMailType::MESSAGE));
  ASSERT_TRUE(window);
  EXPECT_EQ(TextOf(Reading() + "/paper/head/title"), "<size=500>Terms</size>");
  EXPECT_FALSE(Find(Reading() + "/paper/head/title")->Get<Text>()->RichText());
  EXPECT_EQ(TextOf(Reading() + "/paper/body/content/words"), "Trade? See http://keep.example/terms soon");
  EXPECT_EQ(TextOf(Reading() + "/paper/head/Row/sender"), "Edric");
  EXPECT_TRUE(IsShown(Reading() + "/buttons/link"));
  Picture("NormalMailWindow");
  Tap(Reading() + "/buttons/reply");
  Frame(2);
  EXPECT_EQ(window->currentType, static_cast<int32_t>(ClientMailType::WRITE));
  EXPECT_EQ(window->sendMailWindow->nameInput->Text(), "Edric");
}

// A guild mate whom the chooser's guild tab offers is one whom the mail reaches.
TEST_F(MailWindowJourney, AGuildMateFromTheChooserIsWrittenTo) {
  ASSERT_TRUE(Await(GameDocument::Instance()->GangManager->CreateGang(
      New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oak Shield", "OAK", "All welcome.")));
  ASSERT_TRUE(OpenOnTab(0));
  Tap("MailWindow/tabs/tab6");
  Frame(2);
  const std::string page = "MailWindow/page/write/page", chooser = page + "/chooser/panel";
  Tap(page + "/to/choose");
  Frame(3);
  Tap(chooser + "/head/tabs/guild");
  Frame(3);
  const std::string mate = TextOf(chooser + "/players/rows/player0/name");
  ASSERT_FALSE(mate.empty());
  Tap(chooser + "/players/rows/player0/actions/add");
  Frame(2);
  Tap(chooser + "/head/close");
  EXPECT_EQ(TextOf(page + "/to/receivers"), mate);
  Type(page + "/subject/title", "The muster");
  Type(page + "/words/content", "Bring your spears at dawn.");
  Tap(page + "/footer/send");
  Frame(3);
  ASSERT_EQ(server->Received<CS_MailSend>().size(), 1u);
  EXPECT_TRUE(Shows("The mail is on its way.")) << AllTexts();
  EXPECT_FALSE(Shows("The mail did not reach"));
}

TEST_F(MailWindowJourney, ChoosingReceiversAndBlockingALord) {
  ASSERT_TRUE(OpenOnTab(0));
  Tap("MailWindow/tabs/tab6");
  Frame(2);
  const std::string page = "MailWindow/page/write/page";
  // A mail to a lord of the realm makes him a recent contact.
  Type(page + "/to/receivers", "Edric");
  Type(page + "/subject/title", "Grain");
  Type(page + "/words/content", "Ten carts at dawn ");
  Tap(page + "/footer/emoji");
  Frame(2);
  Picture("EmojiPanel");
  Tap(page + "/emojis/emojis/[smile]/tap");
  EXPECT_EQ(TextOf(page + "/words/content"), "Ten carts at dawn [smile]");
  Tap(page + "/footer/emoji");
  EXPECT_FALSE(IsShown(page + "/emojis"));
  Tap(page + "/footer/send");
  Frame(3);
  EXPECT_TRUE(Shows("The mail is on its way."));
  Advance(3s);

  // A longer name that holds his is another lord: he is added.
  Type(page + "/to/receivers", "Edricson");
  Tap(page + "/to/choose");
  Frame(3);
  const std::string chooser = page + "/chooser/panel";
  Picture("RecieverView");
  Tap(chooser + "/players/rows/player0/actions/add");
  Frame(2);
  EXPECT_EQ(TextOf(page + "/to/receivers"), "Edricson;Edric");
  Advance(3s);
  Tap(chooser + "/players/rows/player0/actions/add");  // listed already, as a whole name
  EXPECT_TRUE(Shows("Edric is already among the receivers."));

  Tap(chooser + "/players/rows/player0/actions/block");
  Frame(3);
  EXPECT_TRUE(GameDocument::Instance()->MailManager->IsInBlack("Edric"));
  EXPECT_TRUE(IsShown(chooser + "/players/rows/player0/actions/blockedMark"));
  EXPECT_FALSE(IsShown(chooser + "/players/rows/player0/actions/block"));
  Tap(chooser + "/head/tabs/blocked");
  Frame(2);
  EXPECT_FALSE(IsShown(chooser + "/players/rows/player0/actions/add"));
  Tap(chooser + "/players/rows/player0/actions/unblock");
  Frame(3);
  EXPECT_FALSE(GameDocument::Instance()->MailManager->IsInBlack("Edric"));
  const auto window = UIManager::Instance().FindWindow<MailWindow>();
  EXPECT_TRUE(window->sendMailWindow->recieverView->view->players.empty());
  Advance(3s);  // the tip of the name listed twice fades
  Picture("RecieverViewEmpty");
  Tap(chooser + "/head/close");
  EXPECT_FALSE(IsShown(chooser));
}

TEST(SendMailReceivers, WholeNamesAndNoEmptyPieces) {
  const std::pair<std::string_view, List<std::string>> cases[] = {
      {"Ann", {"Ann"}},
      {"Ann;Bert", {"Ann", "Bert"}},
      {"Ann\xEF\xBC\x9B"
       "Bert",
       {"Ann", "Bert"}},
      {"Ann;", {"Ann"}},
      {";;", {}},
      {"", {}},
      {" Ann ;Bert", {" Ann ", "Bert"}},  // as typed: no trimming
  };
  for (const auto& [field, names] : cases) EXPECT_EQ(SendMailWindow::SplitReceivers(field), names) << field;
  EXPECT_EQ(SendMailWindow::CountedLength("abc"), 3);
  EXPECT_EQ(SendMailWindow::CountedLength("\xF0\x9F\x98\x80"), 2);  // outside the basic plane: two units
}

TEST(NormalMailLinks, OnlyThePlainWebSchemeUpToASpace) {
  EXPECT_EQ(NormalMailWindow::FindUrl("See http://keep.example/news today"), "http://keep.example/news");
  EXPECT_EQ(NormalMailWindow::FindUrl("Last: http://a.example/x"), "http://a.example/x");
  EXPECT_EQ(NormalMailWindow::FindUrl("http://one http://two"), "http://one");
  EXPECT_EQ(NormalMailWindow::FindUrl("https://secure.example"), std::nullopt);
  EXPECT_EQ(NormalMailWindow::FindUrl("no link"), std::nullopt);
}

}  // namespace
}  // namespace game
