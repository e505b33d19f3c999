/*
 * Runs the PlatformInterface calls against a test web server held in `web` and checks both
 * directions: the envelope and data a call sends, and the output record made from the reply. A
 * test sets up PlatformAPISetting or the server's next answer, starts a call, then either awaits
 * its output or moves time on with Advance. Afterwards it reads what the server received through
 * Envelopes, Received or LastData. The settings are shared by the calls, so a value has to be set
 * before the call that is meant to use it.
 */
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "platform/PlatformSettings.h"
#include "platform/PlatformTest.h"
#include "platform/webapi/AccountAPIs.h"
#include "platform/webapi/CustomServiceAPIs.h"
#include "platform/webapi/LoginServerAPIs.h"
#include "platform/webapi/Sign.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

class WebApi : public test::PlatformTest {
 protected:
  // Hands back the whole reply, because a later Login needs both its passport id and its password.
  // Success is not checked here, so a test that rests on it asserts it itself.
  Ptr<TouristsRegisterOutput> NewGuest() { return Await(PlatformInterface::TouristsRegister(1, "Test Phone")); }
};

TEST_F(WebApi, SignedEnvelopesAreAcceptedAndCarryNoSecret) {
  const auto guest = NewGuest();
  ASSERT_TRUE(PlatformInterface::IsSuccess(*guest)) << guest->RetDesc();
  EXPECT_TRUE(TouristsRegisterExtension::IsTouristRegisterAccount(guest->passportId));
  // Set before the login, so that the login's envelope below carries "Google".
  PlatformAPISetting::Current().Channel = ChannelType::Google;
  const auto login = Await(PlatformInterface::Login(guest->passportId, guest->password));
  ASSERT_TRUE(PlatformInterface::IsSuccess(*login)) << login->RetDesc();
  EXPECT_EQ(login->userId, guest->userId);
  EXPECT_FALSE(login->token.empty());
  const auto list = Await(PlatformInterface::Serverlist("1001", "kr", login->userId, login->token, "", 1));
  ASSERT_TRUE(PlatformInterface::IsSuccess(*list));

  const auto envelopes = web->Envelopes();
  // One envelope per call, in the order sent: 0 is the registration, 1 the login, 2 the server
  // list. The indices below rest on this, so a call added above would shift them.
  ASSERT_EQ(envelopes.size(), 3u);
  const Json loginEnvelope = Json::parse(envelopes[1]);
  std::vector<std::string> keys;
  // Json is the ordered kind, so the loop yields the keys in the order they were sent. The plain
  // nlohmann::json would sort them, and the ordered comparison would fail.
  for (const auto& [key, value] : loginEnvelope.items()) keys.push_back(key);
  EXPECT_THAT(keys, testing::ElementsAre("data", "sign", "clientId", "version", "salt", "channel", "platform"));
  // The data travels as a string that holds JSON, not as a nested object. The sign covers exactly
  // this text, so it is hashed as it came and not parsed and written again.
  const std::string data = loginEnvelope["data"];
  // The sign is the MD5 of client id, data, version, salt and secret, joined in this order without
  // separators. The secret enters the hash only; the check over all three envelopes below shows
  // that it is not sent.
  EXPECT_EQ(loginEnvelope["sign"],
            Crypto::Md5Hex(std::string(kClientId) + data + "1.0.1" + std::string(kSalt) + std::string(kSecret)));
  EXPECT_EQ(loginEnvelope["channel"], "Google");
  EXPECT_EQ(loginEnvelope["platform"], "Android");
  // The version belongs to the call: the login above is signed with "1.0.1", while the server list
  // goes out under another.
  EXPECT_EQ(Json::parse(envelopes[2])["version"], "2.0.2");
  for (const std::string& envelope : envelopes) EXPECT_FALSE(envelope.contains(kSecret));
  // Compares written text, so key order counts, and the three fields that a guest leaves unused
  // have to be there as empty strings rather than null.
  EXPECT_EQ(data, Json({{"passportId", guest->passportId},
                        {"password", guest->password},
                        {"channelID", ""},
                        {"thirdUserId", ""},
                        {"thirdToken", ""}})
                      .dump());

  // The checking server refuses a request signed with another secret.
  PlatformAPISetting::Current().ClientSecret = "other";
  // The passport id and password are the ones that logged in above, so the refusal can come only
  // from the changed secret.
  const auto forged = Await(PlatformInterface::Login(guest->passportId, guest->password));
  EXPECT_EQ(forged->RetCode(), 101);
}

// These calls are judged by what they send; their outputs are dropped. An empty optional goes as
// null, while an empty string stays an empty string.
TEST_F(WebApi, AbsentTextsGoAsNullOnlyWhereTheRecordSaysSo) {
  Await(PlatformInterface::Register("01012345678", "secret1", 5678, 1, std::nullopt));
  EXPECT_TRUE(LastData("register")["deviceName"].is_null());
  Await(PlatformInterface::Password("p", "a", "b", 1));
  const Json password = LastData("password");
  for (const char* key : {"clientId", "version", "sign"}) EXPECT_TRUE(password[key].is_null()) << key;
  // Both cases meet in one record: the email passed as "" is sent as "", and the verification code
  // passed as nullopt is sent as null.
  Await(PlatformInterface::RetrievePassword("010", "010", "", "new", std::nullopt));
  EXPECT_EQ(LastData("retrieve_pwd").dump(),
            R"({"passportId":"010","email":"","phone":"010","newPassword":"new","verCode":null})");
  Await(PlatformInterface::BindingIdcard("Kim", "110101199001011234", "GUEST_1"));
  EXPECT_EQ(LastData("certification").dump(),
            R"({"realName":"Kim","cardValue":"110101199001011234","cardType":"ID_card","userId":"GUEST_1"})");
  Await(PlatformInterface::GetVercode("01012345678", GetVercode::EnumVercodeType::UnbindTelephone));
  EXPECT_EQ(LastData("getvercode")["tmplType"], 2);
  Await(PlatformInterface::CreatePayOrder("1", "gem_60", "GOOGLE", 3, 1, "phone"));
  // The type of serverIndex differs between the calls and has to be kept: the pay order sends the
  // number 3, the user server report below the text "3".
  EXPECT_EQ(LastData("pay/createPayOrder")["serverIndex"], 3);
  Await(PlatformInterface::ReportUserServer("1", "3"));
  EXPECT_EQ(LastData("reportUserServer")["serverIndex"], "3");
  Await(PlatformInterface::GetOneServer("1001", "kr", "1", "t", "1"));
  EXPECT_EQ(LastData("getoneserver").dump(), R"({"zoneName":"kr","userId":"1","userToken":"t","aCode":"1"})");
  Await(PlatformInterface::SubmitQuestion("1", "t", "Ann", "Title", "Why?", "Phone", 3));
  Await(PlatformInterface::CustomServiceSubmitQuestion("1", "t", "Ann", "3", "Title", "Why?", "Phone"));
  // Both question calls post to the same endpoint, so the two bodies are read in order of arrival.
  // They differ in serverIndex: a number from the first, a text from the second.
  const auto submitted = web->Received("submit_question");
  EXPECT_EQ(Json::parse(submitted[0])["serverIndex"], 3);
  EXPECT_EQ(Json::parse(submitted[1])["serverIndex"], "3");
}

TEST_F(WebApi, FailuresGiveMinusOneWithTheirDescription) {
  // The body claims success on purpose. The status alone has to decide; if the body were read
  // first, its retCode 0 would pass for a good reply.
  web->AnswerRaw("serverlist", 500, R"({"retCode":0})");
  const auto status = Await(PlatformInterface::Serverlist("1", "kr", "1", "t", "", 1));
  EXPECT_TRUE(PlatformInterface::HasNetworkIssue(*status));
  EXPECT_EQ(status->RetDesc(), fmt::format("WebAPI Request Failed status: 500 from {}/serverlist", web->LoginUrl()));
  EXPECT_FALSE(status->serverlist.has_value());

  // A damaged reply shows neither the token nor the password that it held.
  for (const std::string body : {R"({"retCode":0,"token":"tok-123456","password":"pw-987654","userId":[)",
                                 R"({"retCode":"zero","token":"tok-123456","password":"pw-987654"})", "null", ""}) {
    // The four bodies break in different ways: cut off inside an array, a word where retCode needs
    // a number, a JSON null in place of an object, and no text at all.
    web->AnswerRaw("login", 200, body);
    const auto damaged = Await(PlatformInterface::Login("GUEST_1", "pw-987654"));
    EXPECT_EQ(damaged->RetCode(), -1) << body;
    EXPECT_TRUE(damaged->RetDesc().starts_with("Json Parse Exception: ")) << damaged->RetDesc();
    // JSON parser messages tend to quote the text last read, so passing one on unchanged could put
    // part of the reply into RetDesc.
    EXPECT_FALSE(damaged->RetDesc().contains("tok-123456") || damaged->RetDesc().contains("pw-987654"))
        << damaged->RetDesc();
  }
  // The password was also in each request, so this covers the logging of what was sent as well as
  // of the damaged replies.
  EXPECT_EQ(Logged("tok-123456") + Logged("pw-987654"), 0);

  web->Withhold("get_notice");
  const auto silent = PlatformInterface::GetNotice(3);
  // The task is kept rather than awaited, and time is moved past the request's timeout, after
  // which it must be done without any reply.
  Advance(11s);
  ASSERT_TRUE(silent.IsDone());
  EXPECT_EQ(silent.Result()->RetDesc(),
            fmt::format("WebAPI Request Failed Exception: The request timed out from {}/get_notice", web->LoginUrl()));
}

TEST_F(WebApi, TheSpinModeRepeatsUntilAnsweredAndTellsTheHookOnce) {
  std::vector<bool> told;
  PlatformInterface::SetOnApiRequesting({kNoOwner, [&](const IPlatformAPI&, bool on) { told.push_back(on); }});
  // In this mode a failed try does not end the task. It stays pending and sends again until an
  // answer comes, so the caller sees one long request.
  PlatformAPISetting::Current().SpinRequestMode = true;
  web->AnswerRaw("get_notice", 502, "");
  const auto notice = PlatformInterface::GetNotice(3);
  Advance(5s);
  EXPECT_TRUE(notice.IsPending());
  // A lower bound, so that the exact pause between tries can change without breaking the test.
  EXPECT_GE(web->Received("get_notice").size(), 4u);
  web->Restore("get_notice");
  Advance(2s);
  ASSERT_TRUE(notice.IsDone());
  EXPECT_TRUE(PlatformInterface::IsSuccess(*notice.Result()));
  EXPECT_EQ(notice.Result()->noticeDetail->size(), 3u);
  // However many tries were made, the hook hears one start and one end, so whatever it shows does
  // not flicker between tries.
  EXPECT_THAT(told, testing::ElementsAre(true, false));
}

TEST_F(WebApi, MissingSettingsFailBeforeAnythingIsSent) {
  std::vector<bool> told;
  PlatformInterface::SetOnApiRequesting({kNoOwner, [&](const IPlatformAPI&, bool on) { told.push_back(on); }});
  PlatformAPISetting::Current().ClientSecret.clear();
  const auto noSecret = PlatformInterface::GetNotice(3);
  // The task has already failed when the call returns; no frame has to run. Its error is kept
  // inside and thrown by Result(), hence the lambda around it below.
  ASSERT_TRUE(noSecret.IsFailed());
  EXPECT_THAT([&] { noSecret.Result(); },
              testing::ThrowsMessage<StateError>("ClientSecret is null, set 'PlatformAPISetting.ClientSecret' first"));
  EXPECT_TRUE(told.empty());

  PlatformAPISetting::Current().ClientSecret = kSecret;
  PlatformAPISetting::SetServers(web->AccountUrl(), web->LoginUrl(), "", "");
  const auto noPay = PlatformInterface::CreatePayOrder("1", "gem", "GOOGLE", 1, 1, "");
  EXPECT_THAT([&] { noPay.Result(); }, testing::Throws<StateError>());
  // The missing address is noticed later than the missing secret: the hook has already heard the
  // start. It must still hear the end, or a waiting display would stay up.
  EXPECT_THAT(told, testing::ElementsAre(true, false));
  EXPECT_TRUE(web->Envelopes().empty());
}

TEST_F(WebApi, PlatformTextsComeInThePlayersLanguage) {
  PlatformInterface::SetGetLanguageType([] { return 2; });
  // A JSON array of five texts is indexed by the language number, so 2 picks "c". Text that is not
  // such an array comes back unchanged, and an array of another length logs an error and gives "".
  EXPECT_EQ(PlatformInterface::ParsePlatformText(R"(["a","b","c","d","e"])"), "c");
  EXPECT_EQ(PlatformInterface::ParsePlatformText("plain words"), "plain words");
  ExpectError("QxPlatform::返回多语言字符串数组长度不为5");
  EXPECT_EQ(PlatformInterface::ParsePlatformText(R"(["a"])"), "");

  PlatformInterface::SetGetLanguageType([] { return 1; });
  const auto refused = Await(PlatformInterface::Login("GUEST_none", "x"));
  EXPECT_EQ(refused->RetCode(), 201);
  EXPECT_EQ(refused->RetDesc(), "There is no such account.");
  EXPECT_EQ(DefaultAccountServerTranslator().Translate(99), DefaultAccountServerTranslator().Translate(100));
  // The login translator gives an empty text for this code, so its callers have to cope with
  // having nothing to show.
  EXPECT_EQ(DefaultLoginServerTranslator().Translate(12345), "");
}

TEST_F(WebApi, RepliesReadKeysInAnyCaseAndKeepAbsentListsAbsent) {
  // "RETCODE" and "retdes" still find their fields, the unknown key is skipped, and the list that
  // is not named stays nullopt instead of becoming an empty list.
  web->AnswerRaw("get_woinfos", 200, R"({"RETCODE":0,"retdes":"ok","Unknown":1})");
  const auto tickets = Await(PlatformInterface::CustomServiceGetWoinfos("1", "t", "1"));
  EXPECT_TRUE(PlatformInterface::IsSuccess(*tickets));
  EXPECT_EQ(tickets->retDes, "ok");
  EXPECT_FALSE(tickets->woInfos.has_value());
}

TEST_F(WebApi, TheLogShowsNoPasswordOrToken) {
  const auto guest = NewGuest();
  const auto login = Await(PlatformInterface::Login(guest->passportId, guest->password));
  EXPECT_EQ(Logged(guest->passportId), 2);  // Received once, sent once.
  EXPECT_EQ(Logged(guest->password), 0);
  EXPECT_EQ(Logged(login->token), 0);
  EXPECT_EQ(Logged(kSecret), 0);
  // The data is JSON inside a JSON string, so its quotes are escaped, and the password holds a
  // quote of its own, escaped once more. Masking must run to the value's real end; stopping at
  // that inner quote would leave the "b" readable.
  EXPECT_EQ(MaskSecrets(R"({"data":"{\"password\":\"a\\\"b\",\"userToken\":\"t\"}","token":"x"})"),
            R"({"data":"{\"password\":\"***\",\"userToken\":\"***\"}","token":"***"})");
}

TEST_F(WebApi, ThePackagesCertificateIsTrustedForTheSettingsServersAlone) {
  // The player's folder is not where trust comes from, whatever a file there is called.
  Files::WriteAllText(Folders::PersistentData() + "/sandbox-web.pem", "-----BEGIN CERTIFICATE-----\nAA\n");
  const std::string pem = Files::ReadAllText(Folders::Package() + "/sandbox-web.pem");
  ASSERT_TRUE(pem.starts_with("-----BEGIN CERTIFICATE-----"));
  PlatformSettings::TrustCertificateFor("platform", "sandbox-web.pem",
                                        {"https://127.0.0.1:18443/account", "https://127.0.0.1:18443/pay"});
  // The address list names /account and /pay, yet /login is accepted: the match is on scheme, host
  // and port, not on the path. The next two lines change the port and then the host, and are
  // refused.
  EXPECT_TRUE(engine::Http::TrustsCertificateFor("https://127.0.0.1:18443/login", pem));
  EXPECT_FALSE(engine::Http::TrustsCertificateFor("https://127.0.0.1:18444/patches", pem));
  EXPECT_FALSE(engine::Http::TrustsCertificateFor("https://cdn.example/patches", pem));
  EXPECT_FALSE(engine::Http::TrustsCertificateFor("https://127.0.0.1:18443/login",
                                                  Files::ReadAllText(Folders::PersistentData() + "/sandbox-web.pem")));

  // A file that is not there trusts nothing, and takes back what the name trusted before.
  PlatformSettings::TrustCertificateFor("platform", "no-such.pem", {"https://127.0.0.1:18443/account"});
  // Calling again under the name "platform" replaces the earlier entry, so the address accepted
  // above is now refused.
  EXPECT_FALSE(engine::Http::TrustsCertificateFor("https://127.0.0.1:18443/login", pem));
}

}  // namespace
}  // namespace game
