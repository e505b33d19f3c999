/*
 * Checks endpoint parsing, then web and FTP transfers against servers on the local machine. Plain
 * HTTP answers are written by the test itself through a loopback server, while HTTPS and FTP come
 * from Python scripts run as child processes. A download advances only when frames run, so the
 * tests first wait for the I/O to go idle, then step a frame, and move the clock past the
 * two-second retry delay. Failures that do not throw are checked through the log.
 */
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/net/FTPUtils.h"
#include "common/net/IPStringParser.h"
#include "common/net/WebUtils.h"
#include "common/text/Strings.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "engine/io/IoActivity.h"
#include "io/LoopbackServer.h"
#include "support/EngineTest.h"

namespace game {
namespace {

TEST(IPStringParser, ReadsAddressesAndPorts) {
  // The number is the default port, used only when the text names none, and -1 means there is no
  // default. Without brackets, several colons make the whole text an IPv6 address, so fe80::1:80
  // gets port 443.
  const std::tuple<const char*, int, const char*> cases[] = {{"10.0.0.5:7001", 80, "10.0.0.5:7001"},
                                                             {"10.0.0.5", 80, "10.0.0.5:80"},
                                                             {"localhost:0", -1, "127.0.0.1:0"},
                                                             {"[::1]:80", -1, "[::1]:80"},
                                                             {"fe80::1:80", 443, "[fe80::1:80]:443"}};
  for (const auto& [text, port, endpoint] : cases) EXPECT_EQ(IPStringParser::Parse(text, port).ToString(), endpoint);
}

TEST(IPStringParser, SaysWhatIsWrong) {
  const std::tuple<const char*, int, const char*> cases[] = {{" ", -1, "Endpoint descriptor may not be empty."},
                                                             {"10.0.0.5:1", 65536, "Invalid default port '65536'"},
                                                             {"10.0.0.5", -1, "No port specified: '10.0.0.5'"},
                                                             {"10.0.0.5:70000", -1, "Invalid end point port '70000'"}};
  for (const auto& [text, port, message] : cases) {
    EXPECT_THAT([&] { IPStringParser::Parse(text, port); }, testing::ThrowsMessage<Error>(testing::StrEq(message)));
  }
  EXPECT_THROW(IPStringParser::Parse("a:b:c", 80), FormatError);
}

class WebDownload : public test::EngineTest {
 protected:
  // Answers the next request and runs the frame that learns of it.
  void Reply(std::string_view response) {
    auto peer = server.Accept();
    peer->ReadThrough("\r\n\r\n");
    peer->Write(response);
    // Closing the connection marks the end of a body sent without a length, so it has to come
    // before the wait for idle.
    peer.reset();
    ASSERT_TRUE(IoActivity::WaitUntilIdle());
    Frame();
  }

  LoopbackServer server;
};

TEST_F(WebDownload, RetriesEveryTwoSecondsUntilStatus200) {
  const std::string url = server.Url("http", "/version");
  int reports = 0;
  const Task<Bytes> download = WebUtils::DownloadFromUrl(url, {kNoOwner, [&] { ++reports; }});
  Frame(2);
  // One report comes from the call itself and one from each of the two frames.
  EXPECT_EQ(reports, 3);

  // A status other than 200 is not logged as an error, but its body is discarded and the request
  // repeated after 2 s. At 1.9 s nothing has happened yet; at 2.1 s the reports go on.
  Reply("HTTP/1.1 206 -\r\nConnection: close\r\n\r\npart");
  Advance(1.9s);
  EXPECT_EQ(reports, 3);
  Advance(0.2s);
  ASSERT_GT(reports, 3);
  EXPECT_EQ(Logged("DownloadFromUrl error"), 0);

  ExpectError(" \n" + url);
  // The header promises 99 bytes and the connection closes after 9. Despite status 200 this is an
  // error, which is logged and followed by another try.
  Reply("HTTP/1.1 200 -\r\nContent-Length: 99\r\n\r\ncut short");
  Advance(2.1s);
  ASSERT_TRUE(download.IsPending());
  Reply("HTTP/1.1 200 -\r\nConnection: close\r\n\r\n1.0.0.7");
  EXPECT_EQ(AsText(download.Result()), "1.0.0.7");
}

TEST_F(WebDownload, AFailingProgressCallbackEndsIt) {
  // The callback already runs inside this call, so the result holds the exception without a frame
  // being stepped.
  const auto download = WebUtils::DownloadFromUrl(server.Url("http", "/"), [] { throw IoError("disk full"); });
  EXPECT_THROW(download.Result(), IoError);
  EXPECT_TRUE(IoActivity::WaitUntilIdle());
}

// A server in Python from this folder, given one argument. It says its port on its first line and stops when the
// channel to it closes.
class ScriptServer {
 public:
  ScriptServer(std::string script, std::string argument) {
    int ends[2];
    // Close-on-exec keeps the child from inheriting both original ends. If it held the parent's
    // end, it would never see the channel close. The copies made by dup2 for its standard streams
    // do not carry the flag.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    channel_ = std::make_unique<Peer>(ends[0]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream : {STDIN_FILENO, STDOUT_FILENO}) posix_spawn_file_actions_adddup2(&actions, ends[1], stream);
    std::string python = "/usr/bin/python3";
    script = test::SourceDir() / "tests/common" / script;
    char* arguments[] = {python.data(), script.data(), argument.data(), nullptr};
    posix_spawn(&process_, python.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's end, so that reading the port ends instead of blocking if
    // the child dies early.
    close(ends[1]);
    // Blocks until the script has written its first line, so a constructed object with a port has
    // a server that is already up.
    port = Trim(channel_->ReadThrough("\n"));
  }
  ~ScriptServer() {
    // The channel must close before the wait, since that is what stops the server; the other way
    // round waitpid would block forever.
    channel_.reset();
    // The id stays 0 when no socket pair could be made, and waitpid with 0 would wait for any
    // child of the process group.
    if (process_ > 0) waitpid(process_, nullptr, 0);
  }

  // Empty when it did not start.
  std::string port;

 private:
  std::unique_ptr<Peer> channel_;
  pid_t process_ = 0;
};

TEST_F(WebDownload, TrustsOnlyAValidCertificateAndRetriesOverHttps) {
  const ScriptServer secure("https_server.py", Folder());
  ASSERT_NE(secure.port, "") << "the HTTPS server did not start";
  const std::string url = "https://127.0.0.1:" + secure.port + "/version";
  const auto settle = [this] {
    ASSERT_TRUE(IoActivity::WaitUntilIdle());
    Frame(2);
  };

  ExpectError("DownloadFromUrl error ");
  const Task<Bytes> download = WebUtils::DownloadFromUrl(url);
  settle();
  EXPECT_EQ(Logged(" \n" + url), 1);

  // The certificate is read from the folder handed to the server script. Until it is trusted, each
  // try fails in the handshake; afterwards the same download goes on by its normal retry.
  Http::SetExtraTrustedCertificate(Files::ReadAllText(Folder() / "cert.pem"));
  Advance(2.1s);
  settle();
  ASSERT_TRUE(download.IsPending());  // The first answer it can read is a 404, which is no error but no body either.
  EXPECT_EQ(Logged("DownloadFromUrl error"), 1);
  Advance(2.1s);
  settle();
  ASSERT_FALSE(download.IsPending());
  EXPECT_EQ(AsText(download.Result()), "1.0.0.7");
}

class FtpTransfer : public test::EngineTest {
 protected:
  // The remote folder has to exist before the server gets it as its argument. A fatal failure here
  // keeps the test body from running.
  void SetUp() override {
    Files::CreateFolder(remote);
    server_ = std::make_unique<ScriptServer>("ftp_server.py", remote);
    ASSERT_NE(server_->port, "") << "the FTP server did not start; is python3-pyftpdlib installed?";
    url = "ftp://127.0.0.1:" + server_->port + "/";
  }

  std::string local = Folder() / "local/";
  std::string remote = Folder() / "remote/";
  std::string url;

 private:
  std::unique_ptr<ScriptServer> server_;
};

TEST_F(FtpTransfer, UploadsATreeBehindALogInAndDownloadsFromIt) {
  // The length is given because the zero byte would otherwise end the string. The mixed line ends
  // and the zero show up any transfer that treats the file as text.
  const std::string binary("a\r\n\0b\n", 6);
  Files::WriteAllText(local + "patch/list.txt", "list");
  Files::WriteAllText(local + "patch/art work/ui.bundle", binary);
  // The second round meets folders and files that are already there and must still log no failure.
  for (int round = 0; round < 2; ++round) FTPUtils::UploadDirectory(local, url, "patch", "ann", "secret");
  EXPECT_EQ(Logged("MakeDir") + Logged("FileUpLoad0001"), 0);
  EXPECT_EQ(Files::ReadAllText(remote + "patch/art work/ui.bundle"), binary);
  EXPECT_FALSE(FTPUtils::CheckDirectoryExist(url, "Patch", "ann", "secret"));
  EXPECT_FALSE(FTPUtils::CheckDirectoryExist(url + "patch/", "list.txt", "ann", "secret"));

  // With no local path the bytes are returned. With one, they go to the file, its folder is
  // created, and the result is empty.
  EXPECT_EQ(FTPUtils::Download(url + "patch/art work/ui.bundle", "", "ann", "secret"), ToBytes(binary));
  EXPECT_FALSE(FTPUtils::Download(url + "patch/list.txt", local + "new/copy.txt", "ann", "secret"));
  EXPECT_EQ(Files::ReadAllText(local + "new/copy.txt"), "list");
}

TEST_F(FtpTransfer, OnlyDownloadsThrow) {
  Files::WriteAllText(local + "kept.txt", "kept");
  EXPECT_THROW(FTPUtils::Download(url + "missing", local + "kept.txt", "ann", "secret"), IoError);
  // A failed download must leave an existing target file as it was.
  EXPECT_EQ(Files::ReadAllText(local + "kept.txt"), "kept");

  FTPUtils::UpLoadFile(local + "kept.txt", url + "kept.txt", "ann", "wrong");
  FTPUtils::MakeDir(url, "anonymous");
  FTPUtils::UpLoadFile(local + "missing", url);
  FTPUtils::UploadDirectory(local, url, "missing");
  // The wrong password accounts for this line and the call without a password for the MakeDir
  // line. The two missing local paths give the two messages that something does not exist.
  EXPECT_EQ(Logged(", FileUpLoad0001"), 1);
  EXPECT_EQ(Logged(", MakeDir"), 1);
  EXPECT_EQ(Logged("不存在"), 2);
}

}  // namespace
}  // namespace game
