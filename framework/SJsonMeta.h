#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/JsonDepth.h"
#include "engine/Log.h"
#include "framework/SAssetsManager.h"
#include "framework/SJsonFields.h"

// Fills typed records from the game's JSON configuration texts (rules in SJsonFields.h).
class SJsonMeta {
 public:
  // The text named `value` read into T; nothing, with the log line "Not Found Json File:" and
  // the name, when there is no such text.
  template <class T>
  static std::optional<T> Load(const std::string& value, SAssetsManager& assets = SAssetsManager::instance()) {
    std::string origin;
    return LoadOrigin<T>(value, origin, assets);
  }

  // As Load, and hands out the raw text (empty when not found).
  template <class T>
  static std::optional<T> LoadOrigin(const std::string& value, std::string& originData,
                                     SAssetsManager& assets = SAssetsManager::instance()) {
    originData.clear();
    auto text = assets.LoadJsonMetaAsset(value);
    if (!text) {
      engine::Log::Error("Not Found Json File:" + value);
      return std::nullopt;
    }
    originData = *text;
    return LoadData<T>(*text, value);
  }

  // The record read from `text`; nothing when the text is not JSON (logged as an error naming
  // `source`) or is the JSON null. A value that is not an object is an error as well.
  template <class T>
  static std::optional<T> LoadData(std::string_view text, std::string_view source = "json") {
    if (engine::JsonNestsTooDeep(text)) {
      engine::Log::Error(std::string(source) + ": not valid JSON (arrays and objects nest deeper than " +
                         std::to_string(engine::kMaxJsonDepth) + " levels)");
      return std::nullopt;
    }
    auto json = sjson::Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
      engine::Log::Error(std::string(source) + ": not valid JSON");
      return std::nullopt;
    }
    if (json.is_null()) return std::nullopt;
    if (!json.is_object()) {
      engine::Log::Error(std::string(source) + ": expected a JSON object, found " + json.type_name());
      return std::nullopt;
    }
    T record{};
    sjson::Read(json, record, sjson::ReadContext{source, ""});
    return record;
  }
};
