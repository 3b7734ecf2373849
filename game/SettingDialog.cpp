#include "game/SettingDialog.h"

#include <cmath>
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

namespace {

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
  if (ui::TextField* privacy = privacyText.get()) basicFontSize = static_cast<int>(privacy->textFormat().size);

  if (ui::ComboBox* combo = languageComboBox.get()) {
    std::vector<std::string> items;
    std::vector<std::string> values;
    for (const auto& [code, displayName] : Orvane::LanguageMgr::supportTypes()) {
      values.push_back(code);
      items.push_back(displayName);
    }
    combo->SetItems(std::move(items));
    combo->SetValues(std::move(values));
    SelectCurrentLanguage();
    combo->onClick().Add([] { sdk::SdkTrack::Track512Commit("c_index", 10); });
    combo->onChanged().Add([this] {
      ui::ComboBox* box = languageComboBox.get();
      if (box == nullptr) return;
      const int index = box->selectedIndex();
      const auto& keys = box->values();
      if (index < 0 || static_cast<size_t>(index) >= keys.size()) return;
      Orvane::LanguageMgr::SetCurLanguageKey(keys[static_cast<size_t>(index)]);
      RefitLinkTexts();
    });
  }

  ShowToggleState();
  RefitLinkTexts();
  SetUpTestButton();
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
  privacy->SetFontSize(basic);
  terms->SetFontSize(basic);
  // The widths are of the laid-out texts, not of the fields that hold them.
  const float sum = privacy->textWidth() + terms->textWidth();
  if (sum >= kLinkTextsWidth) {
    const float size = std::ceil(kLinkTextsWidth / sum * basic) - 5.f;
    privacy->SetFontSize(size);
    terms->SetFontSize(size);
  }
}

void SettingDialog::SelectCurrentLanguage() {
  if (ui::ComboBox* combo = languageComboBox.get()) combo->SetValue(Orvane::LanguageMgr::curLanguageKey());
}

void SettingDialog::SetUpTestButton() {
  ui::Object* testBtn = contentPane()->GetChild("testBtn");
  if (testBtn == nullptr) return;
  testBtn->SetVisible(Orvane::Util::IsTestMode && !HideTestBtn);
  AddButtonClick(testBtn, [] {
    if (Orvane::Util::IsTestMode && *OpenBlindboxTestMode) OpenBlindboxTestMode();
  });
}
