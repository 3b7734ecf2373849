/*
 * Turns each press into a picked object and a drag offset, moves and scales objects on request,
 * and settles the answer of a level. Update passes the press to TouchDown, which records the pick,
 * the pointer position, the offset and whether dragging is allowed; DragObject and TouchUp work
 * from that state, so a press has to come first. TouchUp leads to EffectCheck, which latches a
 * right answer and schedules ProcessCompleteLv by name. That step branches on whether _ArrLevel
 * holds levels: one side shows a panel, the other updates the presenters and emits their events.
 * ResetGameState releases the latch for the next level.
 */
#include "levels/GameControllers.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "framework/SAudioManager.h"
#include "framework/SDialogManager.h"
#include "framework/SVibrationManager.h"
#include "framework/SoundManager.h"
#include "game/GamePresenter.h"
#include "game/KeySave.h"
#include "game/LevelPresenter.h"
#include "levels/LevelConst.h"
#include "levels/UiControllers.h"
#include "sdk/Track.h"

using engine::Vector2;
using engine::Vector3;

namespace {

engine::Input& In() { return engine::Engine::Current().GetInput(); }

Vector2 PointerPosition() {
  engine::Float2 p = In().MousePosition();
  return {p.x, p.y};
}

}  // namespace

void GameControllers::Awake() {
  if (Instance == nullptr) Instance = this;
}

void GameControllers::Start() {
  // The older front end's play scene opens on the level the menu stored.
  if (!IsOlderFrontEnd()) return;
  _level = engine::Engine::Current().Prefs().GetInt(KeySave::levelPlay, 0);
  GetKey();
  InitLevel(_level);
}

void GameControllers::OnDestroy() {
  // The comparison keeps a duplicate controller, which never became Instance, from clearing the
  // pointer to the registered one.
  if (Instance == this) Instance = nullptr;
}

void GameControllers::Update() {
  // Only the press is handled here: every other step is asked for by the level components.
  if (In().GetMouseButtonDown(0)) {
    // Runs for every press, even one over the UI or over nothing; only TouchDown looks at what was
    // hit.
    EffectTouch();
    TouchDown();
  }
}

Vector2 GameControllers::FingerWorldPoint(Vector2 screen) {
  engine::Camera* cam = engine::Camera::main();
  if (cam == nullptr) return Vector2::zero();
  return Vector2(cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.f)));
}

// [SECTION] Touch

void GameControllers::EffectTouch() {
  engine::GameObject* effect = _effectTouch.get();
  if (effect == nullptr) return;
  Vector2 world = FingerWorldPoint(PointerPosition());
  effect->transform().SetPosition(Vector3(world.x, world.y, 0.f));
  engine::Instantiate(*effect, Vector3(world.x, world.y, 0.f), engine::Quaternion::identity());
}

void GameControllers::TouchDown() {
  // The pick is stored before the UI test, so a press over the UI can leave an object in
  // _curentObject while _checkCanDrag is false.
  _curentObject = ChooseObject();
  if (_curentObject.get() == nullptr || IsMouseOverUi()) {
    _checkCanDrag = false;
    return;
  }
  _checkCanDrag = true;
  _tempPosMouse = PointerPosition();
  Vector2 world = FingerWorldPoint(_tempPosMouse);
  // The offset keeps the grabbed point under the finger. An object at x 2 pressed at world x 1.5
  // gives 0.5, so dragging the finger to x 3 puts the object at 3.5 instead of snapping its centre
  // there.
  Vector3 pos = _curentObject->transform().position();
  _mOffset = Vector2(pos.x - world.x, pos.y - world.y);
}

void GameControllers::TouchUp(bool check, Vector2 pos) {
  _curentObject = nullptr;
  // With a dialog open the release still drops the pick but gives no verdict.
  if (Orvane::SDialogManager::instance().hasAnyDialog()) return;
  // Compares only the press and release points, in screen pixels: 6 across and 8 up is exactly 10
  // and still counts as a tap, and so does a long drag that returns to its start.
  if (Vector2::Distance(PointerPosition(), _tempPosMouse) > kTapTravel) return;
  EffectCheck(check, pos, true, 0.f);
}

// Has no travel limit, so unlike the other overload it can answer at the end of a drag.
void GameControllers::TouchUp(bool check) {
  _curentObject = nullptr;
  if (Orvane::SDialogManager::instance().hasAnyDialog()) return;
  EffectCheck(check, Vector2::zero(), true, 0.f);
}

engine::GameObject* GameControllers::ChooseObject() const {
  const engine::Input& input = In();
  Vector2 screen = PointerPosition();
  // With several fingers down the last one picks, so a second finger can choose.
  if (input.TouchCount() >= 2) {
    engine::Float2 p = input.GetTouch(input.TouchCount() - 1).position;
    screen = {p.x, p.y};
  }
  // The zero direction makes this a point test under the finger rather than a ray across the
  // scene.
  engine::RaycastHit2D hit =
      Raycast2DWithOrder(FingerWorldPoint(screen), Vector2::zero(), engine::Physics2D::kInfinity, kPickLayerMask);
  return hit ? hit.gameObject() : nullptr;
}

engine::RaycastHit2D GameControllers::Raycast2DWithOrder(Vector2 origin, Vector2 direction, float distance,
                                                         int layerMask) {
  std::vector<engine::RaycastHit2D> hits = engine::Physics2D::RaycastAll(origin, direction, distance, layerMask);
  if (hits.empty()) return engine::Physics2D::Raycast(origin, direction, distance, layerMask);
  // The lowest sorting layer id wins, then the highest order; on a full tie the earlier hit.
  // A hit without a sprite renderer ends the scan: what was kept so far stands.
  size_t best = 0;
  // The maximum start values let the first rendered hit with a smaller layer id take over. For
  // hits of layer 0 order 5, layer 0 order 9 and layer -3 order 1, best moves from index 0 to 1
  // and then to 2. If the very first hit has no renderer, best is still 0 and that hit is
  // returned.
  int bestLayer = INT_MAX;
  int bestOrder = INT_MAX;
  for (size_t i = 0; i < hits.size(); ++i) {
    engine::Transform* t = hits[i].transform();
    auto* renderer = t != nullptr ? t->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (renderer == nullptr) break;
    if (renderer->sortingLayerID < bestLayer) {
      best = i;
      bestLayer = renderer->sortingLayerID;
      bestOrder = renderer->sortingOrder;
    } else if (renderer->sortingLayerID == bestLayer && renderer->sortingOrder > bestOrder) {
      best = i;
      bestOrder = renderer->sortingOrder;
    }
  }
  return hits[best];
}

bool GameControllers::IsMouseOverUi() const {
  engine::EventSystem* es = engine::EventSystem::current();
  return es != nullptr && es->IsPointerOverGameObject();
}

// [SECTION] Moving

void GameControllers::DragObject(engine::GameObject* obj) {
  // The permission and the offset come from the last press, not from obj, so obj keeps its grip
  // only when it is the object picked then.
  if (obj == nullptr || !_checkCanDrag) return;
  Vector2 world = FingerWorldPoint(PointerPosition());
  obj->transform().SetPosition(Vector3(world.x + _mOffset.x, world.y + _mOffset.y, 0.f));
}

void GameControllers::ScaleControl(engine::GameObject* obj, float minSize, float maxSize) {
  const engine::Input& input = In();
  // Any count other than two, three fingers included, falls back to the wheel.
  if (input.TouchCount() != 2) {
    Scale(obj, input.MouseScrollDelta().y, minSize, maxSize);
    return;
  }
  const engine::Touch& t0 = input.GetTouch(0);
  const engine::Touch& t1 = input.GetTouch(1);
  Vector2 p0(t0.position.x, t0.position.y), p1(t1.position.x, t1.position.y);
  Vector2 d0(t0.deltaPosition.x, t0.deltaPosition.y), d1(t1.deltaPosition.x, t1.deltaPosition.y);
  // Position minus delta gives where each finger was before. Fingers now 100 pixels apart and 80
  // before give 20 * -0.01 = -0.2, which Scale subtracts, so spreading them enlarges the object by
  // 0.2.
  float previous = ((p0 - d0) - (p1 - d1)).magnitude();
  float current = (p0 - p1).magnitude();
  // The pinch's lower bound is 1 whatever minSize is; only the wheel uses minSize.
  Scale(obj, (current - previous) * kPinchFactor, 1.f, maxSize);
}

void GameControllers::Scale(engine::GameObject* obj, float size, float minSize, float maxSize) {
  if (obj == nullptr) return;
  // A positive size shrinks. Only x is read and then written to all three axes, so an uneven scale
  // becomes uniform; if the bounds cross, minSize wins.
  float s = obj->transform().localScale().x - size;
  s = std::max(minSize, std::min(s, maxSize));
  obj->transform().SetLocalScale(Vector3(s, s, s));
}

// Gives the speed in screen fractions per second: 50 pixels on a screen 1000 wide within 0.02 s is
// 0.05 / 0.02 = 2.5. The distance runs from the previous call but the time is one frame, so it
// must be called every frame, including the frame of the press, which sets lastPos.
float GameControllers::GetSpeedMouseDrag() {
  const engine::Input& input = In();
  Vector2 p = PointerPosition();
  if (input.GetMouseButtonDown(0)) {
    lastPos = Vector3(p.x, p.y, 0.f);
    return 0.f;
  }
  if (!input.GetMouseButton(0)) return 0.f;
  delta = Vector3((p.x - lastPos.x) / static_cast<float>(engine::Screen::width()),
                  (p.y - lastPos.y) / static_cast<float>(engine::Screen::height()), 0.f);
  float dt = engine::Engine::Current().GetTime().deltaTime();
  lastPos = Vector3(p.x, p.y, 0.f);
  return dt > 0.f ? delta.magnitude() / dt : 0.f;
}

// [SECTION] Verdict

// The copy goes under the in-level overlay (keeping its world scale) at the overlay's
// origin; the template places its mark in the overlay's design units from there. Without an
// overlay it stays at the scene's root.
void GameControllers::ShowVerdictEffect(const engine::Ref<engine::GameObject>& effect) {
  if (effect.get() == nullptr) return;
  engine::GameObject* parent = UiControllers::Instance != nullptr ? UiControllers::Instance->gameObject() : nullptr;
  engine::GameObject* copy = engine::Instantiate(*effect);
  if (parent != nullptr) copy->SetParent(parent, true);
  // Must follow SetParent: set earlier, the zero would be a world position, which the reparenting
  // then keeps.
  copy->transform().SetLocalPosition(Vector3::zero());
}

void GameControllers::EffectCheck(bool check, Vector2 Pos, bool toWorld, float holdTime) {
  // Where the caller answered does not move the effect; both are accepted from every caller.
  (void)Pos;
  (void)toWorld;
  // Only a right answer latches, so wrong ones may repeat and still be followed by a right one;
  // after that every call is ignored and completion is scheduled once.
  if (_checkComplete) return;
  if (check) {
    _checkComplete = true;
    ShowVerdictEffect(_effectRight);
    // Invoke finds the method by the name registered in DeclareMethods, so the two strings must
    // match. A holdTime of 1 completes the level after 1.5 s.
    Invoke("ProcessCompleteLv", holdTime + kCompleteHold);
    SAudioManager::PlayUISound(LevelConst::SOUND_True);
  } else {
    _checkFalse = true;
    ShowVerdictEffect(_effectWrong);
    SVibrationManager::LongVibrate();
    SAudioManager::PlayUISound(LevelConst::SOUND_Error);
  }
}

void GameControllers::ProcessCompleteLv() {
  // The older front end counts its own wins (KeySave) and never touches the main game's
  // progress, counters or tracking: its level shows the complete panel.
  if (IsOlderFrontEnd()) {
    if (SoundManager* sound = SoundManager::Instance) sound->PlayWin();
    if (UiControllers* ui = UiControllers::Instance) ui->UI_OnCompleteLv();
    return;
  }
  LevelPresenter& level = LevelPresenter::Instance();
  GamePresenter& game = GamePresenter::Instance();
  // The done flag and both counters change before the events go out, so listeners read the new
  // totals.
  level.SetIsDone(true);
  game.SetTotalPassLevelCnt(game.TotalPassLevelCnt() + 1);
  game.SetDailyPassLevelCnt(game.DailyPassLevelCnt() + 1);
  sdk::SdkTrack::Track512Commit("stage_finish", level.LevelNum(), level.isPrizeLevel() ? 1 : 0);
  // What follows a solved level (the reward) listens here, before CompleteLevel.
  level.listener.EmitEvent(LevelPresenter::EventType::Solved);
  game.listener.EmitEvent(GamePresenter::EventType::CompleteLevel);
}

GameControllers::Verdict GameControllers::verdict() const {
  // Tested first because a right answer leaves an earlier _checkFalse set.
  if (_checkComplete) return Verdict::Right;
  return _checkFalse ? Verdict::Wrong : Verdict::None;
}

void GameControllers::ResetGameState() {
  _stopDrag = false;
  _checkComplete = false;
  _checkFalse = false;
  _checkDone = false;
}

// [SECTION] Older front end

namespace {

engine::Preferences& Prefs() { return engine::Engine::Current().Prefs(); }

}  // namespace

void GameControllers::Btn_OnPlay() {
  SoundManager::Click();
  engine::Preferences& prefs = Prefs();
  // Set before the scene loads, since the reloaded scene's Start reads it to choose the level.
  prefs.SetInt(KeySave::levelPlay, _level + 1);
  // Raises the won count but never lowers it: winning level index 4 with 4 stored gives 5, while
  // replaying index 2 leaves 5.
  if (_level >= prefs.GetInt(KeySave::levelWin, 0)) prefs.SetInt(KeySave::levelWin, _level + 1);
  prefs.Save();
  const bool last = static_cast<size_t>(_level + 1) >= _ArrLevel.size();
  engine::Engine::Current().Scenes().LoadScene(last ? KeySave::MenuScene : KeySave::PlayScene);
}

void GameControllers::Btn_Reload() {
  SoundManager::Click();
  engine::Engine::Current().Scenes().LoadScene(KeySave::PlayScene);
}

void GameControllers::Btn_BackHome() {
  SoundManager::Click();
  engine::Engine::Current().Scenes().LoadScene(KeySave::MenuScene);
}

void GameControllers::Btn_OnPlay_Process() {
  SoundManager::Click();
  // Destroyed at once, so the old level is gone before InitLevel creates the next.
  if (engine::GameObject* old = _objectLevel.get()) engine::DestroyImmediate(old);
  _objectLevel = nullptr;
  // Has to be read before InitLevel, which resets the flag.
  if (_checkComplete) _level += 1;
  InitLevel(_level);
}

void GameControllers::InitLevel(int Lv) {
  ResetGameState();
  if (UiControllers* ui = UiControllers::Instance) ui->UI_OnGamePlay();
  // An index outside the list leaves the play UI up and the flags reset, with no level created.
  if (Lv < 0 || static_cast<size_t>(Lv) >= _ArrLevel.size()) return;
  _objectLevel = engine::LevelTemplates::Instantiate(_ArrLevel[static_cast<size_t>(Lv)]);
  if (engine::GameObject* obj = _objectLevel.get()) obj->transform().SetPosition(Vector3::zero());
}

void GameControllers::Btn_Tips() {
  SoundManager::Click();
  Invoke("Btn_Tips_Process", 0.2f);
  engine::Preferences& prefs = Prefs();
  prefs.SetInt(KeySave::KeyHelp, 99999);
  prefs.Save();
  // Refreshes the count text right away, while the tips panel opens 0.2 s later.
  GetKey();
}

void GameControllers::Btn_Tips_Process() {
  if (UiControllers* ui = UiControllers::Instance) ui->UI_OnShowTips();
}

void GameControllers::GetKey() {
  if (engine::Text* t = txtKey.get())
    t->text = std::to_string(Prefs().GetInt(KeySave::KeyHelp, KeySave::KeyHelpDefault));
}
