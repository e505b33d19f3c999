#pragma once

#include "common/Prelude.h"
#include "engine/io/Bytes.h"

// A developer's tool: every call blocks until its transfer ends. A remote folder's URL ends in '/'. With neither user
// name nor password the log-in is anonymous.
namespace game::FTPUtils {

// Gives the bytes when `savePath` is empty; otherwise writes them there and gives none. Failures are thrown.
std::optional<Bytes> Download(const std::string& url, const std::string& savePath, const std::string& userName = {},
                              const std::string& password = {});

// From here on failures are logged, not thrown.
void UpLoadFile(const std::string& localFile, const std::string& url, const std::string& userName = {},
                const std::string& password = {});
// Uploads the folder `dirName` of `localDir` with all that is in it: files first, then sub-folders.
void UploadDirectory(const std::string& localDir, const std::string& ftpPath, const std::string& dirName,
                     const std::string& userName = {}, const std::string& password = {});
// Understands listings that mark folders with "<DIR>".
bool CheckDirectoryExist(const std::string& ftpPath, const std::string& dirName, const std::string& userName = {},
                         const std::string& password = {});
void MakeDir(const std::string& ftpPath, const std::string& dirName, const std::string& userName = {},
             const std::string& password = {});

struct DirDetails {
  List<std::string> files;
  List<std::string> folders;
};
// The names in a local folder, as far as it can be read.
DirDetails GetDirDetails(const std::string& localDir);

}  // namespace game::FTPUtils
