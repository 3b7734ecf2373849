/*
 * Keeps the current language and applies it to texts, prompts, loader URLs and the default font.
 * The JSON table is read once into rows shared by key, and the first request for the language
 * picks one from the saved choice, the device or the default. UI objects are bound to rows when a
 * component is observed, and a switch stores the code, then refreshes font, bound objects and
 * listeners in that order. Bindings and subscriptions end when their object is disposed. The
 * public entry points call Init themselves where they need the table.
 */
#include "framework/LanguageMgr.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/EngineAccess.h"
#include "framework/SAssetsManager.h"
#include "framework/STopUILayer.h"
#include "framework/Session.h"
#include "framework/Util.h"
#include "sdk/Sdk.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Widgets.h"

namespace Orvane {

namespace {

// An empty text counts as blank, since all_of holds for an empty range.
bool IsBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Empty parts are kept, so an empty text gives one empty part; ReadTable skips those.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The table is one of the game's JSON texts, from the bundles or the built-in copies.
std::optional<std::string> LoadTableText() {
  // With neither an engine nor an assets manager there is nowhere to load from. Returning without
  // an error lets ReadTable settle quietly on English.
  if (!engine::Engine::HasCurrent() && !SAssetsManager::HasInstance()) return std::nullopt;
  auto text = SAssetsManager::instance().LoadJsonMetaAsset(LanguageMgr::ConfigName);
  if (!text) engine::Log::Error(std::string("Not Found Json File:") + LanguageMgr::ConfigName);
  return text;
}

}  // namespace

// [SECTION] Listener

void LanguageMgr::Listener::OnLanguageChange(ui::Object* owner, Callback callback) {
  if (owner == nullptr) {
    throw std::logic_error("LanguageMgr::Listener::OnLanguageChange: null owner (subscribe with the view or dialog)");
  }
  if (owner->isDisposed()) return;  // it could never be called
  // The stored callback holds a ref rather than the raw pointer and does nothing once the owner is
  // gone.
  ui::Ref<ui::Object> ref(owner);
  Add(owner, EventType::OnLanguageChange, Callback([ref, callback = std::move(callback)] {
        if (ref.alive() && callback) callback();
      }));
  // One disposal hook serves an owner however many callbacks it adds, because Remove works on the
  // whole owner.
  if (_hooks.count(owner) == 0) {
    const int handler = owner->onDisposed().Add(ui::EventListener::Callback([this, owner] { Remove(owner); }));
    _hooks[owner] = Hook{ref, handler};
  }
}

void LanguageMgr::Listener::Remove(const void* objKey) {
  SEventDispatch<EventType>::Remove(objKey);
  // The hook record has to go as well: keys are plain addresses, and a later object at the same
  // address would otherwise pass for one already hooked.
  auto it = _hooks.find(objKey);
  if (it == _hooks.end()) return;
  if (ui::Object* owner = it->second.owner.get()) owner->onDisposed().Remove(it->second.disposedHandler);
  _hooks.erase(it);
}

// [SECTION] Rows

const std::string* LanguageMgr::Row::Find(std::string_view column) const {
  for (const auto& [name, text] : cells) {
    if (name == column) return &text;
  }
  return nullptr;
}

// [SECTION] Initialisation

LanguageMgr& LanguageMgr::Instance() {
  return Orvane::Session::Current().GetWith<LanguageMgr>(
      [] { return std::unique_ptr<LanguageMgr>(new LanguageMgr()); });
}

void LanguageMgr::Init() {
  if (_hadInit) return;
  // Set before the work, so a nested call during set-up returns at once instead of reading the
  // table again.
  _hadInit = true;
  // Captured before any language replaces it; RefreshDefaultFont goes back to it for languages
  // that name no font.
  InitDefaultFont = ui::Config::defaultFont();
  ReadTable();
  InitTestModeBtn();
}

void LanguageMgr::ReadTable() {
  // The saved code is taken as it is. Whether the table still supports it is decided later, in
  // curLanguageKey.
  _languageKey = EngineAccess::HasPrefs() ? EngineAccess::Prefs().GetString(SaveKey, "") : "";
  _languageConfigDict.clear();
  _textKeyList.clear();
  _supportTypes->clear();
  _fontRow.reset();

  const std::string file = std::string(ConfigName);
  nlohmann::ordered_json table;
  if (auto text = LoadTableText()) {
    // With exceptions switched off, broken JSON comes back as a discarded value, which is logged
    // and then treated like a missing table. The ordered type keeps the columns in file order.
    table = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (table.is_discarded() || !table.is_array()) {
      engine::Log::Error(file + ": not a JSON array of rows; only \"en\" is supported");
      table = nlohmann::ordered_json();
    }
  }
  // At least one language is registered on every way out of this method; ChooseLanguage relies on
  // that when it takes the first.
  if (!table.is_array() || table.empty()) {
    _supportTypes->emplace_back(DefaultLanguageKey, "English");
    return;
  }

  std::vector<std::shared_ptr<const Row>> rows;
  for (size_t i = 0; i < table.size(); ++i) {
    const auto& item = table[i];
    const std::string where = file + ": row " + std::to_string(i);
    if (!item.is_object()) {
      engine::Log::Error(where + " is not an object; row skipped");
      continue;
    }
    auto key = item.find(TextKey);
    if (key == item.end() || !key->is_string()) {
      engine::Log::Error(where + " has no text \"" + TextKey + "\"; row skipped");
      continue;
    }
    auto row = std::make_shared<Row>();
    bool ok = true;
    // One cell that is not text drops the whole row, so no half-filled row reaches the dictionary.
    for (auto cell = item.begin(); cell != item.end(); ++cell) {
      if (!cell->is_string()) {
        engine::Log::Error(where + " (\"" + key->get<std::string>() + "\"): column \"" + cell.key() +
                           "\" is not a text; row skipped");
        ok = false;
        break;
      }
      row->cells.emplace_back(cell.key(), cell->get<std::string>());
    }
    if (!ok) continue;
    rows.push_back(row);

    const std::string textKey = key->get<std::string>();
    if (IsBlank(textKey)) continue;
    // One row can serve several keys, all pointing to the same shared row. When a key appears
    // again further down, the later row replaces the earlier one.
    for (const std::string& part : Split(textKey, Spilit)) {
      if (part.empty()) continue;
      // A key such as "ShopView.title" is also listed under "ShopView", which lets Register find
      // the child "title" of a component with that name. A key with nothing after its first dot is
      // kept as a plain key.
      const size_t dot = part.find('.');
      if (dot != std::string::npos && dot < part.size() - 1) {
        _textKeyList[part.substr(0, dot)].push_back(part);
      }
      _languageConfigDict[part] = row;
    }
  }

  // This row doubles as the list of languages: each column except the key column is a supported
  // code, and its cell is the name to display. Column order becomes the order in which the test
  // button steps through them.
  if (const auto* names = RowOf(LanguageName)) {
    for (const auto& [code, display] : (*names)->cells) {
      if (code != TextKey) _supportTypes->emplace_back(code, display);
    }
  }
  if (_supportTypes->empty()) {
    engine::Log::Error(file + ": no \"" + LanguageName + "\" row naming the languages; only \"en\" is supported");
    _supportTypes->emplace_back(DefaultLanguageKey, "English");
  }
  if (const auto* font = RowOf(TextFont)) _fontRow = *font;

  // A check for logging alone. The font row is exempt because a language may leave its font out.
  if (Util::IsLog) {
    for (const auto& row : rows) {
      const std::string* key = row->Find(TextKey);
      if (key == nullptr || IsBlank(*key) || *key == TextFont) continue;
      for (const auto& [code, display] : *_supportTypes) {
        if (row->Find(code) == nullptr) engine::Log::Error("LoadLanguageConfigError:" + *key + ", miss:" + code);
      }
    }
  }
}

void LanguageMgr::InitTestModeBtn() {
  if (!Util::IsTestMode) {
    Util::LogDebug("InitTestModeBtn", Args{std::string("测试模式没开-不创建按钮")});
    return;
  }
  if (_languageTestBtn->alive()) {
    Util::LogDebug("InitTestModeBtn", Args{std::string("有按钮存在-不再创建")});
    return;
  }
  if (!ui::Stage::HasCurrent()) return;
  // The package is added here if nothing has loaded it yet, since the button is created from it.
  if (ui::Package::GetByName("Framework") == nullptr) ui::Package::AddPackage("ui/Framework");
  auto* btn = dynamic_cast<ui::Component*>(ui::Package::CreateObject("Framework", "LanguageTestButton"));
  if (btn == nullptr) {
    throw std::logic_error("LanguageMgr: ui://Framework/LanguageTestButton is not a component");
  }
  ui::Root* root = ui::Root::inst();
  btn->SetName("LanguageTestBtn");
  btn->SetDisplayName("LanguageTestBtn");
  btn->SetSortingOrder(10000);
  STopUILayer::instance()->AddChild(btn);
  // Puts the button 2 units inside the bottom right corner: a root 1080 wide and a button 100 wide
  // give x = 978. The relations to the root are added after this placement.
  btn->SetXY(root->width() - btn->width() - 2.f, root->height() - btn->height() - 2.f);
  btn->AddRelation(root, ui::RelationType::Bottom_Bottom);
  btn->AddRelation(root, ui::RelationType::Right_Right);
  auto* title = btn->GetChild<ui::TextField>("title");
  // The closure outlives this call in the listener, so it holds a ref and tolerates a title that
  // is missing or gone.
  auto show = [title = ui::Ref<ui::TextField>(title)] {
    if (ui::TextField* t = title.get()) t->SetText("语言=" + (*_languageKey));
  };
  btn->onTouchEnd().Add(ui::EventListener::Callback([] { SwitchLanguage_Test(); }));
  listener.OnLanguageChange(btn, show);
  _languageTestBtn = btn;
  // The listener fires on a change, so the first caption has to be set by hand.
  show();
}

bool LanguageMgr::IsSupported(const std::string& code) const {
  return std::any_of(_supportTypes->begin(), _supportTypes->end(), [&](const auto& p) { return p.first == code; });
}

const std::shared_ptr<const LanguageMgr::Row>* LanguageMgr::RowOf(const std::string& key) const {
  auto it = _languageConfigDict.find(key);
  return it == _languageConfigDict.end() ? nullptr : &it->second;
}

// [SECTION] Current language

std::string LanguageMgr::curLanguageKey() {
  LanguageMgr& m = Instance();
  m.Init();
  // A saved code wins as long as the table still lists it. Otherwise the device's code is tried
  // and then the default, and the result is saved, so later calls return here.
  if (!IsBlank(*_languageKey) && m.IsSupported(*_languageKey)) return *_languageKey;
  const std::string device = sdk::Sdk::GetSysLanguageCode();
  const std::string lower = Lower(device);
  // The device code is compared in lower case: "PT" matches a "pt" column, while a column written
  // "PT" would not match.
  const bool fromDevice = !IsBlank(device) && m.IsSupported(lower);
  const std::string code = fromDevice ? lower : m.ChooseLanguage();
  // Stored before it is applied, so that anything reading the language meanwhile finds
  // a supported one and does not choose again.
  m.StoreLanguage(code);
  m.ApplyLanguage();
  Util::LogDebug(
      TAG, Args{"GameLanguage First Set --> " + code, std::string("Type=") + (fromDevice ? "Device" : "Default")});
  // Read again rather than returning `code`, because a listener run by ApplyLanguage may have
  // switched the language meanwhile.
  return *_languageKey;
}

std::string LanguageMgr::ChooseLanguage() {
  if (IsSupported(DefaultLanguageKey)) return DefaultLanguageKey;
  return _supportTypes->front().first;
}

void LanguageMgr::SetCurLanguageKey(const std::string& code) {
  LanguageMgr& m = Instance();
  m.Init();
  // Asking for the current language may itself choose and apply a first one. If that is the
  // requested code, nothing is left to do.
  if (code == curLanguageKey()) return;
  // An unsupported code is logged and the current language stays in force.
  if (!m.IsSupported(code)) {
    engine::Log::Error("GameLanguage This language is not supported: " + code);
    return;
  }
  Util::LogDebug(TAG, Args{"GameLanguage change --> " + code});
  m.StoreLanguage(code);
  m.ApplyLanguage();
}

void LanguageMgr::StoreLanguage(const std::string& code) {
  _languageKey = code;
  // Without a preference store the choice lives in memory alone. With one it is saved at once, not
  // left for a later save.
  if (EngineAccess::HasPrefs()) {
    engine::Preferences& prefs = EngineAccess::Prefs();
    prefs.SetString(SaveKey, code);
    prefs.Save();
  }
  sdk::Sdk::SetAppLanguageCode(code);
}

void LanguageMgr::ApplyLanguage() {
  // Listeners come last, so they find the new font and the new texts already in place.
  RefreshDefaultFont();
  RefreshText();
  listener.EmitEvent(EventType::OnLanguageChange);
}

std::string LanguageMgr::curLanguageName() {
  const std::string code = curLanguageKey();
  for (const auto& [c, name] : *_supportTypes) {
    if (c == code) return name;
  }
  return {};
}

// The lowercased code is searched for the letters, so "ar-EG" counts as well as "ar".
bool LanguageMgr::IsRTLText() { return Lower(curLanguageKey()).find("ar") != std::string::npos; }

const std::vector<std::pair<std::string, std::string>>& LanguageMgr::supportTypes() {
  Instance().Init();
  return *_supportTypes;
}

void LanguageMgr::SwitchLanguage_Test() {
  const std::string current = curLanguageKey();
  const auto& types = *_supportTypes;
  size_t index = 0;
  for (size_t i = 0; i < types.size(); ++i) {
    // The modulo wraps the last language round to the first. With a single language the index
    // stays 0 and SetCurLanguageKey returns without a change.
    if (types[i].first == current) index = (i + 1) % types.size();
  }
  SetCurLanguageKey(types[index].first);
}

// [SECTION] Registered UI objects

void LanguageMgr::AddObserver(ui::Component* com, bool isMainScene) {
  if (com == nullptr || com->isDisposed()) return;
  LanguageMgr& m = Instance();
  m.Init();
  // Register only binds objects to rows; RefreshText then fills in the new bindings and passes
  // over those already in the current language.
  m.Register(com);
  m.RefreshText();
  // Remembered so that a font change can walk the main scene as well as the stage root.
  if (isMainScene) m_scene = com;
}

void LanguageMgr::RemoveObserver(ui::Object* obj) {
  if (obj == nullptr) return;
  // Drops the entry of this object alone; objects bound beneath it keep theirs.
  Instance()._observerDict.erase(obj->ref().key());
}

bool LanguageMgr::IsObserved(const ui::Object* obj) const {
  return obj != nullptr && _observerDict.count(const_cast<ui::Object*>(obj)->ref().key()) != 0;
}

void LanguageMgr::Register(ui::Component* com) {
  if (com == nullptr || com->isDisposed()) return;
  // Named keys go first: a component called "ShopView" gets its "title" child bound through
  // "ShopView.title". The walk below skips objects already bound, so a named key takes precedence
  // over a match by content.
  for (const std::string* name : {&com->name(), &com->displayName()}) {
    auto keys = _textKeyList.find(*name);
    if (keys == _textKeyList.end()) continue;
    for (const std::string& key : keys->second) {
      const std::string path = key.substr(key.find('.') + 1);
      if (auto* field = dynamic_cast<ui::TextField*>(com->GetChildByPath(path))) {
        if (const auto* row = RowOf(key)) Bind(field, *row);
      }
    }
  }
  // A copy of the list is walked, so a change to the component's children does not disturb the
  // loop.
  const std::vector<ui::Object*> children = com->children();
  for (ui::Object* child : children) {
    if (IsObserved(child)) continue;
    // Here the content set in the layout is itself the key: the prompt of an input, the text of a
    // field, the URL of a loader.
    if (auto* input = dynamic_cast<ui::TextInput*>(child)) {
      if (const auto* row = RowOf(input->promptText())) Bind(input, *row);
    } else if (auto* field = dynamic_cast<ui::TextField*>(child)) {
      if (const auto* row = RowOf(field->text())) Bind(field, *row);
    } else if (auto* loader = dynamic_cast<ui::Loader*>(child)) {
      // A loader showing a component is searched like any other child. Its URL is looked up when
      // it holds no component and has no material.
      if (ui::Component* loaded = loader->component()) {
        Register(loaded);
      } else if (loader->material().empty()) {
        if (const auto* row = RowOf(loader->url())) Bind(loader, *row);
      }
    } else if (auto* sub = dynamic_cast<ui::Component*>(child)) {
      Register(sub);
    }
  }
}

void LanguageMgr::Bind(ui::Object* obj, const std::shared_ptr<const Row>& row) {
  const uint64_t key = obj->ref().key();
  // The first binding wins, and this check also keeps a second disposal handler from being added.
  if (_observerDict.count(key) != 0) return;
  // The empty language code differs from any real one, so the next RefreshText fills the object
  // in.
  _observerDict[key] = ConfigItem{"", row, ui::Ref<ui::Object>(obj)};
  obj->onDisposed().Add(ui::EventListener::Callback([this, key] { _observerDict.erase(key); }));
}

void LanguageMgr::RefreshText() {
  // Chooses the language first when nothing has chosen it yet; the choice is stored before
  // it is applied, so this does not recurse.
  const std::string lang = curLanguageKey();
  for (auto it = _observerDict.begin(); it != _observerDict.end();) {
    ConfigItem& item = it->second;
    ui::Object* obj = item.object.get();
    if (obj == nullptr) {
      it = _observerDict.erase(it);
      continue;
    }
    // Moved on before the object is touched, so losing this entry while its text is set does not
    // invalidate the loop's position.
    ++it;
    if (item.currentKey == lang) continue;
    const std::string* text = item.config->Find(lang);
    // Without a column for this language the entry stays unmarked and is looked up again next
    // time. An empty cell is marked as done, but what the object shows is left alone.
    if (text == nullptr) continue;
    item.currentKey = lang;
    if (text->empty()) continue;
    if (auto* input = dynamic_cast<ui::TextInput*>(obj)) {
      input->SetPromptText(*text);
    } else if (auto* field = dynamic_cast<ui::TextField*>(obj)) {
      field->SetText(*text);
    } else if (auto* loader = dynamic_cast<ui::Loader*>(obj)) {
      loader->SetURL(*text);
    }
  }
}

// [SECTION] Texts by key

bool LanguageMgr::GetTextByKey(const std::string& textKey, std::string& result) {
  // On false, `result` is left untouched. A cell that is present but empty counts as found and
  // gives true with an empty text.
  Init();
  if (IsBlank(textKey)) return false;
  const auto* row = RowOf(textKey);
  if (row == nullptr) return false;
  const std::string* text = (*row)->Find(curLanguageKey());
  if (text == nullptr) return false;
  result = *text;
  return true;
}

void LanguageMgr::SetText(ui::TextField* textField, const std::string& textKey) {
  if (textField == nullptr) return;
  std::string text;
  // A missing text shows its key, without the error that GetLanguageText logs.
  textField->SetText(GetTextByKey(textKey, text) ? text : textKey);
  // Right-to-left languages move a left-aligned field to the right; centred fields keep their
  // alignment.
  if (textField->align() == ui::AlignType::Left && IsRTLText()) textField->SetAlign(ui::AlignType::Right);
}

std::string LanguageMgr::GetLanguageText(const std::string& key) {
  LanguageMgr& m = Instance();
  m.Init();
  const std::string lang = curLanguageKey();
  const auto* row = m.RowOf(key);
  const std::string* text = row != nullptr ? (*row)->Find(lang) : nullptr;
  // The key is returned in place of the text, so the gap is visible on screen as well as in the
  // log.
  if (text == nullptr) {
    engine::Log::Error("LanguageMgr.GetLanguageText: no text for \"" + key + "\" in \"" + lang + "\" (missing from " +
                       ConfigName + "); showing the key");
    return key;
  }
  return *text;
}

// [SECTION] Fonts

void LanguageMgr::RefreshDefaultFont() {
  const std::string* entry = _fontRow ? _fontRow->Find(*_languageKey) : nullptr;
  // Each language gets its own font, or the initial one when it names none; comparing
  // with the font in force would restore the initial font between two languages that
  // share a font.
  const std::string& wanted = entry != nullptr && !entry->empty() ? *entry : InitDefaultFont;
  // If the initial font is A and two languages both name B, switching between those two stops here
  // and spares the walk. Going on to a language without a font brings A back.
  if (wanted == ui::Config::defaultFont()) return;
  // Has to come before the walks, because RefreshFont compares each field with the default font in
  // force.
  ui::Config::SetDefaultFont(wanted);
  if (ui::Component* scene = m_scene->get()) RefreshFont(scene);
  if (ui::Stage::HasCurrent()) RefreshFont(ui::Stage::Current().root());
  Util::LogDebug(TAG, Args{"LanguageMgr 刷新默认字体=" + ui::Config::defaultFont()});
}

void LanguageMgr::RefreshFont(ui::Object* obj) {
  auto* com = dynamic_cast<ui::Component*>(obj);
  // A loader holding no component passes null, and the recursion ends here.
  if (com == nullptr || com->isDisposed()) return;
  for (ui::Object* child : com->children()) {
    if (auto* field = dynamic_cast<ui::TextField*>(child)) {
      ui::TextFormat format = field->textFormat();
      // Setting the format again is limited to fields that use the default font; a field with a
      // font of its own is left as it is.
      if (format.font == ui::Config::defaultFont()) field->SetTextFormat(format);
    } else if (auto* loader = dynamic_cast<ui::Loader*>(child)) {
      RefreshFont(loader->component());
    } else if (child->Is<ui::Component>()) {
      RefreshFont(child);
    }
  }
}

}  // namespace Orvane
