/*
 * Runs the life of a dialog from Open to disposal. Open puts the modal layer and then the dialog
 * on the root, tells SDialogManager, calls the subclass steps in a fixed order and starts the show
 * animation, which makes the dialog touchable when it ends. Close unregisters the dialog at once
 * but leaves it visible for the hide animation, whose end disposes it. Leaving the stage, after
 * Close or by direct disposal, leads to OnLeaveStage and so to OnExit. _isOpen and the one-time
 * cleanup flags let these paths overlap without doing the work twice.
 */
#include "framework/SDialog.h"

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "sdk/AdSdkPresenter.h"
#include "ui/Package.h"
#include "ui/Stage.h"
#include "ui/Tweens.h"

namespace Orvane {

namespace {
// Built-in UI packages live under this folder of the assets: "ui/<package>.json".
constexpr const char* kPackageFolder = "ui/";

// Scaled seconds for the click intervals; without a current engine the time is 0.
float ScaledNow() { return engine::Engine::HasCurrent() ? engine::Engine::Current().GetTime().time() : 0.f; }
}  // namespace

// [SECTION] Opening and closing

void SDialog::Open(const Args& args) {
  if (_isOpen) return;
  _isOpen = true;
  try {
    // Hooked up before any other step, so a dialog disposed during a later one is still
    // unregistered.
    _leaveStageHandler = onRemovedFromStage().Add(ui::EventListener::Callback([this] { OnLeaveStage(); }));
    // The arguments arrive before OnInit, so they can decide which content is built. With no
    // arguments InitData is not called and the subclass keeps its defaults.
    if (!args.empty()) InitData(args);
    // The layer goes onto the root before the dialog, which places it underneath.
    ShowModelLayer();
    ui::Root::inst()->AddChild(this);
    SetOpaque(false);
    // Set before the call: if a listener throws while the opening is announced, AbandonOpen still
    // sends the matching close event.
    _announced = true;
    SDialogManager::instance().OnDialogOpen(this);
    OnInit();
    DoShowAnimation();
    OnEnter();
    InitTouchListener();
  } catch (...) {
    // A dialog left registered would keep the game stopped and the wait list waiting for ever.
    AbandonOpen();
    throw;
  }
}

void SDialog::AbandonOpen() {
  // The handler goes first, so that Dispose below does not run OnExit for an OnEnter that may
  // never have happened.
  if (_leaveStageHandler != 0) {
    onRemovedFromStage().Remove(_leaveStageHandler);
    _leaveStageHandler = 0;
  }
  if (_isOpen) {
    _isOpen = false;
    // Listeners hear of a close only if the opening was announced; otherwise the dialog is just
    // taken off the register.
    if (_announced) {
      SDialogManager::instance().OnDialogClose(this);
    } else {
      SDialogManager::instance().ForgetDialog(this);
    }
  }
  RemovePlayerListener();
  if (ui::Graph* layer = _modalLayer.get()) layer->Dispose();
  _modalLayer.Reset();
  Dispose();
}

void SDialog::Close() {
  if (!_isOpen) return;
  // Cleared before any callback runs, so a Close called from within one returns at once and
  // OnLeaveStage later does not unregister again.
  _isOpen = false;
  // Comes before OnClose, so the subclass and the onClose callbacks already see the manager
  // without this dialog.
  SDialogManager::instance().OnDialogClose(this);
  OnClose();
  if (ui::EventListener* listener = FindListener(kOnCloseEvent)) listener->Call();
  // A show animation still running would end by making the closing dialog touchable again.
  ui::Stage::Current().tweens().KillTarget(ref().key(), false);
  DoHideAnimation();
  // The dialog stays on the stage while it fades, and clicks in that time must not reach its
  // buttons.
  DisabledAllTouch(this);
  RemoveModalLayer();
  RemovePlayerListener();
}

void SDialog::RemovePlayerListener() {
  // Close and OnLeaveStage both come through here; the flag makes the second call do nothing.
  if (_isRemovePlayerListener) return;
  _isRemovePlayerListener = true;
  // The dialog is closing or being freed: callbacks of an emit under way must not reach it.
  SPlayer::RemoveAllListenerGone(this);
  LanguageMgr::Instance().listener.RemoveGone(this);
}

void SDialog::OnLeaveStage() {
  // Disposed while open (without Close): it must not stay registered and keep the game stopped.
  if (_isOpen) {
    _isOpen = false;
    SDialogManager::instance().OnDialogClose(this);
  }
  // After a normal Close this call and the next find their work done, and only OnExit is left.
  // Without a Close they do the whole cleanup.
  RemovePlayerListener();
  RemoveModalLayer();
  OnExit();
}

// [SECTION] Content and buttons

SNameTree& SDialog::names() {
  // Made on first use over the dialog itself; SetContentWith then points it at the content, so
  // names are looked up there.
  if (!_names) _names = std::make_unique<SNameTree>(this);
  return *_names;
}

void SDialog::SetContentWith(const std::string& pkgName, const std::string& resName, FixMode mode) {
  // A replaced content is disposed: nothing else would ever free it.
  if (ui::Component* old = _contentPane.get()) old->Dispose();
  _contentPane.Reset();
  if (ui::Package::GetByName(pkgName) == nullptr) ui::Package::AddPackage(kPackageFolder + pkgName);
  ui::Object* made = ui::Package::CreateObject(pkgName, resName);
  auto* content = dynamic_cast<ui::Component*>(made);
  if (content == nullptr) {
    // The object has no parent yet, so it must be freed here before the error leaves.
    made->Dispose();
    throw std::logic_error("SDialog::SetContentWith: '" + resName + "' of package '" + pkgName + "' in " + name() +
                           " is not a component");
  }
  _contentPane = content;
  content->SetName(DialogTypeName(typeid(*this)));
  // The dialog takes the content's size before the relation below ties the content to the dialog.
  // In Full mode the later resize to the root then stretches the content as well.
  SetSize(content->width(), content->height());
  AddChild(content);
  // Stays off until OnShowAnimationFinish turns it on, so the dialog takes no clicks while it is
  // still appearing.
  SetTouchable(false);
  SetFocusable(false);
  content->AddRelation(this, ui::RelationType::Size);

  if (auto* frame = content->GetChild<ui::Component>("frame")) BindCloseButton(frame->GetChild("closeButton"));
  BindCloseButton(content->GetChild("closeButton"));

  content->SetOpaque(false);
  names().SetOwner(content);

  ui::Root* root = ui::Root::inst();
  if (mode == FixMode::Full) {
    SetSize(root->width(), root->height());
    AddRelation(root, ui::RelationType::Size);
  } else {
    Center(true);
  }
  // The pivot in the middle makes the show and hide scaling work from the centre instead of a
  // corner.
  SetPivot(0.5f, 0.5f, false);
  LanguageMgr::AddObserver(content, false);
}

// Null and objects that are not buttons are passed over, so a layout without a close button needs
// no special case.
void SDialog::BindCloseButton(ui::Object* button) {
  if (button == nullptr || !button->Is<ui::Button>()) return;
  button->onClick().Add(ui::EventListener::Callback([this] { Close(); }));
}

ui::Object* SDialog::AddButtonClick(std::string_view path, std::function<void()> callback, float clickInterval) {
  ui::Component* content = contentPane();
  ui::Object* obj = content != nullptr ? content->GetChildByPath(path) : nullptr;
  // A missing content or child goes on as null, and the overload below reports it.
  return AddButtonClick(obj, std::move(callback), clickInterval);
}

ui::Object* SDialog::AddButtonClick(ui::Object* obj, std::function<void()> callback, float clickInterval) {
  if (obj == nullptr) {
    ui::Component* content = contentPane();
    engine::Log::Error("Dialog:AddButtonClick could not found button:" + name() +
                       ", in:" + (content != nullptr ? content->resourceURL() : std::string()));
    return nullptr;
  }
  if (clickInterval <= 0.f) {
    obj->onClick().Add(ui::EventListener::Callback(std::move(callback)));
    return obj;
  }
  const uint64_t key = obj->ref().key();
  obj->onClick().Add(ui::EventListener::Callback([this, key, clickInterval, callback = std::move(callback)] {
    auto it = _lastButtonClickTimes.find(key);
    const float last = it == _lastButtonClickTimes.end() ? 0.f : it->second;
    const float now = ScaledNow();
    // An ignored click does not move the stored time. With an interval of 0.5, clicks at 10.0,
    // 10.3 and 10.6 run the callback at 10.0 and 10.6.
    if (now - last < clickInterval) return;
    _lastButtonClickTimes[key] = now;
    if (callback) callback();
  }));
  return obj;
}

void SDialog::PreShow(const Configure::Ad::SdkIdentify& adkey) {
  if (_preShowed.count(adkey.Name) == 0) GameSdk::AdSdkPresenter::Instance().PreShow(adkey, nullptr);
  _preShowed[adkey.Name] = true;
}

void SDialog::DisabledAllTouch(ui::Object* obj) {
  if (obj == nullptr) return;
  obj->SetTouchable(false);
  auto* com = dynamic_cast<ui::Component*>(obj);
  if (com == nullptr) return;
  // Components are entered recursively, so buttons nested at any depth are reached; other objects
  // are switched off directly.
  for (ui::Object* child : com->children()) {
    if (child->Is<ui::Component>()) {
      DisabledAllTouch(child);
    } else {
      child->SetTouchable(false);
    }
  }
}

// [SECTION] Animations and modal layer

void SDialog::DoShowAnimation() {
  if (!useContentAnimation()) {
    SetScale(0.7f, 0.7f);
    SetAlpha(0.f);
    TweenFade(1.f, 0.4f);
    // The end of the animation is what enables touch. An override of DoShowAnimation has to reach
    // OnShowAnimationFinish too, or a dialog built by SetContentWith stays untouchable.
    TweenScale(1.f, 1.f, 0.4f).SetEase(tween::Ease::OutBounce).OnComplete([this] { OnShowAnimationFinish(); });
  } else {
    SetAlpha(1.f);
    TweenFade(1.f, 0.6f).OnComplete([this] { OnShowAnimationFinish(); });
  }
}

void SDialog::OnShowAnimationFinish() {
  SetTouchable(true);
  SetFocusable(true);
}

void SDialog::DoHideAnimation() {
  TweenScale(1.2f, 1.2f, closeScaleDur()).SetEase(tween::Ease::InCirc);
  // Disposal hangs on the fade, not on the scaling, so closeFadeDur sets how long the closed
  // dialog lives; a longer closeScaleDur is cut off by it.
  TweenFade(0.f, closeFadeDur()).OnComplete([this] { OnCloseAnimationFinish(); });
}

void SDialog::OnCloseAnimationFinish() {
  if (!isDisposed()) Dispose();
}

void SDialog::ShowModelLayer() {
  // A layer that is still alive is kept, so a repeated call does not darken the screen twice.
  if (_modalLayer.alive()) return;
  ui::Root* root = ui::Root::inst();
  auto* layer = ui::Create<ui::Graph>();
  layer->SetSize(root->width(), root->height());
  layer->DrawRect(root->width(), root->height(), 0.f, ui::Color::Clear(), ui::Color::Black());
  layer->AddRelation(root, ui::RelationType::Size);
  layer->SetName(kModalLayerName);
  layer->SetDisplayName(kModalLayerName);
  layer->SetAlpha(0.f);
  root->AddChild(layer);
  layer->TweenFade(modalLayerAlpha(), 0.2f);
  // The layer outlives the dialog by its fade-out, so the handler checks the dialog first.
  layer->onTouchEnd().Add(ui::EventListener::Callback([self = ui::Ref<SDialog>(this)] {
    if (SDialog* dialog = self.get()) dialog->OnTouchModalLayer();
  }));
  _modalLayer = layer;
}

void SDialog::RemoveModalLayer() {
  ui::Graph* layer = _modalLayer.get();
  // Forgotten before the fade starts, so a second call finds nothing and returns. The local
  // reference carries the layer to the end of the fade and gives null if it was disposed in the
  // meantime.
  _modalLayer.Reset();
  if (layer == nullptr) return;
  ui::Ref<ui::Graph> ref(layer);
  layer->TweenFade(0.f, 0.2f).OnComplete([ref] {
    if (ui::Graph* g = ref.get()) g->Dispose();
  });
}

}  // namespace Orvane
