#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

namespace fs = std::filesystem;

// A mistake in the content. Its text begins with "file:line: ".
struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Location {
  std::string_view file;  // points into a `SourceFile`, which lives for the whole run
  int line = 1;

  std::string ToString() const { return fmt::format("{}:{}", file, line); }
  template <class... Args>
  [[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) const {
    throw ContentError(ToString() + ": " + fmt::format(format, std::forward<Args>(args)...));
  }
  // Runs `work`, and puts this place in front of any error that has none yet.
  template <class Work>
  auto Blame(Work&& work) const {
    try {
      return work();
    } catch (const ContentError&) {
      throw;
    } catch (const std::exception& error) {
      Fail("{}", error.what());
    }
  }
};

// For code that does not know where its input came from; see `Location::Blame`.
template <class... Args>
[[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) {
  throw std::runtime_error(fmt::format(format, std::forward<Args>(args)...));
}

std::string ReadFile(const fs::path& path);
// Readers, and other packers that share the cache, never see a half-written file.
void WriteFileAtomically(const fs::path& path, std::string_view bytes);

// 32 lower-case hexadecimal digits.
std::string Md5(std::string_view bytes);
std::string HashOf(std::initializer_list<std::string_view> parts);

// Runs every index even when some fail, then throws one error that lists all failures.
void ParallelFor(size_t count, const std::function<void(size_t)>& work);

std::string_view Trim(std::string_view text);
std::string Lower(std::string_view text);
// The non-empty, trimmed pieces between any of the separators.
std::vector<std::string> Split(std::string_view text, std::string_view separators = " \t\r\n");
bool TryNumber(std::string_view text, double& value);
float Number(std::string_view text);
std::vector<float> Numbers(std::string_view text);

// Calls `use` for each line that is neither blank nor a "#" comment; a line ending in "|" goes on in the next.
void ForEachLine(std::string_view file, std::string_view text,
                 const std::function<void(Location, std::string_view)>& use);

// The same numbers on every machine, unlike the standard distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  float Unit();
  float Signed() { return Unit() * 2 - 1; }
  int Below(int count) { return static_cast<int>(Unit() * static_cast<float>(count)); }

 private:
  uint64_t state_;
};

}  // namespace tools
