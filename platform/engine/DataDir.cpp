/*
 * Picks the folder for a game's saves, creates it with access for its owner only, and locks it so
 * that two processes do not use it at once. DataDirFor only works out the path, and PrepareDataDir
 * also creates it. The lock file lies inside that folder, so the folder has to exist before Take
 * is called.
 */
#include "engine/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

bool CreatePrivateDirectories(const std::filesystem::path& dir, std::error_code& ec) {
  ec.clear();
  if (dir.empty()) return true;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  if (ec) return false;
  // Collect the missing folders from the deepest up, then create them top-down, so that
  // each one gets 0700 rather than whatever the umask would give create_directories.
  std::vector<std::filesystem::path> missing;
  // For /home/u/a/b where only /home/u exists, this collects /home/u/a/b, then /home/u/a; the
  // reversed loop below makes a before b.
  for (std::filesystem::path p = absolute.lexically_normal(); !p.empty(); p = p.parent_path()) {
    std::filesystem::file_status st = std::filesystem::status(p, ec);
    // A missing path is expected here and may also be reported through ec, so that one error is
    // let through and cleared; others, such as a denied search, end the call.
    if (ec && ec != std::errc::no_such_file_or_directory) return false;
    ec.clear();
    if (std::filesystem::exists(st)) {
      if (!std::filesystem::is_directory(st)) {
        ec = std::make_error_code(std::errc::not_a_directory);
        return false;
      }
      break;
    }
    missing.push_back(p);
    // The root is its own parent, so without this the loop would never end.
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may have made the folder since the check above.
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      ec = std::error_code(errno, std::generic_category());
      return false;
    }
  }
  return true;
}

namespace {

const char* SystemEnv(const char* name) { return std::getenv(name); }

std::filesystem::path HomeDir(const EnvLookup& env) {
  const char* home = env("HOME");
  if (home != nullptr && *home != '\0') return home;
  // No HOME (a service or a stripped environment): the password database still knows.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr && *result->pw_dir != '\0') {
    // pw_dir points into the local buffer; the returned path copies the text before the buffer
    // goes.
    return result->pw_dir;
  }
  throw std::runtime_error("DataDir: HOME is unset and the user has no home folder; pass --data-dir");
}

}  // namespace

std::filesystem::path DataDirFor(std::string_view game, const std::filesystem::path& overrideDir,
                                 const EnvLookup& env) {
  std::filesystem::path name(game);
  // Tested before the override, so a bad name throws even when it would not be used. A slash
  // matters because appending an absolute path replaces the left side: base / "/x" is just "/x".
  if (game.empty() || game == "." || game == ".." || game.find('/') != std::string_view::npos ||
      game.find('\0') != std::string_view::npos) {
    throw std::logic_error("DataDirFor: game name \"" + std::string(game) +
                           "\" must be one plain folder name (no '/', not '.' or '..')");
  }
  if (!overrideDir.empty()) return overrideDir;
  // The conditional yields a temporary, which this reference keeps alive until the function
  // returns.
  const EnvLookup& lookup = env ? env : EnvLookup(SystemEnv);
  const char* xdg = lookup("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg != '\0' && std::filesystem::path(xdg).is_absolute()) {
    return std::filesystem::path(xdg) / name;
  }
  return HomeDir(lookup) / ".local" / "share" / name;
}

std::filesystem::path PrepareDataDir(std::string_view game, const std::filesystem::path& overrideDir,
                                     const EnvLookup& env) {
  std::filesystem::path dir = DataDirFor(game, overrideDir, env);
  std::error_code ec;
  if (!CreatePrivateDirectories(dir, ec)) {
    throw std::runtime_error("DataDir: cannot create the data folder " + dir.string() + ": " + ec.message());
  }
  return dir;
}

DataDirInUse::DataDirInUse(const std::filesystem::path& dir)
    : std::runtime_error("the game is already running with the data folder " + dir.string() +
                         " (close it, or pass another --data-dir)"),
      dir_(dir) {}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  // Without this test, a self-move would close the descriptor and lose the lock.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool DataDirLock::Take(const std::filesystem::path& dir, std::error_code& ec) {
  ec.clear();
  // flock belongs to the open file, so a second open in this same process would conflict with the
  // first and be reported as another running game.
  if (fd_ >= 0) throw std::logic_error("DataDirLock::Take: this lock is already held (taken twice?)");
  const std::filesystem::path file = dir / "lock";
  int fd = -1;
  do {
    // With O_NOFOLLOW a symbolic link named "lock" makes the open fail instead of locking a file
    // elsewhere.
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved at once because close may change errno.
    const int err = errno;
    ::close(fd);
    // Only this value means that someone else holds the lock; other failures go back through ec.
    if (err == EWOULDBLOCK) throw DataDirInUse(dir);
    ec = std::error_code(err, std::generic_category());
    return false;
  }
  // Stored only once the lock is taken, so held() is not true for a file that is merely open.
  fd_ = fd;
  return true;
}

}  // namespace engine
