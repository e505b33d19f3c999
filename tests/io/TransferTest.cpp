/*
 * Tests HTTP, HTTPS and FTP transfers against a loopback server whose side the tests play by hand.
 * A test starts an operation, accepts its connection as a peer, reads the request and writes the
 * raw answer. Completion takes two steps: the transfer ends in the background, then a frame on the
 * main thread completes the operation, so Settle does both before results are checked.
 * SecureServer speaks TLS over a peer with a certificate of its own, while ServeFtp runs on a
 * second thread because the Ftp calls block.
 */
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <array>
#include <csignal>
#include <map>
#include <thread>

#include "engine/core/Error.h"
#include "engine/io/Ftp.h"
#include "engine/io/Http.h"
#include "engine/io/IoActivity.h"
#include "io/LoopbackServer.h"
#include "io/ServicesTest.h"

namespace engine {
namespace {

constexpr std::string_view kEndOfHeaders = "\r\n\r\n";

// The announced length is separate from the body so that a test can promise more than it sends.
std::string Response(int status, std::string_view body, size_t announced) {
  return fmt::format("HTTP/1.1 {} -\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}", status, announced, body);
}

class Web : public ServicesTest {
 protected:
  // heldRequests is the number of requests that may stay unanswered while the wait still counts as
  // idle; without it a silent server would keep the wait going. The frame step of 0 then completes
  // finished operations.
  static void Settle(int heldRequests = 0) {
    EXPECT_TRUE(IoActivity::WaitUntilIdle([=] { return heldRequests; }));
    FrameLoop::Step(0);
  }

  LoopbackServer server;
};

TEST_F(Web, PostsAndCompletesOnTheMainThread) {
  int completions = 0;
  // The callback adds 1 only on the main thread, so a call on another thread would leave the count
  // at 0.
  const auto operation = Http::Send({.url = server.Url("http", "/login"),
                                     .method = HttpRequest::Method::Post,
                                     .headers = {{"Content-Type", "application/json;charset=utf-8"}},
                                     .body = ToBytes("{}")},
                                    {kNoOwner, [&] { completions += FrameLoop::IsMainThread(); }});
  const auto peer = server.Accept();
  const std::string head = peer->ReadThrough(kEndOfHeaders);
  EXPECT_TRUE(head.starts_with("POST /login ") && head.contains("Content-Type: application/json;charset=utf-8\r\n"))
      << head;
  EXPECT_EQ(peer->Read(2), "{}");
  peer->Write(Response(500, "oops", 4));

  // The transfer is over here, yet the operation is not done until a frame runs.
  ASSERT_TRUE(IoActivity::WaitUntilIdle());
  EXPECT_FALSE(operation->IsDone());
  Settle();
  EXPECT_EQ(completions, 1);
  // A 500 is still an answer: it sets the status and keeps the body without counting as an error.
  EXPECT_EQ(operation->Status(), 500);
  EXPECT_EQ(operation->ErrorText(), "");
  EXPECT_EQ(operation->BodyText(), "oops");
}

TEST_F(Web, ReportsProgressAndNeverPassesOffHalfAFile) {
  const auto operation = Http::Send({.url = server.Url("http", "/file")});
  auto peer = server.Accept();
  peer->ReadThrough(kEndOfHeaders);
  // Four of eight announced bytes give a progress of 0.5. They arrive on another thread, so the
  // loop waits for them before progress is read.
  peer->Write(Response(200, "half", 8));
  while (operation->DownloadedBytes() < 4) std::this_thread::yield();
  EXPECT_EQ(operation->Progress(), 0.5f);

  // Closing with four bytes still owed makes the request fail, and neither the status nor the
  // partial body may be left to mistake for a result.
  peer.reset();
  Settle();
  EXPECT_NE(operation->ErrorText(), "");
  EXPECT_EQ(operation->Status(), 0);
  EXPECT_EQ(operation->BodyText(), "");
}

TEST_F(Web, ASilentServerEndsInATimeOutAnAbortOrAReset) {
  // None of the three is ever answered. The last one's callback fails the test if it runs at all.
  const auto timed = Http::Send({.url = server.Url("http", "/"), .timeoutSeconds = 10});
  const auto aborted = Http::Send({.url = server.Url("http", "/")});
  const auto dropped = Http::Send({.url = server.Url("http", "/")}, [] { ADD_FAILURE(); });
  Clock::Advance(9s);
  Settle(3);
  EXPECT_FALSE(timed->IsDone());

  // 9 s plus 1.001 s is just past the 10 s limit.
  Clock::Advance(1001ms);
  aborted->Abort();
  Settle(3);
  EXPECT_EQ(timed->ErrorText(), "The request timed out");
  EXPECT_EQ(aborted->ErrorText(), "The request was aborted");
  // The restart drops the remaining request without completing it or calling back.
  Reboot();
  Settle();
  EXPECT_FALSE(dropped->IsDone());
}

TEST_F(Web, AnAddressCannotReadLocalFiles) {
  Files::WriteAllText(folder + "/secret", "secret");
  const auto direct = Http::Send({.url = "file://" + folder + "/secret"});
  // The same file is tried through a redirect, since a check of the first address alone would let
  // it through.
  const auto redirected = Http::Send({.url = server.Url("http", "/")});
  const auto peer = server.Accept();
  peer->ReadThrough(kEndOfHeaders);
  peer->Write("HTTP/1.1 302 -\r\nContent-Length: 0\r\nLocation: file://" + folder + "/secret\r\n\r\n");
  Settle();
  for (const auto& operation : {direct, redirected})
    EXPECT_TRUE(operation->Body().empty() && !operation->ErrorText().empty());
}

/// Answers one request with a self-signed certificate for the given name.
class SecureServer {
 public:
  // Builds a fresh key and a certificate signed with it, so two servers of the same name still
  // have different certificates.
  explicit SecureServer(const char* name) {
    // Without this, writing to a client that has hung up would kill the whole test process. The
    // setting holds for the process, not just for this object.
    std::signal(SIGPIPE, SIG_IGN);
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509* x509 = certificate.get();
    // Valid from an hour ago to an hour ahead by the system's time, which the virtual clock does
    // not move.
    X509_gmtime_adj(X509_getm_notBefore(x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x509), 3600);
    // The length of -1 makes OpenSSL read up to the terminating zero, so the name must be a C
    // string.
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x509), "CN", MBSTRING_ASC, AsBytes(name).data(), -1, -1, 0);
    X509_set_issuer_name(x509, X509_get_subject_name(x509));
    X509_set_pubkey(x509, key.get());
    // Signing comes after the fields are set because the signature covers them.
    X509_sign(x509, key.get(), EVP_sha256());
    // The context takes its own references, so the local key and certificate may be released at
    // the end of the constructor.
    SSL_CTX_use_cert_and_key(context_.get(), x509, key.get(), nullptr, 1);

    // The PEM text is what a test hands to the client as the certificate to trust.
    const std::unique_ptr<BIO, decltype(&BIO_free)> text(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(text.get(), x509);
    pem.resize(BIO_ctrl_pending(text.get()));
    BIO_read(text.get(), pem.data(), static_cast<int>(pem.size()));
  }

  // Hands the peer back so that the connection stays open until the caller is done; freeing the
  // session does not close the descriptor.
  std::unique_ptr<Peer> Answer(std::unique_ptr<Peer> peer) const {
    const std::unique_ptr<SSL, decltype(&SSL_free)> session(SSL_new(context_.get()), SSL_free);
    SSL_set_fd(session.get(), peer->Descriptor());
    std::array<char, 1024> request{};
    // A client that refuses the certificate makes the handshake or the read fail, and then no
    // answer is sent.
    if (SSL_accept(session.get()) == 1 && SSL_read(session.get(), request.data(), request.size()) > 0) {
      const std::string response = Response(200, "secure", 6);
      SSL_write(session.get(), response.data(), static_cast<int>(response.size()));
    }
    return peer;
  }

  std::string pem;

 private:
  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_{SSL_CTX_new(TLS_server_method()), SSL_CTX_free};
};

TEST_F(Web, CertificatesAreValidated) {
  const SecureServer genuine("127.0.0.1");
  const SecureServer impostor("127.0.0.1");
  const SecureServer misnamed("other.example");
  // Trust is set before the request starts. The handshake blocks this thread while the client's
  // side proceeds in the background.
  const auto fetch = [&](const SecureServer& answering, const std::string& trusted) {
    Http::SetExtraTrustedCertificate(trusted);
    const auto operation = Http::Send({.url = server.Url("https", "/")});
    const auto peer = answering.Answer(server.Accept());
    Settle();
    return operation->BodyText();
  };
  EXPECT_EQ(fetch(genuine, genuine.pem), "secure");
  EXPECT_EQ(fetch(genuine, ""), "");
  // The impostor has the trusted name but another key; the misnamed one is trusted but made out
  // for a different host. Both must fail.
  EXPECT_EQ(fetch(impostor, genuine.pem), "");
  EXPECT_EQ(fetch(misnamed, misnamed.pem), "");
}

TEST_F(Web, ACertificateTrustedForSomeServersIsTrustedForThemAlone) {
  const SecureServer genuine("127.0.0.1");
  const std::string url = server.Url("https", "/");
  const auto fetch = [&] {
    const auto operation = Http::Send({.url = url});
    const auto peer = genuine.Answer(server.Accept());
    Settle();
    return operation->BodyText();
  };
  // Same host but port 1, so the trust does not reach this server.
  Http::TrustCertificateFor("updates", {"https://127.0.0.1:1/patches"}, genuine.pem);
  EXPECT_EQ(fetch(), "");
  // The path differs from the one fetched, but the origin is the same, and that is what counts.
  Http::TrustCertificateFor("platform", {url + "account", "https://example.org/login"}, genuine.pem);
  EXPECT_EQ(fetch(), "secure");
  Http::TrustCertificateFor("platform", {}, "");  // taken back
  EXPECT_EQ(fetch(), "");

  // An address's origin is its scheme, host and port, whatever the case, the path or the scheme's own port.
  Http::TrustCertificateFor("updates", {"HTTPS://Example.org/patches?x=1"}, genuine.pem);
  for (const std::string_view same : {"https://example.org/", "https://example.org:443/a", "https://EXAMPLE.org"})
    EXPECT_TRUE(Http::TrustsCertificateFor(same, genuine.pem)) << same;
  // In the fourth address the host is what follows the @, and the third host merely begins with
  // the trusted name.
  for (const std::string_view other : {"http://example.org/", "https://example.org:8443/", "https://example.org.evil/",
                                       "https://user@evil.example/", "example.org"})
    EXPECT_FALSE(Http::TrustsCertificateFor(other, genuine.pem)) << other;
}

/// Just enough of a file server for one session.
void ServeFtp(const Peer& control, std::map<std::string, std::string>& files, std::string& user) {
  // One data listener serves the whole session: EPSV tells its port, and each transfer accepts a
  // new connection on it.
  const LoopbackServer data;
  std::string folder;
  control.Write("220 ready\r\n");
  // An empty read means that the client has hung up, which ends the session.
  for (std::string line; !(line = control.ReadThrough("\r\n")).empty();) {
    line.resize(line.size() - 2);
    const std::string command = line.substr(0, line.find(' '));
    // The minimum covers commands without an argument: for "LIST" the start is 4 instead of 5,
    // giving an empty argument where substr would throw.
    const std::string argument = line.substr(std::min(command.size() + 1, line.size()));
    std::string reply = "200 ok";
    if (command == "USER") {
      user = argument;
      reply = "230 in";
    } else if (command == "CWD") {
      // Folders add up over the session: "pub" makes later names start with "pub/".
      folder += argument + "/";
    } else if (command == "MKD") {
      files[folder + argument] = "<DIR>";
    } else if (command == "EPSV") {
      reply = fmt::format("229 passive (|||{}|)", data.endpoint.port);
    } else if (command == "RETR" && !files.contains(folder + argument)) {
      reply = "550 no such file";
    } else if (command == "RETR" || command == "STOR" || command == "LIST") {
      control.Write("150 here\r\n");
      // The stream closes at the end of this block, before the final reply goes out; that close
      // tells the client where the data ends.
      const auto stream = data.Accept();
      if (command == "RETR") stream->Write(files[folder + argument]);
      if (command == "STOR") files[folder + argument] = stream->Read(1024);
      if (command == "LIST") stream->Write("listing of " + folder);
      reply = "226 done";
    }
    control.Write(reply + "\r\n");
  }
}

TEST_F(Web, FileTransferCommands) {
  std::map<std::string, std::string> files;
  std::string user;
  const auto served = [&](auto call) {
    // The thread is joined before served returns, even when the call throws, so files and user can
    // be read afterwards without a lock.
    const std::jthread session([&] { ServeFtp(*server.Accept(), files, user); });
    return call();
  };
  // The zero byte and the mixed line ends must come through unchanged, which a text-mode transfer
  // could not promise.
  const std::string content("a\r\n\0b\n", 6);
  // The percent sign, the space and the # stand in the address as they are and must all end up in
  // the file name.
  const FtpRequest file{.url = server.Url("ftp", "/pub/50% #1.bin"), .credentials = {{"ann", "secret"}}};

  served([&] { Ftp::Store(file, AsBytes(content)); });
  EXPECT_EQ(user, "ann");
  EXPECT_EQ(served([&] { return Ftp::Retrieve(file); }), ToBytes(content));
  served([&] { Ftp::MakeFolder({.url = server.Url("ftp", "/pub/new folder")}); });
  EXPECT_EQ(user, "anonymous");
  EXPECT_EQ(files, (decltype(files){{"pub/50% #1.bin", content}, {"pub/new folder", "<DIR>"}}));
  EXPECT_EQ(served([&] { return Ftp::List({.url = server.Url("ftp", "/pub")}); }), "listing of pub/");

  EXPECT_THROW(served([&] { return Ftp::Retrieve({.url = server.Url("ftp", "/missing")}); }), IoError);
  // The line break would turn one command into two. No session is being served here, so the
  // refusal cannot depend on a reply.
  EXPECT_THROW(Ftp::MakeFolder({.url = server.Url("ftp", "/a\r\nDELE b")}), IoError);
}

}  // namespace
}  // namespace engine
