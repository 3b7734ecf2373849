#pragma once

// A section of the game's core configuration ("redeems", "skinChip", ...) read on first use
// and kept: T::FromConfigText(text, error) reads it. A text without the section, or with a
// bad one, logs an error and keeps nothing, so the next use reads it again.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "game/CoreDataPresenter.h"

namespace ConfigSection {

// Reads the section from `text` into `kept`; nullptr (and `kept` empty) when it does not read.
// `missingMessage` is the reader's error for a text without the section, logged as it is.
template <class T>
const T* ReadFrom(std::optional<T>& kept, std::string_view text, std::string_view name,
                  std::string_view missingMessage) {
  std::string error;
  std::optional<T> read = T::FromConfigText(text, error);
  if (!read) {
    kept.reset();
    if (error == missingMessage) {
      engine::Log::Error(error);
    } else {
      std::string line(name);
      line.append(" parse error:").append(error);
      engine::Log::Error(line);
    }
    return nullptr;
  }
  kept = std::move(read);
  return &*kept;
}

// The kept section, read from the game's configuration text when nothing is kept yet.
template <class T>
const T* Kept(std::optional<T>& kept, std::string_view name, std::string_view missingMessage) {
  if (kept) return &*kept;
  std::string text;
  try {
    text = CoreDataPresenter::GameCoreConfigOriginData();
  } catch (const std::exception& e) {
    std::string line(name);
    line.append(" parse error:").append(e.what());
    engine::Log::Error(line);
    return nullptr;
  }
  return ReadFrom(kept, text, name, missingMessage);
}

}  // namespace ConfigSection
