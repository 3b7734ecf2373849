#pragma once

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
  float saveInterval = 10.f;
  float savePassTime = 0.f;
  std::string name;  // the preference key

  virtual std::type_index dataType() const = 0;

  // With `saveOnUpdate` the record is written at the next store step.
  void SetDirty(bool saveOnUpdate = false);
  void SaveNow();

  // The record as JSON text, and back; Fill throws on text that does not fit the class.
  virtual std::string ToJsonText() const = 0;
  virtual void Fill(const nlohmann::ordered_json& json) = 0;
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
  void Fill(const nlohmann::ordered_json& json) override {
    T fresh{};
    RecordFields<T>::Of().Read(json, fresh);
    data = std::move(fresh);
  }
  void Reset() override { data = T{}; }
};

// Typed persistent records in the preference store: Base64 of the record's UTF-8 JSON under
// "__Option_" + the record's full name. A dirty record is written 10 s after it became dirty
// (or at the next step when asked), at most one per frame, and the store is flushed after.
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

  // Coming back from the background: every dirty record becomes due.
  void SaveAllDataOnFrame();
  // One store step with the frame's unscaled time.
  void Update(float unscaledDt);
  void CheckInit() { _isInit = true; }
  bool isInit() const { return _isInit; }

  // "__Option_", or "__PlaceOption_" while the empty fallback bridge is in use.
  static std::string KeyPrefix();
  static const std::vector<std::unique_ptr<ISDataOption>>& Options() { return options(); }

 private:
  static std::vector<std::unique_ptr<ISDataOption>>& options();
  static void LoadData(ISDataOption& option);
  static void SaveData(ISDataOption& option);
  static void Flush();

  static inline SessionValue<bool> _needFlushData{false};
  bool _isInit = false;
};

}  // namespace Orvane
