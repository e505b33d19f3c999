#pragma once

#include "platform/webapi/PlatformInterface.h"

/// An endpoint class: its request and reply records, path and server.
#define PLATFORM_ENDPOINT(Class, InputRecord, OutputRecord, path, server)         \
  class Class : public ::game::BasePlatformAPI<InputRecord, OutputRecord> {       \
   public:                                                                        \
    using BasePlatformAPI::BasePlatformAPI;                                       \
    std::string URLKey() const override { return path; }                          \
    ::game::PlatformServerType PlatformServer() const override { return server; } \
  }

namespace game {

/// The reply of endpoints that add only the name of the interface that answered.
struct InterfaceNameOutput : BasePlatformOutput {
  std::string interfaceName;
  JSON_FIELDS_AFTER(BasePlatformOutput, interfaceName)
};

/// The reply of endpoints that add nothing.
struct EmptyOutput : BasePlatformOutput {
  JSON_FIELDS_AFTER(BasePlatformOutput)
};

namespace PlatformAPIDetail {

/// Creates the request (which checks the settings), sends it and gives its reply.
template <class Endpoint>
Task<Ptr<typename Endpoint::Output>> Call(typename Endpoint::Input input) {
  const Ptr<Endpoint> request = New<Endpoint>(std::move(input));
  co_await PlatformInterface::APISend(request);
  co_return request->RequestOutput;
}

}  // namespace PlatformAPIDetail
}  // namespace game
