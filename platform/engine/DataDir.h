#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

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

}  // namespace engine
