#pragma once

// The real programs as child processes, and a virtual X display for the client.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace test {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A child process with extra environment, its output in a file. Killed with the object.
class Process {
 public:
  Process(std::vector<std::string> arguments, std::vector<std::string> environment, const fs::path& output) {
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry; ++entry) {
      const std::string variable = *entry;
      const std::string name = variable.substr(0, variable.find('='));
      const bool replaced =
          std::ranges::any_of(environment, [&](const std::string& own) { return own.starts_with(name + "="); });
      if (!replaced) variables.push_back(variable);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    for (std::string& variable : variables) envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Started() const { return pid_ > 0; }
  /// Ends it at once, as a crash or a power cut would.
  void Kill() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      exited_ = true;
    }
  }
  /// The exit status after SIGTERM, or -1 when it did not end in time.
  int Terminate(std::chrono::seconds limit) {
    kill(pid_, SIGTERM);
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = 0;
  bool exited_ = false;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Polls the file until it holds the text.
inline bool WaitFor(const fs::path& file, std::string_view text, std::chrono::seconds limit = 60s) {
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (ReadFile(file).contains(text)) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

// The number after "<label> " in the file, such as the sandbox's "web port 40123"; 0 when it is not there.
inline int PortIn(const fs::path& file, std::string_view label) {
  const std::string text = ReadFile(file);
  const size_t at = text.find(std::string(label) + " ");
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + label.size() + 1);
}

// An X server of its own for the test, on a display number taken from the process id.
class VirtualScreen {
 public:
  explicit VirtualScreen(const fs::path& folder)
      : display_(":" + std::to_string(300 + getpid() % 200)),
        server_({"/usr/bin/Xvfb", display_, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {},
                folder / "xvfb.log") {
    for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + display_.substr(1)); ++i)
      std::this_thread::sleep_for(50ms);
  }
  ~VirtualScreen() { server_.Terminate(std::chrono::seconds(5)); }

  bool Started() { return server_.Started(); }
  const std::string& Display() const { return display_; }

 private:
  std::string display_;
  Process server_;
};

}  // namespace test
