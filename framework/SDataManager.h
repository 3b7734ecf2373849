#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/RecordFields.h"
#include "framework/Session.h"

namespace Orvane {

// The holder of one stored record.
class ISDataOption {
 public:
  virtual ~ISDataOption() = default;

  bool isDirty = false;
  std::string name;  // the preference key

  virtual std::type_index dataType() const = 0;

  // The record is committed at the end of this frame. (The argument is the old "at the next
  // step" request; every dirty record is written at the next step now.)
  void SetDirty(bool saveOnUpdate = false);
  // Commits this record (and every other dirty one) now.
  void SaveNow();

  // The record as JSON text, and back; Fill throws on text that does not fit the class and
  // adds the fields that were out of their declared range (and kept their defaults) to
  // `outOfRange` when it is given.
  virtual std::string ToJsonText() const = 0;
  virtual void Fill(const nlohmann::ordered_json& json, std::vector<std::string>* outOfRange = nullptr) = 0;
  virtual void Reset() = 0;
};

template <class T>
class SDataOption : public ISDataOption {
 public:
  T data{};

  std::type_index dataType() const override { return typeid(T); }
  std::string ToJsonText() const override {
    nlohmann::ordered_json j;
    RecordFields<T>::Of().Write(data, j);
    return j.dump();
  }
  void Fill(const nlohmann::ordered_json& json, std::vector<std::string>* outOfRange = nullptr) override {
    T fresh{};
    RecordFields<T>::Of().Read(json, fresh, outOfRange);
    data = std::move(fresh);
  }
  void Reset() override { data = T{}; }
};

// Typed persistent records in the preference store: Base64 of the record's UTF-8 JSON under
// "__Option_" + the record's full name.
//
// A stored record that cannot be read (not Base64, not UTF-8, not a JSON object, a field of
// the wrong type, longer than kMaxStoredChars) is kept aside under "<key>.corrupt-N" and the
// record starts fresh. A readable record with fields outside their declared ranges is kept
// aside the same way; those fields take their defaults, and the repaired record is written
// at the end of the frame. Either way the log has one line naming the record.
//
// One transaction per frame: the store step at the end of a frame writes every record dirtied
// in that frame and commits them together, so records that change together (a level's
// progress and its reward) land together or not at all. A record stays dirty until a commit
// that holds it succeeds; a failed commit (full disk, I/O error) is retried at the next step.
// After kToastAfterFailures failed commits in a row or kToastAfterSeconds of failing, the
// "cannot save" toast is shown once; the log has one line per streak of failures.
class SDataManager {
 public:
  static SDataManager& instance();

  // The record's holder, loaded on first request. T declares kStoreName and DeclareFields.
  template <class T>
  static SDataOption<T>& GetOption() {
    for (auto& option : options()) {
      if (option->dataType() == typeid(T)) return static_cast<SDataOption<T>&>(*option);
    }
    return AddOption<T>(KeyPrefix() + T::kStoreName);
  }

  template <class T>
  static SDataOption<T>& AddOption(const std::string& name) {
    auto holder = std::make_unique<SDataOption<T>>();
    holder->name = name;
    SDataOption<T>& ref = *holder;
    options().push_back(std::move(holder));
    LoadData(ref);
    return ref;
  }

  static void SaveDataNow(ISDataOption& option);
  static void SaveAllDataNow();
  static void NeedFlushData() { _needFlushData = true; }
  // Keeps the unreadable text of record `key` under the first free "<key>.corrupt-N" (never
  // replacing an earlier copy) and marks the store for saving; returns the key used.
  static std::string KeepDamaged(const std::string& key, const std::string& stored);
  static void LoadAllData();

  // Going to the background: a phone may end the game there without a quit call, so every
  // dirty record is written and the store is saved.
  static void SaveAllDataOnPause();
  // Quitting: every dirty record is written and the store is saved.
  static void SaveAllDataOnQuit();

  // One store step with the frame's unscaled time: the frame's commit.
  void Update(float unscaledDt);
  void CheckInit() { _isInit = true; }
  bool isInit() const { return _isInit; }

  // Records whose commit is checkpointed at once (the store syncs them to the disk rather
  // than within its delay): store names as in T::kStoreName. The game sets its list at
  // start-up.
  static void SetUrgentRecords(std::vector<std::string> storeNames) { *_urgentRecords = std::move(storeNames); }
  // Shows that progress cannot be saved; the game sets its toast at start-up.
  static inline SessionValue<std::function<void()>> ShowCannotSave{nullptr};

  // Far above any record the game writes: a longer stored text is damage, not data.
  static constexpr std::size_t kMaxStoredChars = 1 << 20;
  static constexpr int kToastAfterFailures = 3;
  static constexpr float kToastAfterSeconds = 5.f;
  // Failed commits since the last one that succeeded.
  int FailedCommits() const { return _failedCommits; }

  // "__Option_", or "__PlaceOption_" while the empty fallback bridge is in use.
  static std::string KeyPrefix();
  static const std::vector<std::unique_ptr<ISDataOption>>& Options() { return options(); }

 private:
  static std::vector<std::unique_ptr<ISDataOption>>& options();
  static void LoadData(ISDataOption& option);
  static void SaveData(ISDataOption& option);
  static bool IsUrgent(const ISDataOption& option);
  // Writes every dirty record and commits; keeps them dirty when the commit fails.
  bool CommitDirty(float unscaledDt, bool urgent);

  static inline SessionValue<bool> _needFlushData{false};
  static inline SessionValue<std::vector<std::string>> _urgentRecords{};
  bool _isInit = false;
  int _failedCommits = 0;
  float _failingSeconds = 0.f;
  bool _toldCannotSave = false;
};

}  // namespace Orvane
