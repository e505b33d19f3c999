#pragma once

#include "platform/webapi/PlatformAPISetting.h"
#include "platform/webapi/PlatformJson.h"

namespace engine {
class HttpOperation;
}

namespace game {

/// What every platform reply offers.
class IPlatformOutput {
 public:
  virtual ~IPlatformOutput() = default;
  virtual int32_t RetCode() const = 0;
  virtual void SetRetCode(int32_t code) = 0;
  /// In the player's language when the platform sent the text in all five.
  virtual std::string RetDesc() const = 0;
  /// Stored as it is.
  virtual void SetRetDesc(std::string text) = 0;
  virtual std::string Error() const = 0;
  virtual void SetError(std::string text) = 0;
};

/// The base of every reply record: `retCode`, `retDes` and `error`, which are also its JSON keys.
struct BasePlatformOutput : IPlatformOutput {
  int32_t retCode = 0;
  std::string retDes;
  std::string error;
  JSON_FIELDS(retCode, retDes, error)

  int32_t RetCode() const override;
  void SetRetCode(int32_t code) override;
  std::string RetDesc() const override;
  void SetRetDesc(std::string text) override;
  std::string Error() const override;
  void SetError(std::string text) override;
};

/// Receives the lines of a request's log.
class IWebAPILogger {
 public:
  virtual ~IWebAPILogger() = default;
  virtual void Log(std::string_view info, std::string_view tag) = 0;
};

/// Passwords, tokens and guest credentials in a logged text become "***", whether or not the text is valid JSON, and
/// also inside a record carried as a JSON string.
std::string MaskSecrets(std::string_view text);

/// One POST of JSON over HTTP(S), with the server's certificate validated. It completes on the main thread.
class WebAPIBase : public Object {
 public:
  Ptr<IWebAPILogger> Logger;
  float TimeoutInSec = 6;

 protected:
  /// Reads the body as the reply and hands it on. Throws `FormatError` when it cannot be read.
  virtual void Respond(std::string_view body) = 0;
  virtual void OnWebAPIFailed(std::string info);
  virtual std::string LogTag() const;

  void Send(std::string body, std::string url);
  void OnRequestFinished(const HttpOperation& request);
  void OnReceiveData(std::string_view text, std::string_view from);
  std::string GetDesc(const HttpOperation& request) const;
  void Log(std::string_view text);

 private:
  std::string url_;
  std::shared_ptr<HttpOperation> request_;
};

template <class TInput, class TOutput>
class WebAPI : public WebAPIBase {
 protected:
  virtual void OnWebAPIRespond(Ptr<TOutput> /*output*/) {}

  void Send(TInput& input, std::string url) { WebAPIBase::Send(ToJsonText(input), std::move(url)); }

  void Respond(std::string_view body) override {
    Ptr<TOutput> output = New<TOutput>();
    FromJsonText(body, *output);
    OnWebAPIRespond(output);
  }
};

/// The face of one platform request.
class IPlatformAPI {
 public:
  virtual ~IPlatformAPI() = default;
  /// The endpoint's path under its server's address.
  virtual std::string URLKey() const = 0;
  virtual PlatformServerType PlatformServer() const = 0;
  /// From each `Send` until its reply or failure is in.
  virtual bool Waiting() const = 0;
  /// None until the first reply or failure.
  virtual IPlatformOutput* PlatformOutput() const = 0;
  /// Throws, before anything is posted, when the request's server is not set.
  virtual void Send() = 0;
};

/// The signed envelope that every platform request posts.
struct PlatformPostData {
  std::string data, sign, clientId, version, salt, channel, platform;
  JSON_FIELDS(data, sign, clientId, version, salt, channel, platform)
};

namespace PlatformAPIDetail {
/// Throws the error that names the first missing setting: account server, login server, client id, client secret.
void CheckSettings();
/// The envelope of a request record's JSON text for that server, and the address to post it to. Throws when that
/// server is not set.
std::pair<PlatformPostData, std::string> Envelope(std::string data, std::string_view urlKey, PlatformServerType server);
Ptr<IWebAPILogger> NewLogger();
}  // namespace PlatformAPIDetail

/// A request to one endpoint of the platform: `TInput` is its record, `TOutput` its reply.
template <class TInput, class TOutput>
class BasePlatformAPI : public WebAPI<PlatformPostData, TOutput>, public IPlatformAPI {
 public:
  using Input = TInput;
  using Output = TOutput;

  /// Throws when the settings lack a server, the client id or the secret.
  explicit BasePlatformAPI(TInput input) : _input(std::move(input)) {
    PlatformAPIDetail::CheckSettings();
    this->TimeoutInSec = PlatformAPISetting::Current().RequestTimeOutInSec;
    this->Logger = PlatformAPIDetail::NewLogger();
  }

  TInput _input;
  Ptr<TOutput> RequestOutput;

  bool Waiting() const override { return waiting_; }
  IPlatformOutput* PlatformOutput() const override { return RequestOutput.Get(); }

  void Send() override {
    auto [envelope, url] = PlatformAPIDetail::Envelope(ToJsonText(_input), URLKey(), PlatformServer());
    waiting_ = true;
    WebAPI<PlatformPostData, TOutput>::Send(envelope, std::move(url));
  }

 protected:
  void OnWebAPIRespond(Ptr<TOutput> output) override {
    waiting_ = false;
    RequestOutput = output;
  }
  void OnWebAPIFailed(std::string info) override {
    waiting_ = false;
    RequestOutput = New<TOutput>();
    RequestOutput->SetRetCode(PlatformAPISetting::NetworkIssueRetCode);
    RequestOutput->SetRetDesc(std::move(info));
  }
  std::string LogTag() const override { return URLKey(); }

 private:
  bool waiting_ = false;
};

}  // namespace game
