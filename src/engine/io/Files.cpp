/*
 * Reads, writes, lists and removes whole files and folders through POSIX calls and
 * std::filesystem. Failures end in Fail, which throws, except in the two existence checks, which
 * answer false. Both readers share ReadAll, both listings share ListEntries, and text is written
 * through WriteAllBytes. A write fills a draft beside the target and then renames it into place.
 * The one piece of shared state is an atomic counter for draft names.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Error.h"
#include "engine/io/FileDescriptor.h"

namespace engine::Files {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(std::string_view action, const std::string& path, std::error_code reason) {
  throw IoError(fmt::format("Could not {} \"{}\": {}", action, path, reason.message()));
}

// Call it directly after the failed system call, because a call in between could change errno.
[[noreturn]] void FailWithErrno(std::string_view action, const std::string& path) {
  Fail(action, path, {errno, std::generic_category()});
}

template <typename Buffer>
Buffer ReadAll(const std::string& path) {
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status{};
  if (!file || fstat(file.Get(), &status) != 0) FailWithErrno("read", path);

  // The size is only a hint: the system's pseudo files report none. One spare byte finds the end without growing.
  constexpr size_t kUnknownSize = 4096;
  // A file of 100 bytes gets a buffer of 101: the first read can fill 100, and the next still has
  // room to ask for a byte and learn with 0 that the end is reached.
  Buffer content(status.st_size > 0 ? static_cast<size_t>(status.st_size) + 1 : kUnknownSize, {});
  size_t filled = 0;
  while (true) {
    // With no room left, read would be asked for 0 bytes and return 0, which looks like the end of
    // the file.
    if (filled == content.size()) content.resize(filled * 2);
    const ssize_t count = read(file.Get(), content.data() + filled, content.size() - filled);
    if (count == 0) break;
    if (count > 0) {
      filled += static_cast<size_t>(count);
    } else if (errno != EINTR) {
      FailWithErrno("read", path);
    }
  }
  content.resize(filled);
  return content;
}

template <typename Iterator, typename Filter>
std::vector<std::string> ListEntries(const std::string& folder, Filter accepts) {
  std::vector<std::string> paths;
  try {
    // The filter stays inside the try block because its queries of an entry can throw just as the
    // iteration can.
    for (const fs::directory_entry& entry : Iterator(folder)) {
      if (accepts(entry)) paths.push_back(entry.path().string());
    }
  } catch (const fs::filesystem_error& error) {
    Fail("list", folder, error.code());
  }
  // Directory iteration has no specified order.
  std::ranges::sort(paths);
  return paths;
}

}  // namespace

bool Exists(const std::string& path) {
  std::error_code ignored;
  return fs::is_regular_file(path, ignored);
}

bool FolderExists(const std::string& path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

std::int64_t Size(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (error) Fail("read", path, error);
  return static_cast<std::int64_t>(size);
}

Bytes ReadAllBytes(const std::string& path) { return ReadAll<Bytes>(path); }

std::string ReadAllText(const std::string& path) { return ReadAll<std::string>(path); }

void WriteAllBytes(const std::string& path, ByteView bytes, Access access) {
  if (const fs::path folder = fs::path(path).parent_path(); !folder.empty()) CreateFolder(folder.string());

  static std::atomic<unsigned> serial;
  // The process id keeps processes apart and the serial keeps threads and calls apart, as in
  // "a.json.812-0.tmp". The draft lies in the target's folder because rename cannot cross file
  // systems.
  const std::string draft = fmt::format("{}.{}-{}.tmp", path, getpid(), serial++);
  unlink(draft.c_str());  // left by a crashed process that had our id
  // The umask still applies: 0666 under a umask of 022 becomes 0644.
  const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
  const FileDescriptor file(open(draft.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!file) FailWithErrno("write", path);
  // The order matters: the data must be on disk before the name points to it, or a crash after the
  // rename could leave a file with missing content.
  if (!file.WriteAll(bytes) || fdatasync(file.Get()) != 0 || rename(draft.c_str(), path.c_str()) != 0) {
    // Kept before the clean-up, since unlink may overwrite errno.
    const std::error_code reason(errno, std::generic_category());
    unlink(draft.c_str());
    Fail("write", path, reason);
  }
}

void WriteAllText(const std::string& path, std::string_view text, Access access) {
  WriteAllBytes(path, AsBytes(text), access);
}

void CreateFolder(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) Fail("create the folder", path, error);
}

void Move(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) FailWithErrno("move", from);
}

void Delete(const std::string& path) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) FailWithErrno("delete", path);
}

void DeleteFolder(const std::string& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (error) Fail("delete", path, error);
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern, Depth depth) {
  const auto matches = [&](const fs::directory_entry& entry) {
    // Without flags, "*" also matches names that begin with a dot.
    return entry.is_regular_file() && fnmatch(pattern.c_str(), entry.path().filename().c_str(), 0) == 0;
  };
  return depth == Depth::AllFolders ? ListEntries<fs::recursive_directory_iterator>(folder, matches)
                                    : ListEntries<fs::directory_iterator>(folder, matches);
}

std::vector<std::string> ListFolders(const std::string& folder) {
  return ListEntries<fs::directory_iterator>(folder,
                                             [](const fs::directory_entry& entry) { return entry.is_directory(); });
}

}  // namespace engine::Files
