#pragma once

// Localisation: the language table, the current language, texts by key, and the UI
// objects whose authored texts (table keys) are translated now and on every change.
//
// Index
// [SECTION] Types and constants
// [SECTION] Current language
// [SECTION] Registered UI objects
// [SECTION] Texts by key
// [SECTION] Fonts

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/SEventDispatch.h"
#include "framework/Session.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Text.h"

namespace Orvane {

class LanguageMgr {
 public:
  // [SECTION] Types and constants
  enum class EventType { OnLanguageChange = 0 };

  // Language changes. Every subscription belongs to a UI object and ends with it: when the
  // object is disposed, when the owner's dialog closes (an owner that is a dialog), or
  // with Remove(owner). A callback is never called once its owner is disposed.
  class Listener : public SEventDispatch<EventType> {
   public:
    void OnLanguageChange(ui::Object* owner, Callback callback);
    void Remove(const void* objKey) override;

   private:
    // Subscriptions go through OnLanguageChange, which ties them to their owner.
    using SEventDispatch<EventType>::Add;
    using SEventDispatch<EventType>::AddArg;
    struct Hook {
      ui::Ref<ui::Object> owner;
      int disposedHandler = 0;
    };
    std::map<const void*, Hook> _hooks;
  };

  // One row of the table: its cells by column, in the table's order.
  struct Row {
    std::vector<std::pair<std::string, std::string>> cells;
    const std::string* Find(std::string_view column) const;
  };
  struct ConfigItem {
    std::string currentKey;  // language last applied to the object ("" at first)
    std::shared_ptr<const Row> config;
    ui::Ref<ui::Object> object;
  };

  static constexpr const char* TAG = "LanguagePresenter";
  static constexpr char Spilit = '#';
  static constexpr const char* TextFont = "textFont";
  static constexpr const char* LanguageName = "languageName";
  static constexpr const char* TextKey = "textKey";
  static constexpr const char* SaveKey = "LanguageMgr_languageKey";
  static constexpr const char* DefaultLanguageKey = "en";
  // The table's name among the game's JSON texts (assets/config/).
  static constexpr const char* ConfigName = "language_config";

  static LanguageMgr& Instance();

  // [SECTION] Current language
  // The stored choice when the table supports it; else the device language when
  // supported; else "en" when supported; else the table's first language. A new choice is
  // stored, told to the SDK and applied.
  static std::string curLanguageKey();
  // An unsupported code logs an error and changes nothing.
  static void SetCurLanguageKey(const std::string& code);
  std::string curLanguageName();
  // The current code contains "ar" (any case).
  bool IsRTLText();
  // Code -> display name, in the table's order.
  static const std::vector<std::pair<std::string, std::string>>& supportTypes();
  // Test builds: the supported language after the current one, wrapping.
  static void SwitchLanguage_Test();
  // The language test button of test builds, or nullptr when there is none.
  static ui::Component* testModeBtn() { return _languageTestBtn->get(); }

  // [SECTION] Registered UI objects
  // Binds the component's localisable descendants and translates them now; nothing for a
  // null or disposed component.
  static void AddObserver(ui::Component* com, bool isMainScene = false);
  static void RemoveObserver(ui::Object* obj);
  bool IsObserved(const ui::Object* obj) const;

  // [SECTION] Texts by key
  // False for a blank or unknown key and for a row without the current language.
  bool GetTextByKey(const std::string& textKey, std::string& result);
  // The key's text, else the key itself; left-aligned fields turn right-aligned for a
  // right-to-left language.
  void SetText(ui::TextField* textField, const std::string& textKey);
  // The key's text in the current language; a key or language missing from the table
  // gives the key back (with an error line), since dialogs ask for texts mid-flow.
  static std::string GetLanguageText(const std::string& key);

  // [SECTION] Fonts
  // Re-applies the default font to the text fields under a component that use it.
  void RefreshFont(ui::Object* obj);
  const std::string& initDefaultFont() const { return InitDefaultFont; }

  Listener listener;

 private:
  LanguageMgr() = default;
  void Init();
  void ReadTable();
  void InitTestModeBtn();
  std::string ChooseLanguage();
  void StoreLanguage(const std::string& code);
  void ApplyLanguage();
  bool IsSupported(const std::string& code) const;
  void Register(ui::Component* com);
  void Bind(ui::Object* obj, const std::shared_ptr<const Row>& row);
  const std::shared_ptr<const Row>* RowOf(const std::string& key) const;
  void RefreshText();
  void RefreshDefaultFont();

  static inline SessionValue<std::string> _languageKey;
  static inline SessionValue<std::vector<std::pair<std::string, std::string>>> _supportTypes;
  static inline SessionValue<ui::Ref<ui::Component>> m_scene;
  static inline SessionValue<ui::Ref<ui::Component>> _languageTestBtn;

  std::string InitDefaultFont;
  bool _hadInit = false;
  std::map<std::string, std::shared_ptr<const Row>, std::less<>> _languageConfigDict;
  std::map<std::string, std::vector<std::string>, std::less<>> _textKeyList;
  std::map<uint64_t, ConfigItem> _observerDict;  // by handle key of the object
  std::shared_ptr<const Row> _fontRow;
};

}  // namespace Orvane
