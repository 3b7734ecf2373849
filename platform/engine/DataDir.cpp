#include "engine/DataDir.h"

#include <pwd.h>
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
  for (std::filesystem::path p = absolute.lexically_normal(); !p.empty(); p = p.parent_path()) {
    std::filesystem::file_status st = std::filesystem::status(p, ec);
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
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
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
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr && *result->pw_dir != '\0') {
    return result->pw_dir;
  }
  throw std::runtime_error("DataDir: HOME is unset and the user has no home folder; pass --data-dir");
}

}  // namespace

std::filesystem::path DataDirFor(std::string_view game, const std::filesystem::path& overrideDir,
                                 const EnvLookup& env) {
  std::filesystem::path name(game);
  if (game.empty() || game == "." || game == ".." || game.find('/') != std::string_view::npos ||
      game.find('\0') != std::string_view::npos) {
    throw std::logic_error("DataDirFor: game name \"" + std::string(game) +
                           "\" must be one plain folder name (no '/', not '.' or '..')");
  }
  if (!overrideDir.empty()) return overrideDir;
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

}  // namespace engine
