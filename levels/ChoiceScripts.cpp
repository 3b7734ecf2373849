/*
 * Runs levels answered by tapping items, marking a board or dialling a number. Input arrives by
 * three routes: tap elements call back through Handler, the board polls the held pointer in
 * Update, and the number levels offer Add, Dec and Enter for buttons to bind. Each route leads to
 * Verdict, and a wrong answer is followed by a Reset that restores the starting state, at once or
 * after a delay. Delayed steps are tweens on the script's own transform that reach their objects
 * through Ref, and OnDestroy stops them. RegisterChoiceScripts has to run before the components
 * are looked up by name.
 */
#include "levels/ChoiceScripts.h"

#include <string>

#include "engine/Physics2D.h"
#include "engine/TextMesh.h"
#include "framework/SDialogManager.h"
#include "framework/tw.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Orvane::tw;

namespace {

// Input gate for the board and the spinner steps: a press made while a dialog is up must not
// change the level beneath it.
bool DialogOpen() { return Orvane::SDialogManager::instance().hasAnyDialog(); }

using levelkit::Verdict;

// Null for a null object or an index outside the child list, so ShowChild can be called for
// children a touched object may not have.
GameObject* Child(GameObject* go, int index) {
  return go != nullptr && index >= 0 && index < go->childCount() ? go->GetChild(index) : nullptr;
}

void ShowChild(GameObject* go, int index) {
  if (GameObject* c = Child(go, index)) c->SetActive(true);
}

// An element callback that does nothing once the script is gone, since the elements may
// outlive it while the template is torn down.
template <class Script>
std::function<void(GameObject*)> Handler(Script* self) {
  engine::Ref<Script> ref(self);
  return [ref](GameObject* touchObj) {
    if (Script* s = ref.get()) s->TouchFunction(touchObj);
  };
}

// Every listed element must be set and carry `children` children.
template <class L>
void RequireChildren(std::vector<std::string>& problems, const char* field, const L& list, int children) {
  for (size_t i = 0; i < list.size(); ++i) {
    auto* e = list[i].get();
    // A null entry adds no message here; only an element that exists can be short of children. The
    // index in the message tells the template author which entry to mend.
    if (e != nullptr && e->gameObject()->childCount() < children) {
      problems.push_back(std::string(field) + "[" + std::to_string(i) + "]: needs " + std::to_string(children) +
                         " children (what a tap shows)");
    }
  }
}

void SetText(const engine::Ref<engine::Text>& text, int value) {
  if (engine::Text* t = text.get()) t->text = std::to_string(value);
}

}  // namespace

// The string is the lookup key and is independent of the C++ class name, so renaming a class must
// leave its string alone.
void RegisterChoiceScripts() {
  engine::ComponentRegistry::Register<KorvelLevelScript_18>("KorvelLevelScript_18");
  engine::ComponentRegistry::Register<KorvelLevelScript_19>("KorvelLevelScript_19");
  engine::ComponentRegistry::Register<KorvelLevelScript_23>("KorvelLevelScript_23");
  engine::ComponentRegistry::Register<KorvelLevelScript_26>("KorvelLevelScript_26");
  engine::ComponentRegistry::Register<KorvelLevelScript_28>("KorvelLevelScript_28");
  engine::ComponentRegistry::Register<KorvelLevelScript_38>("KorvelLevelScript_38");
}

// [SECTION] Taps

void KorvelLevelScript_18::Start() {
  for (auto& e : elements) {
    if (SingleTouchElement* el = e.get()) el->touchCallback = Handler(this);
  }
}

// The wait is counted only while the finger is hidden. A tap does not restart it: after 6 s
// without a hint, a tap still leaves 4 s to go. Once the finger has been shown, the count stays at
// zero until a tap hides it, which gives a full new wait.
void KorvelLevelScript_18::Update() {
  GameObject* hint = finger.get();
  if (hint == nullptr) return;
  if (!hint->activeSelf()) _levelHoldTime += levelkit::DeltaTime();
  if (_levelHoldTime >= kHintDelay && !hint->activeSelf() && successCnt != kHintStopCount) ShowFinger();
}

// The loop runs to the end without a break, so the last untouched item decides the position: with
// items 0 and 2 left, the finger lands on item 2. It aims at child 0 of the item, and an item
// without that child leaves the position unchanged.
void KorvelLevelScript_18::ShowFinger() {
  _levelHoldTime = 0.f;
  GameObject* hint = finger.get();
  if (hint == nullptr) return;
  for (auto& e : elements) {
    SingleTouchElement* el = e.get();
    if (el == nullptr || el->isTouch) continue;
    if (GameObject* spot = Child(el->gameObject(), 0)) hint->transform().SetPosition(spot->transform().position());
  }
  hint->SetActive(true);
}

// Relies on isTouch still being false when an item's first tap arrives; the script only reads that
// flag, to keep a repeated tap from counting twice.
void KorvelLevelScript_18::TouchFunction(GameObject* touchObj) {
  if (touchObj == nullptr) return;
  auto* el = touchObj->GetComponent<SingleTouchElement>();
  if (el != nullptr && el->isTouch) return;
  successCnt += 1;
  if (GameObject* hint = finger.get()) hint->SetActive(false);
  ShowChild(touchObj, 0);
  ShowChild(touchObj, 1);
  // Equality makes the verdict fall on one tap only: with targetCnt 3, the third counted tap wins
  // and a fourth would pass by in silence.
  if (successCnt == targetCnt) Verdict(true);
}

void KorvelLevelScript_18::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::RequireList(problems, "elements", elements, 1);
  // Two children, because a tap shows children 0 and 1 and the finger aims at child 0.
  RequireChildren(problems, "elements", elements, 2);
  levelkit::Require(problems, "finger", finger.get() != nullptr);
}

void KorvelLevelScript_23::Start() {
  if (SingleTouchElement* el = element.get()) el->touchCallback = Handler(this);
}

// Unlike the tap-every-item level, the clock here never restarts. The activeSelf test means the
// finger is switched on once rather than every frame, and _success keeps it from coming back after
// the tap.
void KorvelLevelScript_23::Update() {
  _levelHoldTime += levelkit::DeltaTime();
  GameObject* hint = finger.get();
  if (hint != nullptr && _levelHoldTime >= kHintDelay && !hint->activeSelf() && !_success) hint->SetActive(true);
}

void KorvelLevelScript_23::TouchFunction(GameObject* touchObj) {
  _success = true;
  if (GameObject* hint = finger.get()) hint->SetActive(false);
  Verdict(true);
  ShowChild(touchObj, 0);
}

void KorvelLevelScript_23::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "element", element.get() != nullptr);
  if (element.get() != nullptr && element->gameObject()->childCount() < 1) {
    problems.push_back("element: needs a child (what a tap shows)");
  }
  levelkit::Require(problems, "finger", finger.get() != nullptr);
}

// [SECTION] Board

int KorvelLevelScript_19::Mark(int cell) const {
  // The unsigned cast turns a negative index into a huge one, so a single comparison covers both
  // ends. A missing cell reads as 0, the same as an empty one; CheckSuccess takes 1 as the
  // player's mark and -1 as the machine's.
  KorvelElementScript_19* e = static_cast<size_t>(cell) < elements.size() ? elements[cell].get() : nullptr;
  return e != nullptr ? e->isSet : 0;
}

void KorvelLevelScript_19::Update() {
  if (!levelkit::In().GetMouseButton(0) || !canTouch || DialogOpen()) return;
  // The zero direction gives the ray no length to travel, so it tests just the point under the
  // pointer.
  engine::RaycastHit2D hit = engine::Physics2D::Raycast(levelkit::PointerWorld(), Vector2::zero());
  if (!hit) return;
  // Only cells take a circle: any other collider under the finger is not part of the board.
  auto* cell = hit.gameObject()->GetComponent<KorvelElementScript_19>();
  if (cell == nullptr) return;
  cell->SpawnO();
  if (CheckSuccess()) return;
  // A lost board is already being cleared: the machine does not answer, and the loss is
  // not judged a second time.
  if (!canTouch) return;
  PlayAI();
  CheckSuccess();
}

// Returns true only for a win. A loss and an undecided board both return false, and the caller
// tells them apart by canTouch, which Reset clears on a loss. The losing patterns are tested
// first, so crosses in cells 1 and 3 outweigh circles in 0 and 2.
bool KorvelLevelScript_19::CheckSuccess() {
  if (Mark(0) == -1 || (Mark(1) == -1 && Mark(3) == -1)) {
    Verdict(false);
    Reset();
    return false;
  }
  if (Mark(0) == 1 && Mark(2) == 1) {
    Verdict(true);
    return true;
  }
  bool full = true;
  for (int i = 0; i < kCells; ++i) full = full && Mark(i) != 0;
  if (full) {
    Verdict(false);
    Reset();
  }
  return false;
}

// Places one cross in the first empty cell of kAiOrder and stops: if the player opens in the
// centre, cell 4 is taken and the cross goes to 7. Cells 0 to 3 are not in the order, which leaves
// both top corners to the player. The list is indexed without a range check, so it must hold all
// nine cells.
void KorvelLevelScript_19::PlayAI() {
  for (int cell : kAiOrder) {
    if (Mark(cell) != 0) continue;
    if (KorvelElementScript_19* e = elements[cell].get()) e->SpawnX();
    return;
  }
}

// Input is shut off before the delay starts, so no circle can be drawn on a board about to be
// wiped. It opens again only after the cells are cleared.
void KorvelLevelScript_19::Reset() {
  canTouch = false;
  engine::Ref<KorvelLevelScript_19> self(this);
  tw::RunTween(transform(), tw::Callback(kResetDelay, [self] {
                 KorvelLevelScript_19* s = self.get();
                 if (s == nullptr) return;
                 for (auto& e : s->elements) {
                   if (KorvelElementScript_19* cell = e.get()) cell->Reset();
                 }
                 s->canTouch = true;
               }));
}

void KorvelLevelScript_19::OnDestroy() { tw::StopAllTween(transform()); }

void KorvelLevelScript_19::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::RequireList(problems, "elements", elements, kCells);
}

// [SECTION] Spinners

void KorvelLevelScript_26::Show() { SetText(numText, curNum); }

// Serves both as the starting state and as the end of a wrong answer, hence it unlocks buttons
// that Enter may have locked and hides blocks that PopBlocks may have shown.
void KorvelLevelScript_26::Reset() {
  curNum = 0;
  Show();
  for (auto& b : btns) {
    if (engine::Button* btn = b.get()) btn->interactable = true;
  }
  for (auto& b : blocks) {
    if (GameObject* block = b.get()) block->SetActive(false);
  }
}

void KorvelLevelScript_26::Add() {
  if (DialogOpen()) return;
  curNum = levelkit::NumberSpinner::Added(curNum, kTop);
  Show();
}

void KorvelLevelScript_26::Dec() {
  if (DialogOpen()) return;
  curNum = levelkit::NumberSpinner::Decreased(curNum, kTop);
  Show();
}

// Writes the current number on each block, so it has to run before Reset zeroes curNum. The scale
// is set to zero first to give the tween something to grow from.
void KorvelLevelScript_26::PopBlocks() {
  const tween::Ease ease = tween::Manager::Default().DefaultEase();
  for (auto& b : blocks) {
    GameObject* block = b.get();
    if (block == nullptr) continue;
    block->SetActive(true);
    if (auto* mesh = block->GetComponent<engine::TextMesh>()) mesh->text = std::to_string(curNum);
    block->transform().SetLocalScale(Vector3::zero());
    tw::RunTween(&block->transform(), tw::ScaleTo(kPopTime, 1.f, ease));
  }
}

void KorvelLevelScript_26::Enter() {
  if (DialogOpen()) return;
  if (curNum == kAnswer) {
    Verdict(true);
    PopBlocks();
    return;
  }
  // Locking the buttons keeps the number from changing, and a second Enter from queueing another
  // reset, during the wait. The blocks finish growing after 0.5 s and stay up another 0.5 s before
  // Reset hides them.
  for (auto& b : btns) {
    if (engine::Button* btn = b.get()) btn->interactable = false;
  }
  PopBlocks();
  Verdict(false);
  engine::Ref<KorvelLevelScript_26> self(this);
  tw::RunTween(transform(), tw::Callback(kResetDelay, [self] {
                 if (KorvelLevelScript_26* s = self.get()) s->Reset();
               }));
}

// The pop tweens run on the blocks' transforms, not on the script's, so each block has to be
// stopped separately.
void KorvelLevelScript_26::OnDestroy() {
  tw::StopAllTween(transform());
  for (auto& b : blocks) {
    if (GameObject* block = b.get()) tw::StopAllTween(&block->transform());
  }
}

void KorvelLevelScript_26::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "numText", numText.get() != nullptr);
  levelkit::RequireList(problems, "blocks", blocks, 0);
  levelkit::RequireList(problems, "btns", btns, 0);
  for (size_t i = 0; i < blocks.size(); ++i) {
    GameObject* block = blocks[i].get();
    if (block != nullptr && block->GetComponent<engine::TextMesh>() == nullptr) {
      problems.push_back("blocks[" + std::to_string(i) + "]: needs a TextMesh to show the number");
    }
  }
}

void KorvelLevelScript_28::Reset() {
  curNum = 0;
  SetText(numText, curNum);
}

void KorvelLevelScript_28::Add() {
  if (DialogOpen()) return;
  curNum = levelkit::NumberSpinner::Added(curNum, kTop);
  SetText(numText, curNum);
}

void KorvelLevelScript_28::Dec() {
  if (DialogOpen()) return;
  curNum = levelkit::NumberSpinner::Decreased(curNum, kTop);
  SetText(numText, curNum);
}

// No delay is involved, so the number is back at 0 by the time this returns and there are no
// tweens to stop on destruction.
void KorvelLevelScript_28::Enter() {
  if (curNum == targetCnt) {
    Verdict(true);
    return;
  }
  Verdict(false);
  Reset();
}

void KorvelLevelScript_28::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "numText", numText.get() != nullptr);
}

void KorvelLevelScript_38::Start() {
  // Remembered before the player can drag the tree, as Enter compares against it to tell whether
  // the tree was moved.
  if (GameObject* tree = treeObj.get()) treePos = tree->transform().position();
  Reset();
}

void KorvelLevelScript_38::Reset() {
  curNum = 0;
  SetText(numText, curNum);
}

void KorvelLevelScript_38::Add() {
  if (DialogOpen() || !canTouch) return;
  curNum = levelkit::NumberSpinner::Added(curNum, kTop);
  SetText(numText, curNum);
}

void KorvelLevelScript_38::Dec() {
  if (DialogOpen() || !canTouch) return;
  curNum = levelkit::NumberSpinner::Decreased(curNum, kTop);
  SetText(numText, curNum);
}

void KorvelLevelScript_38::Enter() {
  if (curNum != targetCnt) {
    Verdict(false);
    Reset();
    return;
  }
  GameObject* tree = treeObj.get();
  // An untouched tree leaves after 1 s and has travelled its 6 units by 1.5 s. A moved tree goes
  // with no wait, and so does the verdict when there is no tree at all.
  const float wait = tree != nullptr && tree->transform().position() == treePos ? kTreeWait : 0.f;
  engine::Ref<GameObject> treeRef(tree);
  tw::RunTween(transform(), tw::Callback(wait, [treeRef] {
                 if (GameObject* t = treeRef.get()) tw::RunTween(&t->transform(), tw::MoveByX(kTreeTime, kTreeTravel));
               }));
  // Given the same wait as the tree, so the verdict does not come before it sets off.
  Verdict(true, wait);
}

// Two transforms carry tweens: the wait runs on the script's own, the travel on the tree's.
void KorvelLevelScript_38::OnDestroy() {
  if (GameObject* tree = treeObj.get()) tw::StopAllTween(&tree->transform());
  tw::StopAllTween(transform());
}

void KorvelLevelScript_38::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "numText", numText.get() != nullptr);
  levelkit::Require(problems, "treeObj", treeObj.get() != nullptr);
}
