/*
 * Runs a row of vertical reels whose short item lists look endless because each item that leaves
 * at the bottom is put back on top. The world checks the targets and starts the reels one after
 * another; each reel then speeds up, coasts, slows down, waits for its target to come round and
 * settles on it. Timers move a reel from phase to phase, while the frame update moves its strip.
 * Reels report back through callbacks, and once the last one has finished the world ends the spin
 * after a short delay. Init has to run first, because it measures the authored items that every
 * later layout uses.
 */
#include "levels/SlotMachine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Log.h"
#include "framework/SAudioManager.h"
#include "framework/SPlayer.h"
#include "framework/SVibrationManager.h"
#include "levels/LevelKit.h"
#include "ui/Package.h"

namespace Slot {

namespace {
// A null parent counts as a missing child, so calls can be nested and the result is never null.
// The exception names both ends of the failed lookup.
ui::Component* RequireChild(ui::Component* parent, const char* name, const char* who) {
  ui::Object* o = parent != nullptr ? parent->GetChild(name) : nullptr;
  auto* c = o != nullptr ? o->As<ui::Component>() : nullptr;
  if (c == nullptr) {
    throw std::logic_error(std::string("SlotSpinBody: '") + who + "' has no component child '" + name +
                           "' (check the reel's authored package)");
  }
  return c;
}
}  // namespace

// [SECTION] Reel

void SlotSpinBody::Init() {
  // The strip takes no touches, so input passes through the reel to whatever lies beneath it.
  ui::Component* o = owner.get();
  if (o == nullptr) throw std::logic_error("SlotSpinBody::Init: the reel has no owner component");
  o->SetTouchable(false);
  o->SetOpaque(false);
  ui::Component* container = RequireChild(RequireChild(o, "spinBar", o->name().c_str()), "container", "spinBar");
  container->SetTouchable(false);
  container->SetOpaque(false);
  _container = container;
  ui::Object* item0 = container->GetChild("item0");
  ui::Object* item1 = container->GetChild("item1");
  if (item0 == nullptr || item1 == nullptr) {
    throw std::logic_error("SlotSpinBody::Init: the strip needs children 'item0' and 'item1'");
  }
  // The authored position of item1 defines the centre line on which a target comes to rest. These
  // measurements must be taken before ResetItemList, which removes the authored items from the
  // container.
  _centerPosition = item1->xy();
  _itemHeight = item0->height();
  _viewBottom = container->height();
  _templateURL = item0->resourceURL();
  ResetItemList(config.itemList);
}

// Drops a spin in progress without calling its finish callback and rebuilds the strip at rest.
// Items are stacked downwards one pitch apart: with a height of 100 and a spacing of 10 they start
// at 0, 110 and 220.
void SlotSpinBody::ResetItemList(const std::vector<ItemInfo>& items) {
  _spinning = _isSpeedUp = _allowFixDelta = _stopping = _isReadyEnd = false;
  _velocity = 0.f;
  _position = {0.f, 0.f};
  ApplyPosition();
  _velocityStep = VelocityStep::Idle;
  _timer.Clear();
  _tween.clear();
  ui::Component* container = _container.get();
  if (container == nullptr) return;
  container->RemoveChildren(0, -1, true);
  _itemList.clear();
  _targetItem = {};
  float sum = 0.f;
  for (const ItemInfo& item : items) {
    ui::Object* obj = ui::Package::CreateObjectFromURL(_templateURL);
    obj->SetY(sum);
    obj->SetIcon(item.url);
    obj->SetTouchable(false);
    if (auto* c = obj->As<ui::Component>()) c->SetOpaque(false);
    container->AddChild(obj);
    _itemList.push_back({obj, item.id});
    OnItemCreate(item.id, item.url, obj);
    sum += _itemHeight + _spaceY;
  }
  _totalHeight = sum;
  // Wraps items already below the view to the top before the first frame.
  Recycle();
}

bool SlotSpinBody::CarriesItem(int id) const {
  return std::any_of(_itemList.begin(), _itemList.end(), [id](const ShowItem& s) { return s.id == id; });
}

// The strip position that puts the target on the centre line: a centre at 100 and an item at -200
// give 300. The value holds only for the item's present place, since each recycling lifts the item
// and raises the offset. An unknown id gives 0.
float SlotSpinBody::TargetOffset() const {
  for (const ShowItem& s : _itemList) {
    if (s.id == _targetSpinId && s.showObj) return _centerPosition.y - s.showObj->y();
  }
  return 0.f;
}

// Travel time to the target at the present speed: an offset of 300, a position of 100 and a speed
// of 400 give 0.5 seconds. It is negative when the target has already passed the centre.
float SlotSpinBody::CalcRunToTargetDeltaTime() const {
  // Before the speed-up (or with a tuning that stalls the reel) there is no speed to divide
  // by; the stop then waits only for its own delay.
  if (!(_velocity > 0.f)) return 0.f;
  return (TargetOffset() - _position.y) / _velocity;
}

// Jumps the strip so that the target lies two item heights below the centre line, then wraps the
// items this pushes out of view. The slow-down thus begins from the same place relative to the
// target, whichever id was chosen.
void SlotSpinBody::RunToTargetDeltaY() {
  _position.y = TargetOffset() + 2.f * _itemHeight;
  Recycle();
}

// Relies on _itemList being ordered from top to bottom, so only the last item needs testing. An
// item's y falls when it is moved up while _position.y keeps growing; their sum is what shows on
// screen. The result tells Step whether to give a tick.
bool SlotSpinBody::Recycle() {
  if (_itemList.empty()) return false;
  bool moved = false;
  // One full turn at most: with a zero item height every item sits on one line and would
  // otherwise move for ever.
  for (size_t turn = 0; turn < _itemList.size(); ++turn) {
    ui::Object* last = _itemList.back().showObj.get();
    if (last == nullptr) break;
    // When the pivot is the anchor, y refers to the pivot and not to the top edge, so pivotY is
    // added to make the test the same for both kinds of item. With f at 0.5, a height of 100 and a
    // view bottom of 300, an item at 200 moves once the strip passes 150.
    const float f = last->pivotAsAnchor() ? last->pivotY() + kViewFactor : kViewFactor;
    if (!(_viewBottom < _position.y + (last->y() - f * last->height()))) break;
    ShowItem item = _itemList.back();
    _itemList.pop_back();
    // In a strip of one item the list is empty after the pop, so the item moves up one pitch from
    // its own place.
    ui::Object* first = _itemList.empty() ? nullptr : _itemList.front().showObj.get();
    const float top = first != nullptr ? first->y() : last->y();
    last->SetY(top - (_itemHeight + _spaceY));
    _itemList.insert(_itemList.begin(), item);
    moved = true;
  }
  return moved;
}

// The reel counts as spinning from this call on, not from the end of the delay, so a second start
// during the delay is ignored. _isSpeedUp is raised at once too, which keeps Update from arming
// the automatic stop before the speed-up is over.
void SlotSpinBody::StartSpin(int targetId, float delay) {
  if (_spinning) return;
  _isReadyEnd = false;
  _targetSpinId = targetId;
  _velocityStep = VelocityStep::Idle;
  _spinning = _isSpeedUp = _allowFixDelta = true;
  _timer.SetTimer(
      delay,
      [this] {
        _velocityStep = VelocityStep::SpeedUpStart;
        _accleTime = 0.f;
        _velocityStart = 0.f;
        _accleDuration = config.speedUpDuration;
        if (onSpinStart) onSpinStart(*this);
      },
      "start");
}

// Only the first stop of a spin counts. With autoFix the delay is lengthened by the travel time to
// the target at the present speed.
void SlotSpinBody::StopSpin(float delay, bool autoFix) {
  if (!_spinning || _stopping) return;
  _stopping = true;
  _isReadyEnd = false;
  if (autoFix) delay += CalcRunToTargetDeltaTime();
  _timer.SetTimer(
      std::max(0.f, delay),
      [this] {
        _velocityStep = VelocityStep::SpeedDownStart;
        _accleTime = 0.f;
        // The slow-down starts from the speed reached so far, which may be less than full when the
        // stop comes during the speed-up.
        _velocityStart = _velocity;
        _accleDuration = config.speedDownDuration;
      },
      "stop");
}

// Timers go first, so a phase they begin already moves the strip in this frame. The sub-steps let
// recycling and the finish check see small moves even in a long frame, and the container is placed
// once, after spin and settle have both had their say.
void SlotSpinBody::Update(float dt) {
  _timer.Update(dt);
  for (int i = 0; i < kSubSteps; ++i) Step(dt / kSubSteps);
  AdvanceSettle(dt);
  // Armed at most once per spin, in the frame the speed-up ends. With autoStopTime 2 and
  // stopInterval 0.5, reels 0, 1 and 2 stop 2, 2.5 and 3 seconds after their own speed-up.
  if (_allowFixDelta && _spinning && !_isSpeedUp) {
    _allowFixDelta = false;
    _timer.SetTimer(
        config.autoStopTime + config.stopInterval * static_cast<float>(index),
        [this] {
          // The jump has already fixed the distance to the target, so the stop needs no travel
          // time added.
          RunToTargetDeltaY();
          StopSpin(0.f, false);
        },
        "autoStop");
  }
  ApplyPosition();
}

void SlotSpinBody::Step(float dt) {
  const bool up = _velocityStep == VelocityStep::SpeedUpStart;
  if (up || _velocityStep == VelocityStep::SpeedDownStart) {
    _accleTime += dt;
    if (_accleTime >= _accleDuration) {
      _accleTime = _accleDuration;
      _velocityStep = up ? VelocityStep::SpeedUpFinish : VelocityStep::SpeedDownFinish;
      if (up) _isSpeedUp = false;
    }
    // A zero duration reaches its end speed at once.
    const float k = _accleDuration > 0.f ? _accleTime / _accleDuration : 1.f;
    // The speed-up follows the fourth power and starts gently: halfway through it has 1/16 of its
    // speed. The slow-down acts hardest at first and adds speedDownVelocity, so a negative value
    // brakes: from 2000 with -1500 the speed is 875 halfway and 500 at the end. That remainder
    // carries the reel on to its target.
    _velocity = up ? _velocityStart + config.speedUpVelocity * k * k * k * k
                   : _velocityStart + config.speedDownVelocity * (2.f - k) * k;
  }
  // Idle leaves the position alone, both in the start delay and during the settle, when
  // AdvanceSettle moves the strip.
  if (_velocityStep != VelocityStep::Idle) _position.y += _velocity * dt;
  if (Recycle()) ::SVibrationManager::ShortVibrateLimit("slot_machine_tick", 0.3f, 1);
  if (_velocityStep == VelocityStep::SpeedDownFinish) CheckFinishAction();
}

// Runs in every sub-step after the slow-down until the target is among the top three items, which
// happens once recycling has brought it to the top. If an id occurs twice, the upper item is
// taken. The id must be on the strip, which CanStart checks before a spin.
void SlotSpinBody::CheckFinishAction() {
  size_t found = _itemList.size();
  for (size_t i = 0; i < _itemList.size(); ++i) {
    if (_itemList[i].id == _targetSpinId) {
      found = i;
      break;
    }
  }
  if (found > 2 || !_itemList[found].showObj) return;  // runs on until the target comes round
  // Going idle hands the position over to the settle legs and keeps this method from running again
  // in the next sub-step.
  _velocityStep = VelocityStep::Idle;
  _targetItem = _itemList[found];
  const float e = _centerPosition.y - _targetItem.showObj->y();
  const float a = kSettleOvershoot * _itemHeight;
  // The first leg covers the rest of the way at the reel's speed; a stalled or backwards
  // reel (a tuning whose slow-down eats all its speed) jumps straight to it.
  float d = _velocity > 0.f ? (a + e - _position.y) / _velocity : 0.f;
  d = std::max(0.f, d);
  _tweenFrom = _position.y;
  _tweenTime = 0.f;
  // The last leg ends exactly on e, so the item rests on the centre line however far the earlier
  // legs swing.
  _tween = {{e - a, d}, {e + a / 2.f, kSettleLeg}, {e, kSettleLeg}};
  // Set before the callback, because there the world asks each reel whether it is ready.
  _isReadyEnd = true;
  if (onSpinReadyFinish) onSpinReadyFinish(*this);
  if (!config.eachBarStopSound.empty()) ::SAudioManager::PlaySound(config.eachBarStopSound);
  _timer.SetTimer(
      d + kFinishAfterSettle,
      [this] {
        ::SVibrationManager::ShortVibrate();
        // Cleared before the callback, in which the world asks each reel whether it has finished.
        _spinning = _stopping = false;
        if (onSpinFinish) onSpinFinish(*this);
      },
      "finish");
}

// With legs of 0.1 and 0.2 seconds, a frame of 0.15 completes the first and takes the second a
// quarter of the way. A leg without duration jumps to its end and never reaches the division,
// since dt cannot be less than zero time left.
void SlotSpinBody::AdvanceSettle(float dt) {
  // Each leg takes what it needs of the frame and hands the rest to the next one.
  while (!_tween.empty() && dt >= 0.f) {
    SettleLeg& leg = _tween.front();
    const float left = leg.duration - _tweenTime;
    if (dt < left) {
      _tweenTime += dt;
      _position.y = _tweenFrom + (leg.to - _tweenFrom) * (_tweenTime / leg.duration);
      return;
    }
    dt -= left;
    _position.y = leg.to;
    _tweenFrom = leg.to;
    _tweenTime = 0.f;
    _tween.erase(_tween.begin());
  }
}

void SlotSpinBody::ApplyPosition() {
  if (ui::Component* c = _container.get()) c->SetXY(c->x(), _position.y);
}

// [SECTION] World

void SlotMachineWorld::Init(const std::vector<ui::Component*>& components, const SlotSpinConfig* config) {
  _config = config != nullptr ? *config : SlotSpinConfig{};
  _bodyList.clear();
  for (size_t i = 0; i < components.size(); ++i) {
    // Each reel is held by pointer because its timers capture its address, which must not change
    // when the list grows. The callbacks below capture the world in the same way, so it has to
    // stay in place as well.
    auto body = std::make_unique<SlotSpinBody>();
    body->index = static_cast<int>(i);
    body->owner = components[i];
    body->config = _config;
    body->onSpinStart = [this](SlotSpinBody& b) { OnBodyStart(b); };
    body->onSpinReadyFinish = [this](SlotSpinBody& b) { OnBodyReady(b); };
    body->onSpinFinish = [this](SlotSpinBody& b) { OnBodyFinish(b); };
    body->Init();
    _bodyList.push_back(std::move(body));
  }
}

// Ends a spin in progress without telling the finish listeners, since the timer that would do so
// is cleared. Each reel keeps the measurements from Init and rebuilds only its items.
void SlotMachineWorld::SetConfig(const SlotSpinConfig& config) {
  _config = config;
  _timer.Clear();
  _isPlaying = false;
  for (const auto& b : _bodyList) {
    b->config = _config;
    b->ResetItemList(_config.itemList);
  }
}

// The index must belong to an existing reel; callers make sure of that.
bool SlotMachineWorld::CanStart(int index, int targetId) const {
  if (Body(index)->CarriesItem(targetId)) return true;
  // A target the strip lacks could never settle; the reel would spin on for ever.
  engine::Log::Warning("SlotMachineWorld: reel " + std::to_string(index) + " has no item with id " +
                       std::to_string(targetId) + "; the spin is not started");
  return false;
}

void SlotMachineWorld::StartSpin(const std::vector<int>& targetIdList) {
  if (targetIdList.size() < _bodyList.size()) {
    engine::Log::Warning("SlotMachineWorld::StartSpin: " + std::to_string(targetIdList.size()) + " targets for " +
                         std::to_string(_bodyList.size()) + " reels; the spin is not started");
    return;
  }
  // All targets are checked before the first reel moves, so a bad id never leaves the row partly
  // spinning. Surplus targets are ignored.
  for (size_t i = 0; i < _bodyList.size(); ++i) {
    if (!CanStart(static_cast<int>(i), targetIdList[i])) return;
  }
  _isPlaying = true;
  _allowFixSpin = true;
  for (size_t i = 0; i < _bodyList.size(); ++i) {
    // A reel that is still spinning ignores this and keeps its old target.
    _bodyList[i]->StartSpin(targetIdList[i], _config.startDelay + _config.startInterval * static_cast<float>(i));
  }
}

void SlotMachineWorld::StartSpinBody(int index, int targetId) {
  // The test for a null reel must come before CanStart, which uses the reel unchecked.
  if (_isPlaying || Body(index) == nullptr || !CanStart(index, targetId)) return;
  _isPlaying = true;
  Body(index)->StartSpin(targetId, _config.startDelay + _config.startInterval);
}

void SlotMachineWorld::StopSpin(int way) {
  (void)way;
  for (size_t i = 0; i < _bodyList.size(); ++i) {
    // With a stopInterval of 0.5 the reels get base delays of 1, 1.5 and 2 seconds, each
    // lengthened by the travel time to its own target.
    _bodyList[i]->StopSpin(_config.stopInterval * static_cast<float>(i) + 1.f, true);
  }
}

bool SlotMachineWorld::AllowStop() const {
  return std::all_of(_bodyList.begin(), _bodyList.end(), [](const auto& b) { return b->AllowStop(); });
}

// Compares the requested targets, not the items in view, so the answer is known as soon as the
// spin starts. Targets 3, 3, 3 give 3, while 3, 3, 5 give 0, as does a world without reels.
int SlotMachineWorld::spinWinId() const {
  if (_bodyList.empty()) return 0;
  const int id = _bodyList.front()->_targetSpinId;
  for (const auto& b : _bodyList) {
    if (b->_targetSpinId != id) return 0;
  }
  return id;
}

void SlotMachineWorld::Update(float dt) {
  if (!Orvane::SPlayer::isRunning()) return;
  // The world's delays advance only while the player is running, so a pause holds them together
  // with the reels.
  _timer.Update(dt);
  if (!_isPlaying) return;
  for (const auto& b : _bodyList) b->Update(dt);
}

SlotSpinBody* SlotMachineWorld::Body(int i) const {
  // Negative values are caught before the cast, which would turn them into huge indices.
  if (i < 0 || static_cast<size_t>(i) >= _bodyList.size()) return nullptr;
  return _bodyList[static_cast<size_t>(i)].get();
}

ui::Vec2 SlotMachineWorld::GetSpinBodyCenterXY(int i) const {
  SlotSpinBody* b = Body(i);
  ui::Component* strip = b != nullptr ? b->_container.get() : nullptr;
  // The strip's parent is the fixed bar around it, so the centre does not move with the spin.
  ui::Component* bar = strip != nullptr ? strip->parent() : nullptr;
  if (bar == nullptr) return {};
  return bar->LocalToGlobal({bar->width() / 2.f, bar->height() / 2.f});
}

ui::Component* SlotMachineWorld::GetSpinBodyShowObj(int i) const {
  SlotSpinBody* b = Body(i);
  return b != nullptr ? b->owner.get() : nullptr;
}

ui::Object* SlotMachineWorld::GetSpinBodyTargetShowObj(int i) const {
  SlotSpinBody* b = Body(i);
  return b != nullptr ? b->targetShowObj() : nullptr;
}

int SlotMachineWorld::GetSpinBodyTargetId(int i) const {
  SlotSpinBody* b = Body(i);
  return b != nullptr ? b->_targetSpinId : 0;
}

void SlotMachineWorld::OnBodyStart(SlotSpinBody& body) {
  // Loops over a copy so that a listener may add or remove listeners while it is being called.
  for (const auto& cb : std::vector(_onOneSpinBodyStart)) cb(body.index);
}

void SlotMachineWorld::OnBodyReady(SlotSpinBody&) {
  // Each reel reports in turn, and only the report that finds all of them ready sets off the
  // common stop sound.
  if (!std::all_of(_bodyList.begin(), _bodyList.end(), [](const auto& b) { return b->isReadyEnd(); })) return;
  _timer.SetTimer(
      kAllStopDelay,
      [this] {
        if (!_config.allBarStopSound.empty()) ::SAudioManager::PlaySound(_config.allBarStopSound);
      },
      "allBarStop");
}

void SlotMachineWorld::OnBodyFinish(SlotSpinBody& body) {
  for (const auto& cb : std::vector(_onOneSpinBodyStop)) cb(body.index);
  if (!std::all_of(_bodyList.begin(), _bodyList.end(), [](const auto& b) { return b->isSpinFinish(); })) return;
  _timer.SetTimer(
      kAllStopDelay,
      [this] {
        // Cleared before the listeners run, so one of them can start the next spin straight away.
        _isPlaying = false;
        for (const auto& cb : std::vector(_onSpinFinish)) cb();
      },
      "spinFinish");
}

// [SECTION] Component

void SlotMachineComponent::OnConstruct() {
  // Expects children named body0, body1 and so on, and throws at the first one missing, before the
  // world is set up or any update is registered.
  _config = SlotSpinConfig{};
  std::vector<ui::Component*> reels;
  for (int i = 0; i < kReels; ++i) {
    const std::string name = "body" + std::to_string(i);
    ui::Object* o = GetChild(name);
    auto* c = o != nullptr ? o->As<ui::Component>() : nullptr;
    if (c == nullptr) throw std::logic_error("SlotMachineComponent: no component child '" + name + "'");
    reels.push_back(c);
  }
  _slotMachineWorld.Init(reels, &_config);
  _slotMachineWorld.AddOnSpinFinish([this] { onSpinFinish().Call(); });
  Orvane::SPlayer::listener().OnUpdate(this, [this] { _slotMachineWorld.Update(levelkit::DeltaTime()); });
}

void SlotMachineComponent::DisposeContent() {
  // Unsubscribes before the children are disposed of, so no frame update reaches reels that are
  // being taken down.
  Orvane::SPlayer::listener().Remove(this);
  ui::Component::DisposeContent();
}

}  // namespace Slot
