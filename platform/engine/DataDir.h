#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

namespace engine {

// Reads an environment variable; nullptr when unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char* name)>;

// Creates `dir` and every missing parent with mode 0700 (saves are private to the user).
// Folders that already exist keep their mode. Returns false and sets `ec` on failure.
bool CreatePrivateDirectories(const std::filesystem::path& dir, std::error_code& ec);

// Where the game's saves live: `overrideDir` when given (the --data-dir flag), otherwise
// $XDG_DATA_HOME/<game>/, or ~/.local/share/<game>/ when XDG_DATA_HOME is unset, empty or
// relative (a relative value is invalid by the XDG rules). Nothing is created.
// Throws std::logic_error when `game` is not a single plain folder name.
std::filesystem::path DataDirFor(std::string_view game, const std::filesystem::path& overrideDir = {},
                                 const EnvLookup& env = {});

// DataDirFor, then creates the folder (mode 0700). Throws std::runtime_error naming the
// folder and the cause when it cannot be created: without it nothing could be saved.
std::filesystem::path PrepareDataDir(std::string_view game, const std::filesystem::path& overrideDir = {},
                                     const EnvLookup& env = {});

// Thrown when another process holds the data folder: two games writing one store would
// both pay the same rewards. The message names the folder.
class DataDirInUse : public std::runtime_error {
 public:
  explicit DataDirInUse(const std::filesystem::path& dir);
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// An exclusive flock on <dir>/lock, held while this object lives (the lock goes with the
// descriptor, so a killed process never leaves it behind). Not inherited across exec.
class DataDirLock {
 public:
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock without waiting. Throws DataDirInUse when another holder has it; returns
  // false and sets `ec` when the lock file cannot be made (a folder that cannot be written).
  bool Take(const std::filesystem::path& dir, std::error_code& ec);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
