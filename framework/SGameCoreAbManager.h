#pragma once

// Version selection of the numeric configuration.
//
// The game ships a built-in configuration and may be pushed a newer copy (Base64 of its UTF-8
// JSON) through the A/B service. A pushed copy replaces the configuration in use only when
// it belongs to the version the installation is pinned to (or nothing is pinned yet) and the
// running revision lies in the copy's window [minSubVersion, subVersion). An accepted copy is
// kept in the preferences and checked again against the built-in configuration at every
// start, except when the installation is pinned to a version other than the built-in one:
// then the stored copy is the only configuration of that version the game has, and is used
// as it is. The first configuration SaveGameCoreVersion sees pins the version for good.
//
// A copy must also have a usable shape (T::ShapeFault(), when T has one): a copy whose
// tables would break the level reward is refused like a version mismatch, with a log line.
//
// Every operation takes the preference store as a parameter `P` with the operations of
// engine::Preferences (GetString, SetString, GetInt, SetInt, Save).

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Log.h"
#include "framework/Base64.h"
#include "framework/ISGameCoreVersion.h"
#include "framework/SJsonMeta.h"

class SGameCoreAbManager {
 public:
  static constexpr const char* kPlayCoreDataVersion = "PlayCoreDataVersion";
  static constexpr const char* kAbGameCoreData = "AbGameCoreData";

  // The pinned version; 0 while nothing is pinned.
  template <class P>
  static int GetGameCoreVersion(P& prefs) {
    return prefs.GetInt(kPlayCoreDataVersion, 0);
  }

  // Pins config's version when nothing is pinned yet, and saves the store.
  template <class T, class P>
  static void SaveGameCoreVersion(const T& config, P& prefs) {
    if (GetGameCoreVersion(prefs) == 0) {
      prefs.SetInt(kPlayCoreDataVersion, config.GetVersion());
      prefs.Save();
    }
    DebugLog("TagGameCoreVersion, PlayCoreDataVersion:" + std::to_string(GetGameCoreVersion(prefs)));
  }

  // Start-up: the stored pushed copy when it fits the built-in configuration `builtin`,
  // else `builtin`. `originData` receives the copy's JSON text when the copy is used.
  template <class T, class P>
  static T LoadFromAbGameCoreData(const T& builtin, std::string& originData, P& prefs) {
    static_assert(std::is_base_of_v<ISGameCoreVersion, T>);
    DebugLog("load start========");
    std::string stored = prefs.GetString(kAbGameCoreData, "");
    int playVersion = prefs.GetInt(kPlayCoreDataVersion, 0);
    DebugLog("PlayCoreDataVersion:" + std::to_string(playVersion));
    if (stored.empty()) {
      DebugLog("sp AbGameCoreData is empty");
      DebugLog("load ended========");
      return builtin;
    }
    DebugLog("load player pref AbGameCoreData str:" + stored);
    std::string text;
    auto copy = Decode<T>(stored, "stored AbGameCoreData", text);
    if (!copy) {
      DebugLog("load ended========");
      return builtin;
    }
    LogVersions("init", builtin);
    LogVersions("sp", *copy);
    if (playVersion != 0 && playVersion != builtin.GetVersion()) {
      DebugLog("use sp data, initVersion:" + std::to_string(builtin.GetVersion()) +
               " != playVersion:" + std::to_string(playVersion));
    } else {
      if (playVersion != 0 && copy->GetVersion() != playVersion && copy->GetVersion() != builtin.GetVersion()) {
        DebugLog("not use sp data:version is wrong");
        DebugLog("load ended========");
        return builtin;
      }
      if (builtin.GetSubVersion() < copy->GetMinSubVersion() || builtin.GetSubVersion() >= copy->GetSubVersion()) {
        DebugLog("not use sp data:version is wrong");
        DebugLog("load ended========");
        return builtin;
      }
    }
    if (!ShapeIsUsable(*copy, "stored AbGameCoreData")) {
      DebugLog("load ended========");
      return builtin;
    }
    originData = std::move(text);
    DebugLog("load finish, version:" + std::to_string(copy->GetVersion()) +
             " subVersion:" + std::to_string(copy->GetSubVersion()) +
             " minSubVersion:" + std::to_string(copy->GetMinSubVersion()));
    DebugLog("load ended========");
    return *copy;
  }

  // Entering the main scene: the pushed copy `adGameCoreStr` (Base64) when it fits the
  // configuration in use `current`, stored unchanged for later starts; else `current`.
  // `originData` receives the copy's JSON text when the copy is taken.
  template <class T, class P>
  static T UpdateAbGameCoreData(const T& current, std::string_view adGameCoreStr, std::string& originData,
                                P& prefs) {
    static_assert(std::is_base_of_v<ISGameCoreVersion, T>);
    DebugLog("ab start========");
    int playVersion = prefs.GetInt(kPlayCoreDataVersion, 0);
    DebugLog("PlayCoreDataVersion:" + std::to_string(playVersion));
    if (adGameCoreStr.empty()) {
      DebugLog("ab game_core_data is empty");
      DebugLog("ab ended========");
      return current;
    }
    DebugLog("adGameCoreStr:" + std::string(adGameCoreStr));
    std::string text;
    auto copy = Decode<T>(adGameCoreStr, "pushed numerical_version", text);
    if (!copy) {
      DebugLog("ab ended========");
      return current;
    }
    LogVersions("cur", current);
    LogVersions("ab", *copy);
    if (playVersion == 0) {
      playVersion = copy->GetVersion();
      DebugLog("playVersion is 0 force set to ab version:" + std::to_string(playVersion));
    }
    bool fits = playVersion == copy->GetVersion() && copy->GetMinSubVersion() <= current.GetSubVersion() &&
                current.GetSubVersion() < copy->GetSubVersion();
    if (!fits) {
      DebugLog("not update to player pref:version is wrong");
      DebugLog("ab ended========");
      return current;
    }
    if (!ShapeIsUsable(*copy, "pushed numerical_version")) {
      DebugLog("ab ended========");
      return current;
    }
    prefs.SetString(kAbGameCoreData, std::string(adGameCoreStr));
    DebugLog("set ok player pref AbGameCoreData");
    originData = std::move(text);
    DebugLog("update finish, version:" + std::to_string(copy->GetVersion()) +
             " subVersion:" + std::to_string(copy->GetSubVersion()) +
             " minSubVersion:" + std::to_string(copy->GetMinSubVersion()));
    DebugLog("ab ended========");
    return *copy;
  }

 private:
  // Debug trace of the decisions, written only while the game's log switch is on.
  static void DebugLog(const std::string& text);

  template <class T>
  static std::optional<T> Decode(std::string_view base64, const char* what, std::string& text) {
    auto bytes = Orvane::Base64Decode(base64);
    if (!bytes) {
      engine::Log::Error(std::string("GameCoreAbManager: ") + what + " is not valid Base64; keeping the configuration in use");
      return std::nullopt;
    }
    if (!Orvane::IsValidUtf8(*bytes)) {
      engine::Log::Error(std::string("GameCoreAbManager: ") + what + " is not UTF-8 text; keeping the configuration in use");
      return std::nullopt;
    }
    DebugLog("decode base64 jsonStr:" + *bytes);
    auto copy = SJsonMeta::LoadData<T>(*bytes, what);
    if (!copy) {
      engine::Log::Error(std::string("GameCoreAbManager: ") + what + " holds no configuration; keeping the configuration in use");
      return std::nullopt;
    }
    text = std::move(*bytes);
    return copy;
  }

  template <class T>
  static bool ShapeIsUsable(const T& copy, const char* what) {
    if constexpr (requires { copy.ShapeFault(); }) {
      if (auto fault = copy.ShapeFault()) {
        engine::Log::Error(std::string("GameCoreAbManager: ") + what + " refused: " + *fault +
                           "; keeping the configuration in use");
        return false;
      }
    }
    return true;
  }

  static void LogVersions(const std::string& prefix, const ISGameCoreVersion& config) {
    DebugLog(prefix + "Version:" + std::to_string(config.GetVersion()));
    DebugLog(prefix + "SubVersion:" + std::to_string(config.GetSubVersion()));
    DebugLog(prefix + "MinSubVersion:" + std::to_string(config.GetMinSubVersion()));
  }
};
