/*
 * Moves files between the local disk and an FTP server. UploadDirectory checks for the remote
 * folder, makes it if it was not found, lists the local one with GetDirDetails, sends each file
 * through UpLoadFile and then calls itself for each sub-folder. A failed FTP step of an upload is
 * logged where it happens, so the walk goes on with the next name.
 */
#include "common/net/FTPUtils.h"

#include <filesystem>

#include "common/debug/DebugUtils.h"
#include "engine/io/Files.h"
#include "engine/io/Ftp.h"

namespace game::FTPUtils {
namespace {

using Path = std::filesystem::path;

FtpRequest RequestFor(const std::string& url, const std::string& userName, const std::string& password) {
  // One of the two is enough to send credentials; the other may be empty.
  if (userName.empty() && password.empty()) return {url};
  return {url, FtpRequest::Credentials{userName, password}};
}

}  // namespace

std::optional<Bytes> Download(const std::string& url, const std::string& savePath, const std::string& userName,
                              const std::string& password) {
  Bytes content = Ftp::Retrieve(RequestFor(url, userName, password));
  if (savePath.empty()) return content;
  Files::WriteAllBytes(savePath, content);
  return std::nullopt;
}

void UpLoadFile(const std::string& localFile, const std::string& url, const std::string& userName,
                const std::string& password) {
  if (!Files::Exists(localFile)) return DebugUtils::Log("文件：“" + localFile + "” 不存在！");
  DebugUtils::Log(localFile + url);
  try {
    // The file is read inside the try, so an Error from reading is logged like one from sending.
    Ftp::Store(RequestFor(url, userName, password), Files::ReadAllBytes(localFile));
  } catch (const Error& error) {
    DebugUtils::Log(error.what(), "FileUpLoad0001");
  }
}

void UploadDirectory(const std::string& localDir, const std::string& ftpPath, const std::string& dirName,
                     const std::string& userName, const std::string& password) {
  // The empty last part adds a trailing separator, so names can be appended directly. With
  // localDir "out", dirName "img" and an ftpPath ending in "a/", local is "out/img/" where '/' is
  // the separator, and remote ends in "a/img/".
  const std::string local = (Path(localDir) / dirName / "").string();
  const std::string remote = ftpPath + dirName + "/";
  if (!Files::FolderExists(local)) return DebugUtils::Log("目录：“" + local + "” 不存在！");
  // A listing that fails also counts as not found, so MakeDir is tried then too.
  if (!CheckDirectoryExist(ftpPath, dirName, userName, password)) MakeDir(ftpPath, dirName, userName, password);

  const DirDetails details = GetDirDetails(local);
  DebugUtils::Log(Concat(local, "下的文件数：", details.files.size()));
  for (const std::string& name : details.files) {
    DebugUtils::Log(name);
    UpLoadFile(local + name, remote + name, userName, password);
  }
  DebugUtils::Log(Concat(local, "下的目录数：", details.folders.size()));
  for (const std::string& name : details.folders) UploadDirectory(local, remote, name, userName, password);
}

bool CheckDirectoryExist(const std::string& ftpPath, const std::string& dirName, const std::string& userName,
                         const std::string& password) {
  constexpr std::string_view kFolderMark = "<DIR>";
  try {
    for (const std::string& entry : SplitAny(Ftp::List(RequestFor(ftpPath, userName, password)), "\r\n|")) {
      const size_t mark = entry.find(kFolderMark);
      // The whole trimmed text after the mark must match, so an entry for "img" does not answer
      // for "im".
      if (mark != entry.npos && Trim(entry.substr(mark + kFolderMark.size())) == dirName) return true;
    }
  } catch (const Error& error) {
    DebugUtils::Log(error.what(), "MakeDir");
  }
  return false;
}

void MakeDir(const std::string& ftpPath, const std::string& dirName, const std::string& userName,
             const std::string& password) {
  try {
    Ftp::MakeFolder(RequestFor(ftpPath + dirName, userName, password));
  } catch (const Error& error) {
    DebugUtils::Log(error.what(), "MakeDir");
  }
}

DirDetails GetDirDetails(const std::string& localDir) {
  DirDetails details;
  try {
    // Cuts each listed path down to its last part, which UploadDirectory appends to both the local
    // and the remote folder.
    for (const std::string& file : Files::ListFiles(localDir)) details.files.push_back(Path(file).filename());
    for (const std::string& folder : Files::ListFolders(localDir)) details.folders.push_back(Path(folder).filename());
  } catch (const IoError&) {
    // What was listed so far is the answer.
  }
  return details;
}

}  // namespace game::FTPUtils
