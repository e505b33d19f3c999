#pragma once

#include "packer/Item.h"

namespace tools {

// Compressed blocks by recipe key. Any number of packers may share the folder, and it is safe to delete.
class Cache {
 public:
  // `salt` identifies the packer, so that another version never gets this one's results.
  Cache(fs::path folder, std::string salt) : folder_(std::move(folder)), salt_(std::move(salt)) {}

  // Makes the block now, so that asking for it later is quick.
  void Prepare(const Recipe& recipe) const;
  std::string Block(const Recipe& recipe) const;
  std::string Bytes(const Recipe& recipe) const;
  const std::string& Salt() const { return salt_; }

 private:
  fs::path PathOf(const Recipe& recipe) const;

  fs::path folder_;
  std::string salt_;
};

}  // namespace tools
