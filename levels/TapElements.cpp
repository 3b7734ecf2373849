/*
 * Turns mouse releases, trigger contacts and accelerometer readings into small pieces of state for
 * level scripts. The tap element matches the controller's picked object to its own by name, while
 * the jigsaw element judges a block once its AnswerManagers reports the release. After their
 * Start, the board cell and the shake detector wait to be driven: their owner calls SpawnX,
 * SpawnO, Reset or CheckShake, then reads isSet or _checkShake.
 */
#include "levels/TapElements.h"

#include "engine/Engine.h"
#include "framework/SDialogManager.h"
#include "levels/AnswerManagers.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"

using engine::Vector2;
using engine::Vector3;

namespace {

Vector3 Acceleration() {
  engine::Float3 a = levelkit::In().Acceleration();
  return Vector3(a.x, a.y, a.z);
}

}  // namespace

void SingleTouchElement::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || gc->_checkDone) return;
  engine::GameObject* picked = gc->_curentObject.get();
  if (picked == nullptr || picked->name() != gameObject()->name()) return;
  if (!levelkit::In().GetMouseButtonUp(0)) return;
  if (Orvane::SDialogManager::instance().hasAnyDialog()) return;
  if (touchCallback) touchCallback(gameObject());
  // Set after the callback, so a handler can still tell a first tap from a repeat; a handler that
  // cleared isTouch itself would find it set again here.
  isTouch = true;
}

void JigsawPuzzleElement::Awake() { initPos = transform()->localPosition(); }

void JigsawPuzzleElement::CheckGame(engine::GameObject* other) {
  if (other == nullptr) return;
  auto* block = other->GetComponent<JigsawPuzzleElement>();
  auto* answer = other->GetComponent<AnswerManagers>();
  // Stay events repeat while the two overlap, so a block still being held is ignored until its
  // release, and isOver keeps a placed block from running callBack again.
  if (block == nullptr || block->Type != ElementType::Block || answer == nullptr || !answer->isTouchUp() ||
      block->isOver) {
    return;
  }
  if (block->index != index) {
    other->transform().SetLocalPosition(block->initPos);
    return;
  }
  if (block->forceSetPos) other->transform().SetPosition(transform()->position());
  block->isOver = true;
  answer->_canDrag = false;
  if (callBack) callBack();
}

void JigsawPuzzleElement::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  if (gameObject()->GetComponent<engine::Collider2D>() == nullptr) {
    problems.push_back("Type: a jigsaw element needs a 2D trigger collider on its object");
  }
  if (Type == ElementType::Block && gameObject()->GetComponent<AnswerManagers>() == nullptr) {
    problems.push_back("Type: a block needs an AnswerManagers on its object to be dragged");
  }
}

void KorvelElementScript_19::Start() {
  X = gameObject()->GetChild(0);
  O = gameObject()->GetChild(1);
  _collider = gameObject()->GetComponent<engine::BoxCollider2D>();
  Reset();
}

void KorvelElementScript_19::Reset() {
  if (X.get() != nullptr) X->SetActive(false);
  if (O.get() != nullptr) O->SetActive(false);
  if (_collider.get() != nullptr) _collider->enabled = true;
  isSet = 0;
}

void KorvelElementScript_19::SpawnX() {
  if (X.get() != nullptr) X->SetActive(true);
  // With its collider off, a marked cell gives no more hits until Reset turns it on again.
  if (_collider.get() != nullptr) _collider->enabled = false;
  isSet = -1;
}

void KorvelElementScript_19::SpawnO() {
  if (O.get() != nullptr) O->SetActive(true);
  if (_collider.get() != nullptr) _collider->enabled = false;
  isSet = 1;
}

void KorvelElementScript_19::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  if (gameObject()->childCount() < 2) problems.push_back("X: a cell needs two children, the X and the O mark");
  if (gameObject()->GetComponent<engine::BoxCollider2D>() == nullptr) {
    problems.push_back("_collider: a cell needs a BoxCollider2D on its object");
  }
}

void ShakeControl::Awake() {
  if (Instance == nullptr) Instance = this;
}

void ShakeControl::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void ShakeControl::Start() {
  // Squared in place so that CheckShake can compare squared lengths without a root: 2 becomes 4. A
  // second run of Start would square it again.
  shakeDetectionThreshold *= shakeDetectionThreshold;
  lowPassFilterFactor = lowPassKernelWidthInSeconds > 0.f ? accelerometerUpdateInterval / lowPassKernelWidthInSeconds : 1.f;
  lowPassValue = Acceleration();
}

void ShakeControl::CheckShake() {
  Vector3 a = Acceleration();
  // With a factor of 1/60, a filtered value of 0 and a reading of 3 on one axis, the filter moves
  // to 0.05; the deviation 2.95 squares to about 8.7 and passes a threshold of 4.
  lowPassValue = lowPassValue + (a - lowPassValue) * lowPassFilterFactor;
  Vector3 dev = a - lowPassValue;
  _checkShake = dev.x * dev.x + dev.y * dev.y + dev.z * dev.z >= shakeDetectionThreshold;
}
