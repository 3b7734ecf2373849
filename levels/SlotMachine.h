#pragma once

// A three-reel slot machine for the UI toolkit. SlotMachineComponent finds its reels,
// SlotMachineWorld drives them each frame, SlotSpinBody is one reel (a vertical strip of
// item icons that speeds up, slows down and settles its target item on the centre line) and
// SlotSpinConfig holds the tuning and the items. Distances are UI pixels, y grows downward,
// times are seconds.
//
// Index
//   [SECTION] Config
//   [SECTION] Reel
//   [SECTION] World
//   [SECTION] Component

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/STimer.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Types.h"

namespace Slot {

// [SECTION] Config

struct ItemInfo {
  int id = 0;
  std::string url;  // the icon address
};

struct SlotSpinConfig {
  std::vector<ItemInfo> itemList;
  float speedUpVelocity = 5000.f;
  float speedUpDuration = 1.f;
  float speedDownVelocity = -2000.f;
  float speedDownDuration = 0.5f;
  float autoStopTime = 1.f;
  float stopInterval = 0.5f;
  float startInterval = 0.5f;
  float startDelay = 0.5f;
  std::string eachBarStopSound;  // sound paths; silent when empty
  std::string allBarStopSound;

  void AddItem(int id, std::string url) { itemList.push_back({id, std::move(url)}); }
};

// [SECTION] Reel

enum class VelocityStep { Idle = 0, SpeedUpStart = 1, SpeedUpFinish = 2, SpeedDownStart = 3, SpeedDownFinish = 4 };

struct ShowItem {
  ui::Ref<ui::Object> showObj;
  int id = 0;
};

class SlotSpinBody {
 public:
  using BodyCallback = std::function<void(SlotSpinBody&)>;
  static constexpr float kViewFactor = 0.2f;    // part of an item that may leave the window
  static constexpr float kSettleOvershoot = 0.2f;  // of an item height, past the centre line
  static constexpr float kSettleLeg = 0.1f;
  static constexpr float kFinishAfterSettle = 0.4f;  // after the first settling leg
  static constexpr int kSubSteps = 10;

  virtual ~SlotSpinBody() = default;

  ui::Ref<ui::Component> _container;
  std::string _templateURL;
  ui::Ref<ui::Component> owner;
  SlotSpinConfig config;
  int index = 0;
  BodyCallback onSpinReadyFinish;
  BodyCallback onSpinStart;
  BodyCallback onSpinFinish;

  std::vector<ShowItem> _itemList;  // top to bottom
  ui::Vec2 _centerPosition;
  ui::Vec2 _position;
  float _itemHeight = 0.f;
  float _viewBottom = 0.f;
  float _totalHeight = 0.f;
  VelocityStep _velocityStep = VelocityStep::Idle;
  float _accleTime = 0.f;
  float _accleDuration = 0.f;
  float _velocityStart = 0.f;
  float _velocity = 0.f;
  int _targetSpinId = 1;
  Orvane::STimer _timer;
  bool _spinning = false;
  bool _isSpeedUp = false;
  bool _allowFixDelta = false;
  bool _stopping = false;
  bool _isReadyEnd = false;
  float _spaceY = 0.f;
  ShowItem _targetItem;

  // Hook for subclasses that decorate a freshly made item.
  virtual void OnItemCreate(int id, const std::string& url, ui::Object* itemObj) {
    (void)id, (void)url, (void)itemObj;
  }
  // Nothing while spinning; the speed-up begins after `delay`.
  virtual void StartSpin(int targetId, float delay);

  // Reads the strip and its item template from `owner` ("spinBar.container", "item0",
  // "item1"). A missing part throws std::logic_error naming it.
  void Init();
  void ResetItemList(const std::vector<ItemInfo>& items);
  // Nothing unless spinning and not stopping; with autoFix the delay also covers the way
  // to the target at the current speed.
  void StopSpin(float delay, bool autoFix);
  void Update(float dt);

  bool AllowStop() const { return _spinning && !_stopping && !_isSpeedUp; }
  bool isSpinFinish() const { return !_spinning && !_stopping; }
  bool isSpeedUpFinish() const { return _spinning && !_isSpeedUp; }
  bool isReadyEnd() const { return _isReadyEnd; }
  ui::Object* targetShowObj() const { return _targetItem.showObj.get(); }
  bool CarriesItem(int id) const;
  // Seconds to the target offset at the current speed; 0 when the reel is not moving down.
  float CalcRunToTargetDeltaTime() const;
  void RunToTargetDeltaY();

 private:
  struct SettleLeg {
    float to = 0.f;
    float duration = 0.f;
  };
  float TargetOffset() const;
  void Step(float dt);
  // Moves bottom items that left the window to the top; true when any moved.
  bool Recycle();
  void CheckFinishAction();
  void ApplyPosition();
  void AdvanceSettle(float dt);

  std::vector<SettleLeg> _tween;  // the settling sequence, first leg first
  float _tweenFrom = 0.f;
  float _tweenTime = 0.f;
};

// [SECTION] World

class SlotMachineWorld {
 public:
  static constexpr float kAllStopDelay = 0.5f;

  std::vector<std::unique_ptr<SlotSpinBody>> _bodyList;
  Orvane::STimer _timer;
  bool _isPlaying = false;
  bool _allowFixSpin = false;
  SlotSpinConfig _config;
  std::vector<std::function<void()>> _onSpinFinish;
  std::vector<std::function<void(int)>> _onOneSpinBodyStop;
  std::vector<std::function<void(int)>> _onOneSpinBodyStart;

  // One reel per component; a null config means the defaults.
  void Init(const std::vector<ui::Component*>& components, const SlotSpinConfig* config);
  // New tuning and items for the reels Init made; each reel refills its strip from the item
  // template it read then (Init removes the authored template items from the strip).
  void SetConfig(const SlotSpinConfig& config);
  // A list shorter than the reels or a target no item carries is refused with a warning.
  void StartSpin(const std::vector<int>& targetIdList);
  void StartSpinBody(int index, int targetId);
  void StopSpin(int way);
  bool AllowStop() const;
  int spinWinId() const;
  // Frozen while the game is not running.
  void Update(float dt);

  ui::Vec2 GetSpinBodyCenterXY(int i) const;
  ui::Component* GetSpinBodyShowObj(int i) const;
  ui::Object* GetSpinBodyTargetShowObj(int i) const;
  int GetSpinBodyTargetId(int i) const;

  void AddOnSpinFinish(std::function<void()> cb) { _onSpinFinish.push_back(std::move(cb)); }
  void RemoveOnSpinFinish() { _onSpinFinish.clear(); }
  void AddOnOneSpinBodyStop(std::function<void(int)> cb) { _onOneSpinBodyStop.push_back(std::move(cb)); }
  void RemoveOnOneSpinBodyStop() { _onOneSpinBodyStop.clear(); }
  void AddOnOneSpinBodyStart(std::function<void(int)> cb) { _onOneSpinBodyStart.push_back(std::move(cb)); }
  void RemoveOnOneSpinBodyStart() { _onOneSpinBodyStart.clear(); }

 private:
  SlotSpinBody* Body(int i) const;
  bool CanStart(int index, int targetId) const;
  void OnBodyStart(SlotSpinBody& body);
  void OnBodyReady(SlotSpinBody& body);
  void OnBodyFinish(SlotSpinBody& body);
};

// [SECTION] Component

class SlotMachineComponent : public ui::Component {
 public:
  static constexpr int kReels = 3;
  static constexpr const char* kUrl = "ui://SlotMachine/SlotMachine";
  static constexpr const char* kSpinFinishEvent = "onSpinFinish";

  SlotMachineWorld _slotMachineWorld;
  SlotSpinConfig _config;

  void OnConstruct() override;
  // The reels start with the default tuning and no items; this gives them their items.
  void SetConfig(const SlotSpinConfig& config) {
    _config = config;
    _slotMachineWorld.SetConfig(_config);
  }
  void StartSpin(const std::vector<int>& targetIdList) { _slotMachineWorld.StartSpin(targetIdList); }
  void StopSpin(int way) { _slotMachineWorld.StopSpin(way); }
  bool AllowStop() const { return _slotMachineWorld.AllowStop(); }
  ui::EventListener& onSpinFinish() { return On(kSpinFinishEvent); }

 protected:
  void DisposeContent() override;
};

}  // namespace Slot
