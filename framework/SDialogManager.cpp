/*
 * Keeps the register of open dialogs by class name and ties the game to it: the game runs only
 * while the register is empty. SDialog reports its opening and closing here, and listeners get an
 * event for each. Openers in the wait list are run one at a time by Update, once no dialog has
 * been open for a second.
 */
#include "framework/SDialogManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "framework/Session.h"

namespace Orvane {

std::string DialogTypeName(const char* mangledName) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence the free as deleter. If it fails, the mangled
  // name is used as it is.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                                   std::free);
  std::string full = status == 0 && demangled ? std::string(demangled.get()) : std::string(mangledName);
  // The last name outside template arguments: "ns::Outer<a::B>::Dialog" -> "Dialog".
  int depth = 0;
  // Start of the last name found so far. For "Orvane::Box<a::B>" it moves to 8 and stays there,
  // since the second "::" lies at depth 1; the result is "Box<a::B>".
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<') {
      ++depth;
    } else if (c == '>') {
      --depth;
    } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return full.substr(start);
}

SDialogManager& SDialogManager::instance() {
  return Orvane::Session::Current().GetWith<SDialogManager>(
      [] { return std::unique_ptr<SDialogManager>(new SDialogManager()); });
}

SDialogManager::SDialogManager() : _update(SPlayer::MakeUpdateCallback([this] { Update(); })) {
  SPlayer::AddUpdate(_update);
}

// Null means either that the key is not registered or that its dialog has been freed.
SDialog* SDialogManager::Find(const std::string& key) const {
  for (const auto& [k, ref] : _dialogs) {
    if (k == key) return ref.get();
  }
  return nullptr;
}

SDialogManager::Entry SDialogManager::FindEntry(const std::string& key) {
  return std::find_if(_dialogs.begin(), _dialogs.end(), [&](const auto& e) { return e.first == key; });
}

void SDialogManager::CloseAllDialog() {
  if (_dialogs.empty()) return;
  // Closing unregisters, so walk a copy.
  const auto copy = _dialogs;
  for (const auto& [key, ref] : copy) {
    // Closing one dialog may free another from the copy; its reference then gives null and it is
    // skipped.
    if (SDialog* dialog = ref.get()) dialog->Close();
  }
}

void SDialogManager::AddDialogToWaitList(std::function<void()> callback) {
  _waitCreateDialogList.push_back(std::move(callback));
  // Restarts the one-second wait, so a new entry does not open on the strength of idle time
  // gathered before it.
  _emptyDialogDuration = 0.f;
}

void SDialogManager::InsertDialogToWaitList(std::function<void()> callback, int index) {
  // An index equal to the length appends. With two entries, 0 to 2 are accepted and 3 throws.
  if (index < 0 || static_cast<size_t>(index) > _waitCreateDialogList.size()) {
    throw std::logic_error("SDialogManager::InsertDialogToWaitList: index " + std::to_string(index) + " outside 0.." +
                           std::to_string(_waitCreateDialogList.size()) + " (the list's length)");
  }
  _waitCreateDialogList.insert(_waitCreateDialogList.begin() + index, std::move(callback));
  _emptyDialogDuration = 0.f;
}

void SDialogManager::CheckDialogWaitList() {
  if (hasAnyDialog() || _waitCreateDialogList.empty()) return;
  // Taken out of the list before it runs, because the opener may itself add or insert entries and
  // so move the list's storage.
  std::function<void()> opener = std::move(_waitCreateDialogList.front());
  _waitCreateDialogList.erase(_waitCreateDialogList.begin());
  if (opener) opener();
}

// Only forgets: no dialog is closed, no event is sent and the running state is not touched.
void SDialogManager::Clear() {
  _dialogs.clear();
  _waitCreateDialogList.clear();
}

void SDialogManager::OnDialogOpen(SDialog* dialog) {
  // Relies on the dialog being registered already; the register is then not empty and the game
  // stops.
  SPlayer::SetRunning(_dialogs.empty());
  _listener.EmitEvent(EventType::OnDialogOpen, typeid(*dialog));
}

void SDialogManager::OnDialogClose(SDialog* dialog) {
  // Unregistering comes first, so listeners of the close event see the register and the running
  // state as they are without this dialog.
  ForgetDialog(dialog);
  _listener.EmitEvent(EventType::OnDialogClose, typeid(*dialog));
}

void SDialogManager::ForgetDialog(SDialog* dialog) {
  auto it = FindEntry(DialogTypeName(typeid(*dialog)));
  // A second instance of the class may be registered while an older one fades out.
  if (it != _dialogs.end() && (it->second.get() == dialog || !it->second.alive())) _dialogs.erase(it);
  // Other dialogs may still be open; the game resumes only when the last one is gone.
  SPlayer::SetRunning(_dialogs.empty());
}

void SDialogManager::Update() {
  if (!hasAnyDialog()) {
    _emptyDialogDuration += engine::Engine::Current().GetTime().deltaTime();
    if (_emptyDialogDuration >= 1.f && !_waitCreateDialogList.empty()) CheckDialogWaitList();
    // If the opener opened nothing, the idle time is kept, so the next entry is tried on the next
    // update without another second's wait.
    if (!hasAnyDialog()) return;
  }
  _emptyDialogDuration = 0.f;
}

}  // namespace Orvane
