/*
 * Starts the local servers from the command line and drives the game server on the main thread
 * until a signal asks it to stop. main settles the folders, client settings, certificate and
 * optional log listener, then hands the options to Serve. There the two servers are linked both
 * ways: the web server grants purchases on the game server, which asks the web server whether a
 * login's session is known. Typed lines cross from a reader thread to the main loop through a
 * locked queue.
 */
#include <CLI/CLI.hpp>
#include <csignal>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>

#include "engine/core/Error.h"
#include "sandbox/GameServer.h"
#include "sandbox/log/LogListener.h"
#include "sandbox/web/WebServer.h"

namespace {

// Written by a signal handler, hence the type: it is one of the few that the standard lets a
// handler write.
volatile std::sig_atomic_t stopRequested = 0;

// Lines typed on standard input, such as "battle" or "grant 10:500", run as commands for the player last signed in.
class TypedCommands {
 public:
  TypedCommands() {
    std::thread([this] {
      for (std::string line; std::getline(std::cin, line);) {
        // Locked only once a line is complete, so RunOn does not wait while someone types.
        const std::scoped_lock lock(mutex_);
        lines_.push_back(std::move(line));
      }
    }).detach();
  }
  void RunOn(sandbox::GameServer& server) {
    std::deque<std::string> lines;
    {
      const std::scoped_lock lock(mutex_);
      // Taking the whole queue at once lets the commands run without the lock; lines typed
      // meanwhile wait for the next pass.
      lines.swap(lines_);
    }
    for (const std::string& line : lines) {
      if (line.empty()) continue;
      // Caught line by line, so a failed command is reported and the next still runs; otherwise
      // the exception would leave Serve and end the program.
      try {
        server.RunCommand(line);
        std::cout << "command done: " << line << std::endl;
      } catch (const std::exception& error) {
        std::cout << "command failed: " << line << ": " << error.what() << std::endl;
      }
    }
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> lines_;
};

void Serve(sandbox::GameServer::Options options, sandbox::WebServer::Options webOptions) {
  // Built first because the web options need its port and a pointer to it. Locals go in reverse
  // order, so the web server is gone before the object that its paid callback points to.
  sandbox::GameServer server(std::move(options));
  // The server list names the game server at the port that it took.
  webOptions.servers = {{.address = "127.0.0.1:" + std::to_string(server.Port())}};
  // A receipt that the pay server accepts grants the goods on the game server, kept before the receipt is answered.
  webOptions.paid = std::bind_front(&sandbox::GameServer::GrantPurchase, &server);
  sandbox::WebServer web(std::move(webOptions));
  // Can be set only now, as it refers to web, and has to be in place before the loop first pumps.
  server.CheckLogin = [&web](const proto::CS_Login& login) {
    return web.KnowsSession(login.UserId, login.Token) ? proto::LoginRetcodeEnum::ScreSuccess
                                                       : proto::LoginRetcodeEnum::ScreErrorUserOrPassword;
  };
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { stopRequested = 1; });
  std::cout << "game port " << server.Port() << ", web port " << web.Port() << std::endl;
  TypedCommands typed;
  while (!stopRequested) {
    typed.RunOn(server);
    // Sleeps only when Pump returns false, so a run of work goes on without pauses and an idle
    // server does not keep a core busy.
    if (!server.Pump()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Someone trying the game starts with speed-ups, packs and a chest or two in the bag, energy draughts whose "go"
  // leads into the campaign (each chapter fought costs one), and a few wounded to heal.
  sandbox::GameServer::Options options{
      .recordRequests = false,
      .checkReads = false,
      .newRoleCommands = {"grant 130:5,131:2,110:3,111:1,102:1,103:2,104:2,100:5,120:1,121:1,5001003:3",
                          "wound 1001 60", "wound 2001 40"}};
  std::string data;
  bool pastTheTutorial = false;
  CLI::App app("A local stand-in for the game's servers. It listens on loopback only.");
  app.add_option("--data", data, "The folder that keeps the accounts")->required();
  app.add_option("--tables", options.tablesFolder, "The folder of compiled tables")->check(CLI::ExistingDirectory);
  app.add_option("--game-port", options.port, "The game server's port; by default a free one");
  sandbox::WebServer::Options web{.port = 18443};
  std::string logSecret;
  app.add_option("--log-secret", logSecret,
                 "Listen for the client's log on UDP port 32979 and print it; the file holds the shared text")
      ->check(CLI::ExistingFile);
  app.add_option("--web-port", web.port, "The web server's port, which the sample settings name")
      ->capture_default_str();
  app.add_option("--patches", web.patchFolder,
                 "The content server's folder, where the packer publishes patches; by default in --data");
  app.add_flag("--past-tutorial", pastTheTutorial, "New roles start past the tutorial, in the city");
  // The variables bound above get their values here, so whatever depends on them has to follow. On
  // bad arguments or a call for help the macro returns from main.
  CLI11_PARSE(app, argc, argv);
  if (pastTheTutorial) options.newRoleCommands.emplace_back(sandbox::GameServer::kPastTheTutorial);
  // With --data box the accounts go to box/accounts and the web server's data to box/web; patches
  // go to box/patches unless --patches names a folder.
  options.accountsFolder = data + "/accounts";
  web.dataFolder = data + "/web";
  if (web.patchFolder.empty()) web.patchFolder = data + "/patches";

  try {
    web.clients = sandbox::WebServer::ClientsFromSettings(sandbox::WebServer::DefaultSettingsFile());
    web.packageVersion =
        sandbox::WebServer::PackageVersionFromBuildSettings(sandbox::WebServer::DefaultBuildSettingsFile());
    // Declared outside the condition so that it lives until Serve has returned.
    std::unique_ptr<sandbox::LogListener> listener;
    if (!logSecret.empty()) {
      listener = std::make_unique<sandbox::LogListener>(
          sandbox::LogListener::Options{.sharedText = sandbox::ReadSharedText(logSecret),
                                        .print = [](std::string_view line) { std::cout << line << std::endl; }});
    }
    std::tie(web.keyPem, web.certificatePem) = sandbox::WebServer::BuildKeyPair();
    // If either half is missing, the start ends here, before Serve creates the game and web
    // servers.
    if (web.keyPem.empty() || web.certificatePem.empty())
      throw engine::IoError("the web certificate of this build is missing: build the target sandbox_certificate");
    Serve(std::move(options), std::move(web));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "sandbox: " << error.what() << '\n';
    return 1;
  }
}
