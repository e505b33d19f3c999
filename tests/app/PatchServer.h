/*
 * Gives the patch tests a small HTTP server on the loopback address and a channel whose URLs lead
 * to it. The test thread fills a table of paths and reads request counts, while the server's own
 * thread answers one connection at a time from that table. One mutex guards both maps, and an
 * atomic flag ends the loop.
 */
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "app/patching/VersionFlow.h"
#include "io/LoopbackServer.h"

namespace game {

// Serves files over HTTP from its own thread; a path may be given damaged content for a number of requests.
class PatchServer {
 public:
  PatchServer() : thread_([this] { Serve(); }) {}
  // The flag is set before the connection is made, because Serve reads it as soon as Accept
  // returns. The join comes last, so the thread is gone before the members it uses are destroyed.
  ~PatchServer() {
    stopping_ = true;
    // A connection of our own wakes the accept.
    const int waker = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET,
                        .sin_port = htons(server_.endpoint.port),
                        .sin_addr = {htonl(INADDR_LOOPBACK)},
                        .sin_zero = {}};
    connect(waker, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    close(waker);
    thread_.join();
  }

  void Put(const std::string& path, std::string content, int damagedTimes = 0) {
    const std::scoped_lock lock(mutex_);
    files_[path] = {std::move(content), damagedTimes};
  }
  int Requests(const std::string& path) {
    const std::scoped_lock lock(mutex_);
    // A path never asked for gives 0, as the map adds a zero entry.
    return requests_[path];
  }
  std::string Url() const { return server_.Url("http", ""); }

 private:
  struct File {
    std::string content;
    int damagedTimes = 0;
  };

  void Serve() {
    while (!stopping_) {
      const auto peer = server_.Accept();
      if (stopping_) return;
      const std::string request = peer->ReadThrough("\r\n\r\n");
      // For "GET /a HTTP/1.1", start is 4 and the next space is at 6, so the path is "/a".
      const size_t start = request.find(' ') + 1;
      const std::string path = request.substr(start, request.find(' ', start) - start);
      std::string body, status = "404 Not Found";
      {
        const std::scoped_lock lock(mutex_);
        // Counted before the lookup, so requests answered with 404 count too.
        ++requests_[path];
        if (auto found = files_.find(path); found != files_.end()) {
          status = "200 OK";
          body = found->second.content;
          if (found->second.damagedTimes > 0) {
            --found->second.damagedTimes;
            // Changes the copy, not the stored file, so later replies are good again. The length
            // stays the same, leaving only the content to give the damage away.
            body[0] ^= 0x5a;
          }
        }
      }
      peer->Write(
          fmt::format("HTTP/1.1 {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", status, body.size(), body));
    }
  }

  LoopbackServer server_;
  std::mutex mutex_;
  std::map<std::string, File> files_;
  std::map<std::string, int> requests_;
  std::atomic<bool> stopping_ = false;
  // Declared last so that the other members exist before the thread starts to use them.
  std::thread thread_;
};

class TestChannel : public IVersionFlowConfig {
 public:
  explicit TestChannel(std::string url) : url_(std::move(url)) {}
  std::string ConfigName() const override { return "release"; }
  std::string VersionFileName() const override { return "version.txt"; }
  std::string PendingVersionFileName() const override { return "pending_version.txt"; }
  std::string VersionUrlPrefix() const override { return url_; }
  std::string ResourceUrlPrefix() const override { return url_; }
  std::string AndroidPublishWebsite() const override { return "https://example.org/store"; }
  std::string IosPublishWebsite() const override { return "https://example.org/store"; }
  VersionFlowUploaderType UploaderType() const override { return VersionFlowUploaderType::AliCdn; }
  std::string UploaderConfigFilePath() const override { return {}; }

 private:
  std::string url_;
};

}  // namespace game
