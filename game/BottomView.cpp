/*
 * Runs the row of feature buttons at the bottom of the main scene. Feature presenters first put
 * their callbacks into a session-wide table; Init then creates one button per type, subscribes to
 * those callbacks and builds the list. Later changes to switches, the main game or a feature
 * rebuild the list or refresh a mark, and a click goes through OnClick to the feature's queue
 * dialog or its open callback. Buttons are made once and move in and out of the list, so the bar
 * itself must dispose those outside it.
 */
#include "game/BottomView.h"

#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/SUiKitExtend.h"
#include "game/CoreDataPresenter.h"
#include "game/GameAbData.h"
#include "game/MainScene.h"
#include "game/QueueDialog.h"
#include "game/RedeemGameType.h"
#include "redeem/XRedeemPresenter.h"
#include "sdk/Track.h"
#include "ui/Controller.h"
#include "ui/Package.h"
#include "ui/Transition.h"

namespace {

// An entry that was not provided stays empty and counts as a closed feature. The table belongs to
// the session, not to a bar, so entries can arrive before any bar exists.
struct FeatureTable {
  std::array<std::optional<BottomFeature>, kButtonTypeCount> entries;
  // Set when this session's bar subscribed to the entries.
  bool barBuilt = false;
};

// The entries of the current session (each run of the game provides its own).
Orvane::SessionValue<FeatureTable> s_features;

int Index(ButtonType type) { return static_cast<int>(type); }

// A null component is ignored, while a missing controller is only logged, so a package that lacks
// one page switch does not stop the bar from being built.
void SetPage(ui::Component* com, const char* controller, const char* page) {
  if (com == nullptr) return;
  if (ui::Controller* c = com->GetController(controller)) {
    c->SetSelectedPage(page);
  } else {
    engine::Log::Warning("BottomView: \"" + com->name() + "\" has no controller \"" + controller + "\"");
  }
}

// The order of creation and subscription only; the order on screen comes from ListFor.
constexpr ButtonType kCreateOrder[] = {ButtonType::Sign,     ButtonType::Task,   ButtonType::Scrope, ButtonType::Myster,
                                       ButtonType::Luckybox, ButtonType::Newbie, ButtonType::Lottery};

}  // namespace

// The names are also data: they select the page of the button's "Type" controller and form the
// object names, such as "btn_Sign", so they must match the UI package.
const char* ButtonTypeName(ButtonType type) {
  switch (type) {
    case ButtonType::Sign: return "Sign";
    case ButtonType::Task: return "Task";
    case ButtonType::Scrope: return "Scrope";
    case ButtonType::Myster: return "Myster";
    case ButtonType::Luckybox: return "Luckybox";
    case ButtonType::Newbie: return "Newbie";
    case ButtonType::Lottery: return "Lottery";
  }
  throw std::logic_error("ButtonTypeName: " + std::to_string(static_cast<int>(type)) +
                         " is not a bottom-bar button (a value cast from outside the enumeration?)");
}

// [SECTION] FunctionButton

void FunctionButton::Init(ButtonType buttonType) {
  // The button starts hidden and BuildList shows it once its feature is open. The observer added
  // here is removed in DisposeContent.
  type = buttonType;
  controller = GetController("State");
  SetPage(this, "Type", ButtonTypeName(type));
  numText = dynamic_cast<ui::TextField*>(GetChild("numText"));
  Orvane::LanguageMgr::AddObserver(this);
  SetVisible(false);
  UpdateIcon();
}

void FunctionButton::UpdateIcon() {
  auto* loader = dynamic_cast<ui::Loader*>(GetChild("bubbleLoader"));
  if (loader == nullptr) return;
  const RedeemGameType game = FirstSelectGame();
  // No game chosen yet: an empty bubble, never an address with "0" that names nothing.
  if (static_cast<int>(game) <= 0) {
    loader->SetURL("");
    return;
  }
  loader->SetURL(std::string(kCurrencyIconPrefix) + RedeemGameTypeName(game));
}

void FunctionButton::OnAddList() { SetVisible(true); }

// The page follows the count alone, and the number needs showCount too: a count of 3 without
// showCount gives "Have" and an empty text, and a count of 0 gives "None" and an empty text.
void FunctionButton::SetMark(int count, bool showCount) {
  if (ui::Controller* c = controller) c->SetSelectedPage(count > 0 ? "Have" : "None");
  if (ui::TextField* t = numText.get()) t->SetText(showCount && count > 0 ? std::to_string(count) : std::string());
}

void FunctionButton::DisposeContent() {
  // Disposal can happen after the session has ended, and then there is no current session to
  // unregister from.
  if (Orvane::Session::HasCurrent()) Orvane::LanguageMgr::RemoveObserver(this);
  ui::Button::DisposeContent();
}

// [SECTION] Feature entries

int BottomView::ClickCode(ButtonType type) {
  switch (type) {
    case ButtonType::Sign: return kClickSign;
    case ButtonType::Task: return kClickTask;
    case ButtonType::Luckybox: return kClickLuckybox;
    case ButtonType::Newbie: return kClickNewbie;
    case ButtonType::Lottery: return kClickLottery;
    case ButtonType::Scrope:
    case ButtonType::Myster: return 0;
  }
  return 0;
}

void BottomView::ProvideFeature(ButtonType type, BottomFeature feature) {
  const std::string name = ButtonTypeName(type);
  // Only these two callbacks are required, because BuildList and OnClick call them without a
  // check. The others are tested before use.
  if (!feature.isOpen || !feature.open) {
    throw std::logic_error("BottomView::ProvideFeature(" + name + "): the entry needs isOpen and open");
  }
  FeatureTable& table = s_features;
  // Init subscribes to the entries once, so the change callbacks of a later entry would never be
  // connected.
  if (table.barBuilt) {
    throw std::logic_error("BottomView::ProvideFeature(" + name +
                           "): the bottom bar is already built; provide the entry from the feature "
                           "presenter's OnInit, before the main scene starts");
  }
  // A second entry for the same type replaces the first.
  table.entries[static_cast<size_t>(Index(type))] = std::move(feature);
}

// Returns null for a feature nobody provided. The pointer leads into the session's table, so it
// must not outlive the session.
const BottomFeature* BottomView::Feature(ButtonType type) {
  const auto& entry = s_features->entries[static_cast<size_t>(Index(type))];
  return entry ? &*entry : nullptr;
}

// [SECTION] List

std::vector<ButtonType> BottomView::ListFor(bool openMoney, int layoutVersion,
                                            const std::array<bool, kButtonTypeCount>& featureOpen) {
  // Every feature but sign-in and daily tasks is cash-like: none shows without money mode,
  // whatever its own switches say.
  auto open = [&](ButtonType t) {
    const bool needsMoney = t != ButtonType::Sign && t != ButtonType::Task;
    return featureOpen[static_cast<size_t>(Index(t))] && (openMoney || !needsMoney);
  };
  std::vector<ButtonType> out;
  auto add = [&](ButtonType t) {
    if (open(t)) out.push_back(t);
  };
  // This layout lists every open feature in its own order, with no limit on the number.
  if (layoutVersion == 6) {
    for (ButtonType t : {ButtonType::Myster, ButtonType::Luckybox, ButtonType::Newbie, ButtonType::Lottery,
                         ButtonType::Scrope, ButtonType::Task, ButtonType::Sign}) {
      add(t);
    }
    return out;
  }
  // Myster and Scrope have no place in this layout. With everything open in money mode these four
  // fill the row and sign-in is left out; without money mode only Task passes here, and Sign joins
  // it.
  for (ButtonType t : {ButtonType::Luckybox, ButtonType::Newbie, ButtonType::Lottery, ButtonType::Task}) add(t);
  // The row holds four buttons without scrolling; sign-in takes a place only when one is free.
  if (out.size() <= 3) add(ButtonType::Sign);
  return out;
}

// Indexed by the value of ButtonType, so this order must stay the same as the enumeration's.
std::array<ui::Ref<FunctionButton>*, kButtonTypeCount> BottomView::Slots() {
  return {&btn_Sign, &btn_Task, &btn_Scrope, &btn_Myster, &btn_Luckybox, &btn_Newbie, &btn_Lottery};
}

FunctionButton* BottomView::Button(ButtonType type) const {
  switch (type) {
    case ButtonType::Sign: return btn_Sign.get();
    case ButtonType::Task: return btn_Task.get();
    case ButtonType::Scrope: return btn_Scrope.get();
    case ButtonType::Myster: return btn_Myster.get();
    case ButtonType::Luckybox: return btn_Luckybox.get();
    case ButtonType::Newbie: return btn_Newbie.get();
    case ButtonType::Lottery: return btn_Lottery.get();
  }
  return nullptr;
}

void BottomView::Init() {
  if (_inited) throw std::logic_error("BottomView::Init: called twice (the main scene builds its bar once)");
  _inited = true;
  // Without the list the bar still creates and subscribes its buttons, but BuildList returns at
  // once.
  list = dynamic_cast<ui::List*>(GetChild("list"));
  if (list.get() == nullptr) engine::Log::Warning("BottomView: the bar has no list \"list\"");
  // The bubbles show currency icons of the common package.
  ui::Package::AddPackage("ui/Common");
  auto slots = Slots();
  for (ButtonType t : kCreateOrder) {
    auto* btn = dynamic_cast<FunctionButton*>(ui::Package::CreateObjectFromURL(FunctionButton::kUrl));
    if (btn == nullptr) {
      throw std::logic_error(std::string("BottomView::Init: ") + FunctionButton::kUrl +
                             " is not a FunctionButton (the main scene binds the class before building the bar)");
    }
    btn->SetName(std::string("btn_") + ButtonTypeName(t));
    *slots[static_cast<size_t>(Index(t))] = btn;
    // Keeps every button reachable for DisposeContent, whether or not it is in the list at that
    // time.
    _owned.emplace_back(btn);
    btn->Init(t);
    Orvane::SUiKitExtend::AddButtonClick(btn, [this, t] { OnClick(t); });
  }
  SetPage(btn_Luckybox.get(), "Bubble", "true");
  SetPage(btn_Newbie.get(), "Bubble", "true");

  FeatureTable& table = s_features;
  // Closes the table before the loop below reads each entry for its subscriptions.
  table.barBuilt = true;
  CoreDataPresenter::Instance().listener.OnAbUpdate(this, [this] { BuildList(); });
  // The bubble shows the chosen main game's currency.
  XRedeemPresenter::Instance().listener.OnMainGameChanged(this, [this] { BuildList(); });
  for (ButtonType t : kCreateOrder) {
    const BottomFeature* f = Feature(t);
    FunctionButton* btn = Button(t);
    if (f == nullptr) continue;
    // The button is passed along as the subscriber, and RemoveListeners hands the same button back
    // to unsubscribe.
    if (f->onListChange) f->onListChange(btn, [this] { BuildList(); });
    if (f->onMarkChange) {
      // The lottery's finger depends on its mark count, so a change may call for it as well as for
      // a new mark.
      f->onMarkChange(btn, [this, t] {
        UpdateMark(t);
        if (t == ButtonType::Lottery) CheckFingerGuide();
      });
    }
  }
  BuildList();
  UpdateScrope();
  UpdateTask();
  UpdateLottery();
  UpdateMark(ButtonType::Sign);
  CheckFingerGuide();
  Orvane::LanguageMgr::AddObserver(this);
}

void BottomView::BuildList() {
  ui::List* l = list.get();
  if (l == nullptr) return;
  // Last first; the buttons stay alive for the next rebuild.
  for (int i = l->numChildren() - 1; i >= 0; --i) {
    ui::Object* child = l->RemoveChildAt(i);
    child->SetVisible(false);
  }
  // Types without an entry stay false, so ListFor never picks a button that has no feature behind
  // it.
  std::array<bool, kButtonTypeCount> featureOpen{};
  for (ButtonType t : kCreateOrder) {
    const BottomFeature* f = Feature(t);
    featureOpen[static_cast<size_t>(Index(t))] = f != nullptr && f->isOpen();
  }
  const auto ab = CoreDataPresenter::GameAbData();
  // Missing A/B data counts as money mode off, which leaves at most Task and Sign.
  const bool openMoney = ab != nullptr && ab->openMoney();
  for (ButtonType t : ListFor(openMoney, MainScene::redeemLayoutVersion, featureOpen)) {
    // Shown before it joins: the row places only the buttons it shows.
    if (FunctionButton* btn = Button(t)) {
      btn->OnAddList();
      l->AddChild(btn);
    }
  }
  // Refreshes the currency bubbles of the listed buttons only; a button outside the list gets its
  // icon when a later rebuild brings it in.
  for (int i = l->numChildren() - 1; i >= 0; --i) {
    if (auto* btn = dynamic_cast<FunctionButton*>(l->GetChildAt(i))) {
      btn->OnAddList();
      btn->UpdateIcon();
    }
  }
  // An empty bar would only cover the bottom of the level.
  SetVisible(l->numChildren() > 0);
}

// Works for buttons outside the list too, so their mark is right when they return. Only Scrope
// shows the number; the others show just the "Have" or "None" page.
void BottomView::UpdateMark(ButtonType type) {
  FunctionButton* btn = Button(type);
  const BottomFeature* f = Feature(type);
  if (btn == nullptr || f == nullptr || !f->markCount) return;
  btn->SetMark(f->markCount(), type == ButtonType::Scrope);
}

void BottomView::UpdateScrope() { UpdateMark(ButtonType::Scrope); }
void BottomView::UpdateTask() { UpdateMark(ButtonType::Task); }
void BottomView::UpdateLottery() { UpdateMark(ButtonType::Lottery); }

// Adds at most one finger, and only when the lottery feature wants it and has a mark count of at
// least 1. It never takes one away; RemoveFinger does that.
void BottomView::CheckFingerGuide() {
  if (guideFinger.get() != nullptr) return;
  const BottomFeature* f = Feature(ButtonType::Lottery);
  FunctionButton* btn = btn_Lottery.get();
  if (f == nullptr || btn == nullptr || !f->wantsFinger || !f->markCount) return;
  if (!f->wantsFinger() || f->markCount() < 1) return;
  ui::Object* finger = ui::Package::CreateObjectFromURL(kFingerUrl);
  // Relative to the button, as the finger becomes its child: a 100 by 100 button puts it at (50,
  // 40). It is not touchable, so the tap reaches the button below.
  finger->SetPosition(btn->width() * 0.5f, btn->height() * 0.4f);
  finger->SetTouchable(false);
  btn->AddChild(finger);
  guideFinger = finger;
  if (auto* com = dynamic_cast<ui::Component*>(finger)) {
    if (ui::Transition* point = com->GetTransition("point")) point->Play({}, -1);
  }
}

void BottomView::RemoveFinger() {
  if (ui::Object* finger = guideFinger.get()) finger->Dispose();
  // Clearing the reference lets CheckFingerGuide add a new finger later.
  guideFinger = nullptr;
}

void BottomView::BackList() {
  if (ui::List* l = list.get()) l->SetScrollPos(0.f, 0.f);
}

void BottomView::OnClick(ButtonType type) {
  const BottomFeature* f = Feature(type);
  // Only a built feature's button is ever in the list.
  if (f == nullptr) return;
  // Reported before the queue check, so a click that ends in the queue dialog is counted as well.
  if (const int code = ClickCode(type); code != 0) sdk::SdkTrack::Track512Commit("c_index", code);
  if (type == ButtonType::Lottery) RemoveFinger();
  if (f->queuePlace) {
    // Any place from 0 up opens the queue dialog instead of the feature; a negative one means
    // there is no queue to wait in.
    if (const int place = f->queuePlace(); place >= 0) {
      QueueDialog::OpenDialog(place);
      return;
    }
  }
  f->open();
}

// Called only while the bar goes away, so an emit under way skips what is left of its
// callbacks.
void BottomView::RemoveListeners() {
  // Without a session neither the presenters nor the feature table can be reached, so there is
  // nothing to leave.
  if (Orvane::Session::HasCurrent()) {
    CoreDataPresenter::Instance().listener.RemoveGone(this);
    XRedeemPresenter::Instance().listener.RemoveGone(this);
    for (ButtonType t : kCreateOrder) {
      const BottomFeature* f = Feature(t);
      if (f != nullptr && f->removeListeners) f->removeListeners(Button(t));
    }
    Orvane::LanguageMgr::RemoveObserver(this);
  }
}

void BottomView::DisposeContent() {
  // Runs before any button is disposed, because the features are handed their buttons to
  // unsubscribe. A bar that never reached Init has no subscriptions.
  if (_inited) RemoveListeners();
  // The buttons out of the list have no parent to take them along.
  for (auto& ref : _owned) {
    // Buttons in the list have a parent and go with it in the base class call below, so only the
    // detached ones are disposed here.
    if (FunctionButton* btn = ref.get(); btn != nullptr && btn->parent() == nullptr) btn->Dispose();
  }
  _owned.clear();
  ui::Component::DisposeContent();
}
