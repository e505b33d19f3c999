#include "social/mail/MailUtils.h"

#include "common/text/Strings.h"
#include "engine/io/Crypto.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/wire/GeneratedMessage.h"
#include "support/journey/ClientTest.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

using MailUtilsTest = test::ClientTest;

TEST_F(MailUtilsTest, APlaceIsNamedByTheThousandsOfItsCode) {
  const std::pair<int32_t, int> named[] = {
      {10001, 11146}, {10999, 11146},  // any code of the kind
      {11001, 4882},  {11004, 4885},  {12001, 4879},  {12004, 4016},  {12050, 11151}, {12101, 11154},
      {13001, 1626},  {13005, 6504},  {14001, 11149}, {14003, 11150}, {17000, 11147}, {18123, 11148},
  };
  for (const auto& [code, text] : named) EXPECT_EQ(MailUtils::GetScenceTypeName(code), ToLanguage(text)) << code;
  // A code that the kind's table does not list, a kind without names, and a negative code (its quotient is -10,
  // not 10) name nothing.
  for (const int32_t code : {11005, 12999, 13006, 14002, 15001, 9999, 0, -10500, -11001}) {
    EXPECT_EQ(MailUtils::GetScenceTypeName(code), "") << code;
  }
}

TEST_F(MailUtilsTest, AMailIsReceivableWhileItsGoodsHoldNoMinusAndAreNotTaken) {
  struct Case {
    std::string items;
    int32_t receive;
    bool button, receivable;
  };
  const Case cases[] = {
      {"1001#5", 0, true, true},    {"1001#5", 1, true, false},  // taken: the button stays, greyed
      {"1001#-5", 0, false, false}, {"10#200;13#-1000", 0, false, false},
      {"", 0, false, false},        {"   ", 0, false, false},
  };
  for (const Case& c : cases) {
    const auto mail = New<MailInfo>(MailInfo{.Items = c.items, .Receive = c.receive});
    EXPECT_EQ(MailUtils::IsMailHasRecieveBtn(mail), c.button) << "'" << c.items << "' " << c.receive;
    EXPECT_EQ(MailUtils::CanMailRecieve(mail), c.receivable) << "'" << c.items << "' " << c.receive;
  }
  EXPECT_FALSE(MailUtils::IsMailHasRecieveBtn(nullptr));
  EXPECT_FALSE(MailUtils::CanMailRecieve(nullptr));
}

TEST_F(MailUtilsTest, AMailOpensTheViewOfItsReportKind) {
  const auto with = [](std::optional<int32_t> type) {
    MailInfo mail{.MailType = MailType::Report};
    if (type) mail.Special = ByteString::CopyFrom(SpecialMail{.Type = *type}.ToByteArray());
    return MailUtils::GetMailWindowName(mail);
  };
  EXPECT_EQ(with(std::nullopt), "NormalMailWindow");  // a report without a payload reads as a letter
  EXPECT_EQ(with(2), "BattleReportWindow");
  EXPECT_EQ(with(9), "MassReportWindow");
  EXPECT_EQ(with(12), "BattleReportWindow");
  EXPECT_EQ(with(-1), "BattleReportWindow");
}

TEST_F(MailUtilsTest, AMailSurvivesItsTextFormWholeAndAnUnsetOneIsTheEmptyText) {
  const MailInfo gift{.From = "The Royal Steward", .Items = "13#500", .Time = 1700000000000, .Save = 1, .Eid = 77};
  const Ptr<MailInfo> back = MailUtils::DecompressMailInfo(MailUtils::EncompressMailInfo(gift));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToByteArray(), gift.ToByteArray());

  EXPECT_EQ(MailUtils::EncompressMailInfo(MailInfo{}), "");
  const Ptr<MailInfo> unset = MailUtils::DecompressMailInfo("");
  ASSERT_TRUE(unset);
  EXPECT_EQ(unset->ToByteArray(), MailInfo{}.ToByteArray());
}

TEST_F(MailUtilsTest, AJsonPayloadFillsTheMessageItIsGivenOrNothing) {
  const MailInfo gift{.From = "The Royal Steward", .Title = "A gift", .Items = "13#500", .Eid = 77};
  const std::string carried = engine::Crypto::ToBase64(gift.ToByteArray());

  // The message handed in is the one filled, whatever it held before.
  const auto into = New<MailInfo>(MailInfo{.Content = "an older letter", .Eid = 5});
  const proto::IMessage filled = MailUtils::Decompress(Concat(R"({"data": ")", carried, R"("})"), into);
  ASSERT_TRUE(filled);
  EXPECT_EQ(filled.As<MailInfo>(), into);
  EXPECT_EQ(into->ToByteArray(), gift.ToByteArray());

  const std::string refused[] = {
      "",                           // no JSON at all
      carried,                      // the Base64 bare, not wrapped
      R"(["data"])",                // JSON, but no object
      R"({"payload": "CAE="})",     // no member "data"
      R"({"data": 12})",            // "data" that is no text
      R"({"data": "not*base64"})",  // no Base64
      R"({"data": "CgpBQkM="})",    // a field whose length runs past the bytes
  };
  for (const std::string& text : refused) {
    const auto untouched = New<MailInfo>(MailInfo{.Eid = 9});
    EXPECT_FALSE(MailUtils::Decompress(text, untouched)) << text;
  }
}

}  // namespace
}  // namespace game
