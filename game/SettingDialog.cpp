/*
 * Runs the settings page. OnEnter finds the controls, fills the language box and subscribes to
 * language changes, which OnExit ends. The switches hold no state of their own: a tap flips the
 * audio or vibration manager, then ShowToggleState reads the managers again. The language list is
 * a separate component laid over the page; a choice goes back through the box, whose change
 * handler sets the language, and the link texts are then fitted again.
 */
#include "game/SettingDialog.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/LanguageMgr.h"
#include "framework/SAudioManager.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "framework/SVibrationManager.h"
#include "framework/Util.h"
#include "sdk/Sdk.h"
#include "sdk/Track.h"
#include "ui/Controller.h"
#include "ui/List.h"
#include "ui/Package.h"

namespace {

// Null when the child is missing or is not a component; ShowSwitch accepts that, so a layout may
// leave a switch out.
ui::Controller* ToggleOf(ui::Component* content, const char* name) {
  auto* toggle = dynamic_cast<ui::Component*>(content->GetChild(name));
  return toggle != nullptr ? toggle->GetController("Toggle") : nullptr;
}

ui::TextField* TitleOf(ui::Component* content, const char* name) {
  auto* button = dynamic_cast<ui::Component*>(content->GetChild(name));
  return button != nullptr ? dynamic_cast<ui::TextField*>(button->GetChild("title")) : nullptr;
}

void ShowSwitch(ui::Controller* c, bool on) {
  if (c != nullptr) c->SetSelectedPage(on ? "On" : "Off");
}

}  // namespace

SettingDialog* SettingDialog::OpenDialog() { return Orvane::SDialogManager::instance().OpenDialog<SettingDialog>(); }

void SettingDialog::OnInit() { SetContentWith("Setting", "Setting", FixMode::Full); }

void SettingDialog::OnEnter() {
  ui::Component* content = contentPane();
  musicController = ToggleOf(content, "MusicToggle");
  audioController = ToggleOf(content, "AudioToggle");
  vibrationController = ToggleOf(content, "VibrationToggle");
  privacyText = TitleOf(content, "PrivacyBtn");
  termsText = TitleOf(content, "TermsBtn");
  languageComboBox = dynamic_cast<ui::ComboBox*>(content->GetChild("LanguageComboBox"));
  // Read before the first RefitLinkTexts, which overwrites the font size; taken later, it could be
  // an already shrunk one. Without a privacy text it stays 0, but then RefitLinkTexts returns
  // early.
  if (ui::TextField* privacy = privacyText.get()) basicFontSize = static_cast<int>(privacy->textFormat().size);

  if (ui::ComboBox* combo = languageComboBox.get()) {
    std::vector<std::string> items;
    std::vector<std::string> values;
    // Both lists grow in the same loop, so one index means the same language in each; the change
    // handler relies on this to turn the selected index into a code.
    for (const auto& [code, displayName] : Orvane::LanguageMgr::supportTypes()) {
      values.push_back(code);
      items.push_back(displayName);
    }
    combo->SetItems(std::move(items));
    combo->SetValues(std::move(values));
    // Needs the values set above, since it selects by language code. It runs before the handlers
    // are added, so this first selection cannot reach them.
    SelectCurrentLanguage();
    combo->onClick().Add([this] {
      sdk::SdkTrack::Track512Commit("c_index", 10);
      OpenLanguageList();
    });
    combo->onChanged().Add([this] {
      ui::ComboBox* box = languageComboBox.get();
      if (box == nullptr) return;
      const int index = box->selectedIndex();
      const auto& keys = box->values();
      // With nothing selected, or an index past the values, the language stays as it is.
      if (index < 0 || static_cast<size_t>(index) >= keys.size()) return;
      Orvane::LanguageMgr::SetCurLanguageKey(keys[static_cast<size_t>(index)]);
      RefitLinkTexts();
    });
  }

  ShowToggleState();
  RefitLinkTexts();
  SetUpTestButton();
  // Registered under this dialog's pointer, the key OnExit uses to remove it.
  Orvane::LanguageMgr::Instance().listener.OnLanguageChange(this, [this] {
    SelectCurrentLanguage();
    RefitLinkTexts();
  });
}

// The dialog is gone after this: a language change must not reach it.
void SettingDialog::OnExit() { Orvane::LanguageMgr::Instance().listener.Remove(this); }

void SettingDialog::InitTouchListener() {
  AddButtonClick("node.btnClose", [this] {
    Orvane::SPlayer::SetRunning(true);
    Close();
  });
  AddButtonClick("ContactBtn", [] { sdk::Sdk::Jump2Email(""); });
  AddButtonClick("PrivacyBtn", [] { sdk::Sdk::Jump2PrivacyCenter(""); });
  AddButtonClick("TermsBtn", [] { sdk::Sdk::Jump2TermsUse(""); });
  AddButtonClick("MusicToggle", [this] {
    sdk::SdkTrack::Track512Commit("c_index", 8);
    if (SAudioManager* audio = SAudioManager::instance()) audio->SetMusicOpen(!audio->isMusicOpen());
    ShowToggleState();
  });
  AddButtonClick("AudioToggle", [this] {
    sdk::SdkTrack::Track512Commit("c_index", 7);
    if (SAudioManager* audio = SAudioManager::instance()) audio->SetSoundOpen(!audio->isSoundOpen());
    ShowToggleState();
  });
  AddButtonClick("VibrationToggle", [this] {
    sdk::SdkTrack::Track512Commit("c_index", 9);
    if (SVibrationManager* vib = SVibrationManager::instance()) vib->SetVibrationOpen(!vib->isVibrationOpen());
    ShowToggleState();
  });
}

// A missing manager shows as Off, and tapping its switch leaves it there.
void SettingDialog::ShowToggleState() {
  SAudioManager* audio = SAudioManager::instance();
  SVibrationManager* vib = SVibrationManager::instance();
  ShowSwitch(musicController, audio != nullptr && audio->isMusicOpen());
  ShowSwitch(audioController, audio != nullptr && audio->isSoundOpen());
  ShowSwitch(vibrationController, vib != nullptr && vib->isVibrationOpen());
}

void SettingDialog::RefitLinkTexts() {
  ui::TextField* privacy = privacyText.get();
  ui::TextField* terms = termsText.get();
  if (privacy == nullptr || terms == nullptr) return;
  const auto basic = static_cast<float>(basicFontSize);
  // Back to the base size before measuring. Otherwise an earlier shrink would distort the sum, and
  // the texts would not grow again after a change to a shorter language.
  privacy->SetFontSize(basic);
  terms->SetFontSize(basic);
  // The widths are of the laid-out texts, not of the fields that hold them.
  const float sum = privacy->textWidth() + terms->textWidth();
  if (sum >= kLinkTextsWidth) {
    // With a base size of 30 and a sum of 800, 600 / 800 * 30 is 22.5, rounded up to 23, less 5
    // gives 18. A sum of exactly 600 shrinks as well, from 30 to 25.
    const float size = std::ceil(kLinkTextsWidth / sum * basic) - 5.f;
    privacy->SetFontSize(size);
    terms->SetFontSize(size);
  }
}

void SettingDialog::SelectCurrentLanguage() {
  if (ui::ComboBox* combo = languageComboBox.get()) combo->SetValue(Orvane::LanguageMgr::curLanguageKey());
}

void SettingDialog::SetUpTestButton() {
  ui::Object* testBtn = contentPane()->GetChild(testButtonName());
  if (testBtn == nullptr) return;
  testBtn->SetVisible(Orvane::Util::IsTestMode && !HideTestBtn);
  // Visibility is decided once on entering, while the mode and the opener are tested at each tap.
  // An opener provided later therefore works, and an empty function is not called, which would
  // throw.
  AddButtonClick(testBtn, [] {
    if (Orvane::Util::IsTestMode && *OpenBlindboxTestMode) OpenBlindboxTestMode();
  });
}

void SettingDialog::OpenLanguageList() {
  ui::ComboBox* combo = languageComboBox.get();
  ui::Component* content = contentPane();
  // A list that is still open is kept, so a second tap on the box cannot stack another one over
  // it.
  if (combo == nullptr || content == nullptr || languageList.alive()) return;
  auto* drop = dynamic_cast<ui::Component*>(ui::Package::CreateObject("Setting", "SettingComboList"));
  auto* list = drop != nullptr ? dynamic_cast<ui::List*>(drop->GetChild("list")) : nullptr;
  if (list == nullptr) {
    throw std::logic_error("SettingDialog: ui://Setting/SettingComboList is not a component with a list \"list\"");
  }
  drop->SetName("LanguageList");
  // Covers the whole page so that taps beside the list land on this component and close it.
  drop->SetSize(content->width(), content->height());
  content->AddChild(drop);
  languageList = drop;

  // The box's own texts: each language in its own name, whatever the current one is.
  for (const std::string& name : combo->items()) list->AddItemFromPool()->SetText(name);
  list->SetSelectedIndex(combo->selectedIndex());
  list->ResizeToFit(combo->visibleItemCount());
  // Under the box, or above it when the page has no room below.
  ui::Vec2 at = drop->GlobalToLocal(combo->LocalToGlobal({0.f, combo->height()}));
  // If the box spans 840 to 900 on a page 1100 high, a list of height 300 would end at 1200, so it
  // moves up to start at 540 and ends at the box's top edge.
  if (at.y + list->height() > drop->height())
    at.y = drop->GlobalToLocal(combo->LocalToGlobal({0.f, 0.f})).y - list->height();
  list->SetXY(at.x, at.y);
  if (ui::Object* frame = drop->GetChild("frame")) {
    // The frame reaches 4 units beyond the list on each side: a 200 by 300 list at (50, 540) gets
    // a 208 by 308 frame at (46, 536).
    constexpr float kBorder = 4.f;
    frame->SetXY(at.x - kBorder, at.y - kBorder);
    frame->SetSize(list->width() + 2.f * kBorder, list->height() + 2.f * kBorder);
  }

  list->onClickItem().Add([this](ui::EventContext& ev) {
    ui::ComboBox* box = languageComboBox.get();
    ui::Component* open = languageList.get();
    auto* const* item = std::any_cast<ui::Object*>(&ev.data);
    auto* items = open != nullptr ? dynamic_cast<ui::List*>(open->GetChild("list")) : nullptr;
    // The index must be found before CloseLanguageList, which disposes the list the item is looked
    // up in. Event data of another type gives -1, so the list closes and the language stays.
    const int index = item != nullptr && items != nullptr ? items->GetChildIndex(*item) : -1;
    CloseLanguageList();
    // Applies the language through the box's change handler: texts now, the choice stored.
    if (box != nullptr && index >= 0 && index < static_cast<int>(box->items().size())) box->ChooseItem(index);
  });
  // A tap anywhere else on the page closes the list and changes nothing.
  drop->onClick().Add([this] { CloseLanguageList(); });
}

// Emptying the reference lets OpenLanguageList build a new list next time; with nothing open the
// call has no effect, so repeated calls do no harm.
void SettingDialog::CloseLanguageList() {
  if (ui::Component* drop = languageList.get()) drop->Dispose();
  languageList = nullptr;
}
