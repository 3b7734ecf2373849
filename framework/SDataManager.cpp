/*
 * Keeps the session's records in the preferences, each as Base64 over its JSON text. Changes only
 * mark a record dirty; CommitDirty() writes all the dirty ones and commits them together, from
 * Update() at each step or from the explicit save calls. The dirty flags fall only after a
 * successful commit, so a failed one is repeated. Loading checks the stored text in stages and
 * sets damaged text aside under another key before defaults take its place.
 */
#include "framework/SDataManager.h"

#include <chrono>

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/Base64.h"
#include "framework/EngineAccess.h"
#include "framework/SPlayer.h"
#include "framework/Session.h"
#include "framework/Util.h"

namespace Orvane {

void ISDataOption::SetDirty(bool /*saveOnUpdate*/) { isDirty = true; }

void ISDataOption::SaveNow() {
  // Needed because SaveDataNow() returns at once for a record that is not dirty.
  isDirty = true;
  SDataManager::SaveDataNow(*this);
}

SDataManager& SDataManager::instance() {
  return Orvane::Session::Current().GetWith<SDataManager>(
      [] { return std::unique_ptr<SDataManager>(new SDataManager()); });
}

std::vector<std::unique_ptr<ISDataOption>>& SDataManager::options() {
  // The records of the session, kept apart from the manager so that they outlive it.
  struct Records {
    std::vector<std::unique_ptr<ISDataOption>> list;
  };
  return Session::Current().Get<Records>().list;
}

std::string SDataManager::KeyPrefix() { return SPlayer::IsEmptyPackage ? "__PlaceOption_" : "__Option_"; }

void SDataManager::LoadData(ISDataOption& option) {
  engine::Preferences& prefs = EngineAccess::Prefs();
  const std::string stored = prefs.GetString(option.name, "");
  // Nothing stored means a new record, not a damaged one, so no copy is kept.
  if (stored.empty()) {
    option.Reset();
    return;
  }
  std::string problem;
  // The checks go from cheap to costly, and each relies on the one before: length, Base64, UTF-8,
  // JSON syntax, then the fields.
  if (stored.size() > kMaxStoredChars) {
    problem = std::to_string(stored.size()) + " characters long, more than any record";
  } else if (std::optional<std::string> bytes = Base64Decode(stored); !bytes) {
    problem = "not valid Base64";
  } else if (!IsValidUtf8(*bytes)) {
    problem = "not valid UTF-8";
  } else {
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(*bytes, nullptr, false);
    if (json.is_discarded()) {
      problem = "not valid JSON";
    } else if (!json.is_object()) {
      problem = "JSON " + std::string(json.type_name()) + " where a record object belongs";
    } else {
      try {
        std::vector<std::string> outOfRange;
        // Values out of range are collected and the rest of the record is kept, whereas a JSON
        // exception drops the whole record to Reset() below.
        option.Fill(json, &outOfRange);
        if (outOfRange.empty()) return;
        std::string fields;
        for (const std::string& field : outOfRange) fields += (fields.empty() ? "" : ", ") + field;
        const std::string corruptKey = KeepDamaged(option.name, stored);
        engine::Log::Error("SDataManager: stored record \"" + option.name + "\" has fields out of range (" + fields +
                           "); kept as \"" + corruptKey + "\", using their defaults");
        option.isDirty = true;  // the repaired record replaces the damaged one
        return;
      } catch (const nlohmann::json::exception& e) {
        problem = std::string("a text that does not fit the record: ") + e.what();
      }
    }
  }
  // Keep the unreadable text where a person can find it, and start from a fresh record so
  // the game still starts.
  const std::string corruptKey = KeepDamaged(option.name, stored);
  engine::Log::Error("SDataManager: stored record \"" + option.name + "\" is " + problem + "; kept as \"" + corruptKey +
                     "\", using a fresh record");
  option.Reset();
}

std::string SDataManager::KeepDamaged(const std::string& key, const std::string& stored) {
  engine::Preferences& prefs = EngineAccess::Prefs();
  // The first free "<key>.corrupt-N", as the store numbers its own damaged files: a second
  // damage to the same record must not replace the copy of the first.
  // The same damage read again (the record was not written since) keeps its one copy.
  for (int n = 1;; ++n) {
    std::string aside = key + ".corrupt-" + std::to_string(n);
    if (prefs.HasKey(aside)) {
      if (prefs.GetString(aside) == stored) return aside;
      continue;
    }
    prefs.SetString(aside, stored);
    // No record may be dirty at this point, and without this flag CommitDirty() would find nothing
    // to commit and leave the copy unwritten.
    _needFlushData = true;
    return aside;
  }
}

void SDataManager::SaveData(ISDataOption& option) {
  // Only hands the text to the preferences; the commit in CommitDirty() has to follow.
  EngineAccess::Prefs().SetString(option.name, Base64Encode(option.ToJsonText()));
}

bool SDataManager::IsUrgent(const ISDataOption& option) {
  const std::string prefix = KeyPrefix();
  for (const std::string& storeName : *_urgentRecords) {
    // Compares prefix and name in place. The length test makes the match exact: with the prefix
    // "__Option_" (9 characters), a listed name of 4 matches only a record name of 13.
    if (option.name.size() == prefix.size() + storeName.size() && option.name.compare(0, prefix.size(), prefix) == 0 &&
        option.name.compare(prefix.size(), std::string::npos, storeName) == 0) {
      return true;
    }
  }
  return false;
}

bool SDataManager::CommitDirty(float unscaledDt, bool urgent) {
  bool any = _needFlushData;
  for (auto& option : options()) {
    if (!option->isDirty) continue;
    any = true;
    // One urgent record makes the whole commit urgent, as all records share it.
    urgent = urgent || IsUrgent(*option);
    if (Util::IsLog) {
      const auto start = std::chrono::steady_clock::now();
      SaveData(*option);
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
      Util::LogDebugValues("save", option->name, static_cast<double>(ns.count()) / 1000000.0);
    } else {
      SaveData(*option);
    }
  }
  engine::Preferences& prefs = EngineAccess::Prefs();
  if (!any) {
    // With nothing to write, an urgent call still asks the store for a checkpoint.
    if (urgent) prefs.RequestCheckpoint();
    return true;
  }
  std::string error;
  if (prefs.Commit(urgent, &error)) {
    for (auto& option : options()) option->isDirty = false;
    _needFlushData = false;
    _failedCommits = 0;
    _failingSeconds = 0.f;
    _toldCannotSave = false;
    return true;
  }
  // Everything stays dirty: the next step writes the records again, also when the failure
  // rolled the transaction back.
  if (++_failedCommits == 1) {
    _failingSeconds = 0.f;
    engine::Log::Error("SDataManager: progress could not be saved (" + error + "); retrying at every frame");
  } else {
    _failingSeconds += unscaledDt;
  }
  // Whichever limit is reached first shows the message, once until a commit succeeds again.
  if (!_toldCannotSave && (_failedCommits >= kToastAfterFailures || _failingSeconds >= kToastAfterSeconds)) {
    _toldCannotSave = true;
    if (*ShowCannotSave) (*ShowCannotSave)();
  }
  return false;
}

void SDataManager::SaveDataNow(ISDataOption& option) {
  if (!option.isDirty) return;
  // Commits every dirty record, not just this one.
  instance().CommitDirty(0.f, false);
}

void SDataManager::SaveAllDataNow() { instance().CommitDirty(0.f, false); }

void SDataManager::LoadAllData() {
  for (auto& option : options()) LoadData(*option);
}

// Urgent, as on quitting, whereas the step in Update() is urgent only when a dirty record calls
// for it.
void SDataManager::SaveAllDataOnPause() { instance().CommitDirty(0.f, true); }

void SDataManager::SaveAllDataOnQuit() { instance().CommitDirty(0.f, true); }

void SDataManager::Update(float unscaledDt) { CommitDirty(unscaledDt, false); }

}  // namespace Orvane
