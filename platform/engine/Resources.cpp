/*
 * Turns asset names into files under the assets folder and loads them as text or JSON. Every
 * lookup goes through Locate, which checks the name before it touches the disk and reports found,
 * missing or refused. Find hands that result on silently, while Resolve logs why there is no file.
 * Both loaders start from Resolve and share ReadFile, so a failure is logged where it happens and
 * reaches the caller as nullopt.
 */
#include "engine/Resources.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/JsonDepth.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Tried in this order, so with both a.json and a.txt present, "a" gives a.json.
constexpr const char* kExtensions[] = {".json", ".txt", ".bytes"};

// The error_code overload keeps a failed query from throwing; it counts as no file.
bool IsRegularFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// A relative path with no ".." part and no NUL (which would cut the name short).
bool StaysInside(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  std::filesystem::path p(path);
  // A rooted right-hand side would replace the assets folder when joined with "/". On Windows
  // "C:x" and "\x" are not absolute, hence the two extra tests.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    // Compares whole parts: "a..b" passes, while "a/../b" is refused even though it would end up
    // inside.
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

Resources::Resources(ResourcesOptions options) : options_(std::move(options)) {
  if (options_.streamingAssets.empty() && !options_.assets.empty()) {
    options_.streamingAssets = options_.assets / "StreamingAssets";
  }
}

// Writes `found` only when it returns Found.
Resources::Lookup Resources::Locate(std::string_view path, std::filesystem::path& found) const {
  if (!StaysInside(path)) return Lookup::Refused;
  const std::filesystem::path base = options_.assets / std::filesystem::path(path);
  for (const char* ext : kExtensions) {
    std::filesystem::path candidate = base;
    // Appends to the name as it stands, so "level.1" becomes "level.1.json"; replace_extension
    // would drop the ".1".
    candidate += ext;
    if (IsRegularFile(candidate)) {
      found = std::move(candidate);
      return Lookup::Found;
    }
  }
  // The exact name comes last: "a.txt" picks a.txt.json first if that exists.
  if (IsRegularFile(base)) {
    found = base;
    return Lookup::Found;
  }
  return Lookup::Missing;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view path) const {
  std::filesystem::path found;
  if (Locate(path, found) == Lookup::Found) return found;
  return std::nullopt;
}

std::optional<std::filesystem::path> Resources::Resolve(std::string_view path) const {
  std::filesystem::path found;
  switch (Locate(path, found)) {
    case Lookup::Found: return found;
    case Lookup::Refused:
      Log::Error("Resources: refused asset path \"" + std::string(path) +
                 "\": it must be relative to the assets folder, without \"..\"");
      return std::nullopt;
    case Lookup::Missing: break;
  }
  Log::Warning("Resources: no asset \"" + std::string(path) + "\" in " + options_.assets.string() +
               " (tried .json, .txt, .bytes and the exact name)");
  return std::nullopt;
}

namespace {

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    Log::Error("Resources: cannot read " + file.string());
    return std::nullopt;
  }
  // An empty file gives an empty string, not nullopt; LoadJson then rejects it as malformed.
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    Log::Error("Resources: read error in " + file.string());
    return std::nullopt;
  }
  return text;
}

}  // namespace

std::optional<std::string> Resources::LoadText(std::string_view pathWithoutExtension) const {
  std::optional<std::filesystem::path> file = Resolve(pathWithoutExtension);
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

std::optional<nlohmann::ordered_json> Resources::LoadJson(std::string_view path) const {
  std::optional<std::filesystem::path> file = Resolve(path);
  if (!file) return std::nullopt;
  std::optional<std::string> text = ReadFile(*file);
  if (!text) return std::nullopt;
  // Must run before the parse, so that text nested too deep is never built into a value.
  if (JsonNestsTooDeep(*text)) {
    Log::Error("Resources: " + file->string() + ": malformed JSON: arrays and objects nest deeper than " +
               std::to_string(kMaxJsonDepth) + " levels");
    return std::nullopt;
  }
  try {
    return nlohmann::ordered_json::parse(*text);
  } catch (const nlohmann::ordered_json::exception& e) {
    // parse_error, and out_of_range for a number beyond a double (1e400).
    Log::Error("Resources: " + file->string() + ": malformed JSON: " + e.what());
    return std::nullopt;
  }
}

}  // namespace engine
