#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <thread>

#include "sandbox/GameServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void Serve(sandbox::GameServer::Options options) {
  sandbox::GameServer server(std::move(options));
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, [](int) { stopRequested = 1; });
  std::cout << "game port " << server.Port() << std::endl;
  while (!stopRequested) {
    if (!server.Pump()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

int main(int argc, char** argv) {
  sandbox::GameServer::Options options{.recordRequests = false};
  std::string data;
  CLI::App app("A local stand-in for the game's servers. It listens on loopback only.");
  app.add_option("--data", data, "The folder that keeps the accounts")->required();
  app.add_option("--tables", options.tablesFolder, "The folder of compiled tables")->check(CLI::ExistingDirectory);
  app.add_option("--game-port", options.port, "The game server's port; by default a free one");
  CLI11_PARSE(app, argc, argv);
  options.accountsFolder = data + "/accounts";

  try {
    Serve(std::move(options));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "sandbox: " << error.what() << '\n';
    return 1;
  }
}
