#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bt_test {

// A fresh temporary directory, removed with everything in it when the object dies.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Writes `bytes` to `relative` inside the directory, creating folders on the way.
  std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
  // The whole file as bytes; empty when it cannot be read.
  static std::string Read(const std::filesystem::path& file);

 private:
  std::filesystem::path path_;
};

}  // namespace bt_test
