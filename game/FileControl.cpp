/*
 * Turns the question resource into rows and answers lookups by level in one of two languages.
 * Awake copies the language preference, claims the shared pointer if it is free, then parses the
 * resource through from_json. GetQuestion and GetTips both go through Find, so before Awake, or
 * after a failed load, they return nothing.
 */
#include "game/FileControl.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "game/KeySave.h"

namespace {

void ReadText(const nlohmann::json& row, const char* key, std::string& out) {
  auto it = row.find(key);
  if (it != row.end() && it->is_string()) out = it->get<std::string>();
}

}  // namespace

// The list is cleared before the shape checks, so a failed load leaves it empty rather than
// holding old rows.
void from_json(const nlohmann::json& j, ListInfoQuestion& list) {
  list.InfoQuestions.clear();
  auto rows = j.find("InfoQuestions");
  if (!j.is_object() || rows == j.end() || !rows->is_array()) {
    engine::Log::Error("InfoQuestion: no \"InfoQuestions\" array; no questions loaded");
    return;
  }
  for (size_t i = 0; i < rows->size(); ++i) {
    const nlohmann::json& row = (*rows)[i];
    // A row that is not an object gets the end iterator, so the test below rejects it without
    // reading `id`.
    auto id = row.is_object() ? row.find("_id") : row.end();
    if (!row.is_object() || id == row.end() || !id->is_number_integer()) {
      engine::Log::Error("InfoQuestion: row " + std::to_string(i) + " has no integer \"_id\"; skipped");
      continue;
    }
    InfoQuestion q;
    q._id = id->get<int>();
    ReadText(row, "_strQuestion", q._strQuestion);
    ReadText(row, "_strTips", q._strTips);
    ReadText(row, "_strQuestion2", q._strQuestion2);
    ReadText(row, "_strTips2", q._strTips2);
    list.InfoQuestions.push_back(std::move(q));
  }
}

void FileControl::Awake() {
  engine::Engine& eng = engine::Engine::Current();
  // Lookups use this copy of the preference, not the preference itself.
  idLanguage = eng.Prefs().GetInt(KeySave::KeyLanguage, 0);
  if (Instance == nullptr) Instance = this;
  std::optional<nlohmann::ordered_json> json = eng.GetResources().LoadJson(s_File_Info_Object);
  if (!json) {
    engine::Log::Error("Asset is null");
    return;
  }
  from_json(nlohmann::json(*json), listInfoQuestion);
}

void FileControl::OnDestroy() {
  // A second instance going away must not clear the pointer held by the first.
  if (Instance == this) Instance = nullptr;
}

// Linear search where the first of duplicate ids wins. The pointer aims into the vector and is
// good only until the list changes.
const InfoQuestion* FileControl::Find(int level) const {
  for (const InfoQuestion& q : listInfoQuestion.InfoQuestions) {
    if (q._id == level) return &q;
  }
  return nullptr;
}

std::optional<std::string> FileControl::GetQuestion(int level) const {
  const InfoQuestion* q = Find(level);
  if (q == nullptr) return std::nullopt;
  return idLanguage != 0 ? q->_strQuestion2 : q->_strQuestion;
}

std::optional<std::string> FileControl::GetTips(int level) const {
  const InfoQuestion* q = Find(level);
  if (q == nullptr) return std::nullopt;
  return idLanguage != 0 ? q->_strTips2 : q->_strTips;
}
