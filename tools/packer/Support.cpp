/*
 * Holds the helpers that the rest of the packer builds on: whole-file input and output, hashing,
 * parallel loops, text parsing and repeatable random numbers. Failures are exceptions; most carry
 * no place, which callers add with `Location::Blame`. ParallelFor gathers the errors of its
 * workers and throws them as one ContentError, so that an outer Blame leaves the text alone.
 */
#include "packer/Support.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>

namespace tools {

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) Fail("cannot read {}", path.string());
  // The file was opened at its end, so the position is its size.
  std::string bytes(static_cast<size_t>(file.tellg()), '\0');
  if (!file.seekg(0).read(bytes.data(), std::ssize(bytes))) Fail("cannot read {}", path.string());
  return bytes;
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  static std::atomic<int> counter;
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  // The draft lies beside the target, so the rename stays within one file system. Process id and
  // counter keep the drafts of other processes and threads apart.
  fs::path draft = fmt::format("{}.{}-{}.tmp", path.string(), getpid(), counter++);
  std::ofstream file(draft, std::ios::binary);
  file.write(bytes.data(), std::ssize(bytes));
  // Closing flushes the last bytes, so the check has to come after it to notice a full disk.
  file.close();
  if (!file) Fail("cannot write {}", path.string());
  fs::rename(draft, path);
}

std::string Md5(std::string_view bytes) {
  unsigned char digest[16];
  if (!EVP_Digest(bytes.data(), bytes.size(), digest, nullptr, EVP_md5(), nullptr)) Fail("MD5 is not available");
  return fmt::format("{:02x}", fmt::join(digest, ""));
}

std::string HashOf(std::initializer_list<std::string_view> parts) {
  std::string all;
  // The lengths keep the borders between parts: "ab", "c" becomes "2:ab1:c" and "a", "bc" becomes
  // "1:a2:bc", though both join to "abc".
  for (std::string_view part : parts) all.append(std::to_string(part.size())).append(":").append(part);
  return Md5(all);
}

void ParallelFor(size_t count, const std::function<void(size_t)>& work) {
  std::vector<std::string> failures(count);
  std::atomic<size_t> next = 0;
  {
    // `hardware_concurrency` may return 0, hence at least one worker. The destructors join the
    // threads at the end of this block, before `failures` is read.
    std::vector<std::jthread> workers(std::min<size_t>(count, std::max(1u, std::thread::hardware_concurrency())));
    for (std::jthread& worker : workers)
      worker = std::jthread([&] {
        for (size_t index = next++; index < count; index = next++) {
          try {
            work(index);
          } catch (const std::exception& error) {
            // An exception that left the thread would end the program. Each index has its own
            // string, so no lock is needed.
            failures[index] = error.what();
          }
        }
      });
  }
  // The set merges equal messages and sorts them, so the text does not depend on which thread
  // finished first.
  std::set<std::string> distinct(failures.begin(), failures.end());
  distinct.erase("");
  if (!distinct.empty()) throw ContentError(fmt::format("{}", fmt::join(distinct, "\n")));
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  size_t first = text.find_first_not_of(kBlanks);
  return first == text.npos ? "" : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // Changes ASCII letters only, whatever the locale; the bytes of other UTF-8 characters stay as
  // they are.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  return lower;
}

std::vector<std::string> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find_first_of(separators, start), text.size());
    if (std::string_view piece = Trim(text.substr(start, end - start)); !piece.empty()) pieces.emplace_back(piece);
    start = end + 1;
  }
  return pieces;
}

bool TryNumber(std::string_view text, double& value) {
  // The number must fill the whole text: "12px" fails, and so does a leading blank or plus sign.
  // Infinity and NaN are refused as well.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

float Number(std::string_view text) {
  double value = 0;
  if (!TryNumber(Trim(text), value)) Fail("'{}' is not a number", text);
  return static_cast<float>(value);
}

std::vector<float> Numbers(std::string_view text) {
  std::vector<float> numbers;
  for (const std::string& word : Split(text, " ,\t\r\n")) numbers.push_back(Number(word));
  return numbers;
}

void ForEachLine(std::string_view file, std::string_view text,
                 const std::function<void(Location, std::string_view)>& use) {
  std::string pending;
  Location where{file};
  int number = 0;
  auto flush = [&] {
    // `pending` is reused, so `use` must copy what it wants to keep.
    if (!pending.empty()) where.Blame([&] { use(where, pending); });
    pending.clear();
  };
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    ++number;
    if (line.empty() || line.starts_with('#')) continue;
    // A continued entry is reported at its first line. Blank and comment lines within it are
    // skipped without ending it.
    if (pending.empty()) where.line = number;
    pending += line;
    if (!line.ends_with('|')) flush();
  }
  // Delivers an entry whose last line still ends in "|".
  flush();
}

float Random::Unit() {
  uint64_t mixed = state_ += 0x9E3779B97F4A7C15;
  mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9;
  mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
  // Keeps 24 bits, which a float holds exactly. The largest result is 16777215 / 16777216, so 1 is
  // never returned.
  return static_cast<float>(mixed >> 40) / static_cast<float>(1 << 24);
}

}  // namespace tools
