#pragma once

// Tween actions: reusable descriptions of an animation, applied to a UI object or a scene
// transform and run as a tween of the default tween manager.
//
// Index
// [SECTION] Actions: the base class and the composing actions
// [SECTION] Value actions
// [SECTION] Factories
// [SECTION] Running and stopping
//
//   tw::RunTween(icon, tw::Sequence({tw::ScaleTo(0.1f, 1.2f), tw::ScaleTo(0.1f, 1.f)}));
//   tw::RunTween(icon, tw::AlphaTo(0.25f, 0.f)->SetDelay(0.65f));
//   tw::StopAllTween(icon);      // kills without completing: no completion callbacks
//
// An action is a description: applying it creates a new tween and leaves the action as it
// was, so one action can be applied any number of times, in one sequence or many.
//
// Every target is registered by its handle key (ui::Ref / engine::Ref), never by address,
// so a freed object's slot reused by a new one cannot inherit its tweens. A UI object's
// tweens end when it is disposed; removal from the stage alone keeps them running (the fly
// effects move icons between parents while they animate).

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "framework/Session.h"
#include "tween/Ease.h"
#include "tween/Manager.h"
#include "tween/Tween.h"
#include "tween/Types.h"

namespace engine {
class Transform;
}
namespace ui {
class Object;
class EventContext;
}  // namespace ui

namespace Orvane {

class tw {
 public:
  using Ease = tween::Ease;
  using VoidFn = std::function<void()>;
  using FloatSetter = std::function<void(float)>;

  enum class NumberMode { Normal = 0, KMBT = 1, Currency = 2, Thousand = 3, ThousandAtom = 4 };
  enum class Axis { X, Y, Z };
  // How a path orients what it moves; the objects here are never oriented, so the mode is
  // kept for callers that read it back.
  enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };

  // [SECTION] Actions: the base class and the composing actions

  class TWAction : public std::enable_shared_from_this<TWAction> {
   public:
    virtual ~TWAction() = default;

    // Each stores its value and returns the action, for chaining after a factory.
    std::shared_ptr<TWAction> SetLoop(int loop);
    std::shared_ptr<TWAction> SetDelay(float delay);
    std::shared_ptr<TWAction> SetEase(Ease ease);

    // A new tween of this action on the target, or a null handle when the action has no
    // form for that kind of target.
    virtual tween::Tween ApplyTween(ui::Object* target) = 0;
    virtual tween::Tween ApplyTween(engine::Transform* target) = 0;
    // Puts what ApplyTween made at the end of a sequence.
    virtual void ApplySequence(tween::Sequence& seq, const tween::Tween& tween);

    float _duration = 0.f;
    Ease _ease = Ease::Linear;
    // -1 repeats for ever; 0 and 1 play once; n plays n times, each from the beginning.
    int _loop = 0;
    float _delay = 0.f;
  };
  using Action = std::shared_ptr<TWAction>;

  class TWSequence : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    std::vector<Action> _actionList;

   private:
    template <class T>
    tween::Tween Build(T* target);
  };

  class TWDelay : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    void ApplySequence(tween::Sequence& seq, const tween::Tween& tween) override;
  };

  // Calls back when a timer of its duration completes (inside a sequence: when the
  // sequence reaches the end of that timer). Without a callback it is a plain pause.
  class TWCallback : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    VoidFn _callback;
  };

  // Only inside a sequence: waits its duration at its place, then calls back. On its own
  // it makes no tween.
  class TWSeqCallback : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object*) override { return {}; }
    tween::Tween ApplyTween(engine::Transform*) override { return {}; }
    void ApplySequence(tween::Sequence& seq, const tween::Tween& tween) override;
    VoidFn _callback;
  };

  // After its duration, disposes the UI object or destroys the transform's scene object.
  class TWRemoveSelf : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
  };

  // [SECTION] Value actions
  //
  // Start values are read from the target when the tween starts; setters write nothing
  // once the UI object is disposed or the transform destroyed. A "By" action is its base
  // with a relative end value: the start plus the action's value.

  class TWMoveTo : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    engine::Vector3 _position;
    bool _isMoveZ = false;  // on a transform, z follows too; otherwise it keeps its z

   protected:
    virtual bool relative() const { return false; }
  };
  class TWMoveBy : public TWMoveTo {
   protected:
    bool relative() const override { return true; }
  };

  class TWMoveAxisTo : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    float _value = 0.f;
    Axis _axis = Axis::X;

   protected:
    virtual bool relative() const { return false; }
    tween::Vec3 End() const;
  };
  class TWMoveAxisBy : public TWMoveAxisTo {
   protected:
    bool relative() const override { return true; }
  };

  class TWScaleTo : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    engine::Vector3 _scale;
    bool isScaleZ = false;  // on a transform, the z scale follows too

   protected:
    virtual bool relative() const { return false; }
  };
  class TWScaleBy : public TWScaleTo {
   protected:
    bool relative() const override { return true; }
  };

  // In-plane rotation of a UI object in degrees; a transform has a form only in the
  // per-axis classes below.
  class TWRotateTo : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    float _rotation = 0.f;

   protected:
    virtual bool relative() const { return false; }
    // The Euler angle a transform form drives (0 x, 1 y, 2 z), or -1 for none.
    virtual int eulerAxis() const { return -1; }
  };
  class TWRotateBy : public TWRotateTo {
   protected:
    bool relative() const override { return true; }
  };
  class TWRotateXTo : public TWRotateTo {
   protected:
    int eulerAxis() const override { return 0; }
  };
  class TWRotateYTo : public TWRotateTo {
   protected:
    int eulerAxis() const override { return 1; }
  };
  class TWRotateZTo : public TWRotateTo {
   protected:
    int eulerAxis() const override { return 2; }
  };
  class TWRotateXBy : public TWRotateXTo {
   protected:
    bool relative() const override { return true; }
  };
  class TWRotateYBy : public TWRotateYTo {
   protected:
    bool relative() const override { return true; }
  };
  class TWRotateZBy : public TWRotateZTo {
   protected:
    bool relative() const override { return true; }
  };

  class TWAlphaTo : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    // A timer of the same length: transforms have no alpha.
    tween::Tween ApplyTween(engine::Transform* target) override;
    float _alpha = 0.f;
  };

  // Shakes the position around where it is and brings it back there, fading out. A UI
  // object shakes in its plane; a transform's local position in all three axes.
  class TWShake : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    float _strength = 3.f;
    int _vibrato = 10;
    float _randomness = 90.f;
  };

  // Flies a UI object's x and y along a cubic Bezier curve (no loops).
  class TWBezierFromTo : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform*) override { return {}; }
    double _endY = 0, _endX = 0, _startY = 0, _startX = 0;
    double _control1X = 0, _control1Y = 0, _control2X = 0, _control2Y = 0;
  };

  // Flies a transform's local position along a 3D cubic Bezier curve (no loops).
  class TWBezierFromToXZY : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object*) override { return {}; }
    tween::Tween ApplyTween(engine::Transform* target) override;
    double _endY = 0, _endX = 0, _endZ = 0, _startY = 0, _startX = 0, _startZ = 0;
    double _control1X = 0, _control1Y = 0, _control1Z = 0;
    double _control2X = 0, _control2Y = 0, _control2Z = 0;
  };

  // Moves through waypoints: a UI object's position, a transform's world position.
  class TWPath : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    std::vector<engine::Vector3> _path;
    tween::PathType _pathType = tween::PathType::Linear;
    PathMode _pathMode = PathMode::Full3D;
    int _resolution = 10;
    std::optional<tween::Color> _gizmoColor;  // only for drawing the path in tools
  };

  // A float from _fromV to _toV whatever the target holds, each value to _stepCallback;
  // the target only owns the tween.
  class TWNumberFromTo : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform* target) override;
    float _fromV = 0.f, _toV = 0.f;
    FloatSetter _stepCallback;
  };

  // Counts a 64-bit value and shows it, formatted by the mode, as the object's text.
  class TWTextIntFromTo : public TWAction {
   public:
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform*) override { return {}; }
    int64_t _fromV = 0, _toV = 0;
    std::string _prefix, _suffix;
    NumberMode _numberMode = NumberMode::Normal;
  };

  // Counts a 64-bit value into the template variable _key of a text field.
  class TWTextTemplateValueFromTo : public TWAction {
   public:
    // Throws std::logic_error when the target is not a text field.
    tween::Tween ApplyTween(ui::Object* target) override;
    tween::Tween ApplyTween(engine::Transform*) override { return {}; }
    int64_t _fromV = 0, _toV = 0;
    std::string _key;
  };

  // [SECTION] Factories (each returns a new action; eases default to Linear)

  static Action Sequence(std::vector<Action> args);
  static Action Delay(float duration = 0.f);
  static Action Callback(VoidFn callback);
  static Action Callback(float duration, VoidFn callback);
  static Action SeqCallback(VoidFn callback);
  static Action SeqCallback(float duration, VoidFn callback);
  static Action RemoveSelf(float duration = 0.f);

  static Action MoveTo(float duration, float x, float y, Ease ease = Ease::Linear);
  static Action MoveTo(float duration, tween::Vec2 pos, Ease ease = Ease::Linear);
  static Action MoveTo(float duration, float x, float y, float z, Ease ease = Ease::Linear);
  static Action MoveBy(float duration, float x, float y, Ease ease = Ease::Linear);
  static Action MoveBy(float duration, tween::Vec2 pos, Ease ease = Ease::Linear);
  static Action MoveBy(float duration, float x, float y, float z, Ease ease = Ease::Linear);
  static Action MoveToX(float duration, float x, Ease ease = Ease::Linear);
  static Action MoveToY(float duration, float y, Ease ease = Ease::Linear);
  static Action MoveToZ(float duration, float z, Ease ease = Ease::Linear);
  static Action MoveByX(float duration, float x, Ease ease = Ease::Linear);
  static Action MoveByY(float duration, float y, Ease ease = Ease::Linear);
  static Action MoveByZ(float duration, float z, Ease ease = Ease::Linear);

  static Action ScaleTo(float duration, float scale, Ease ease = Ease::Linear);
  static Action ScaleTo(float duration, float scaleX, float scaleY, Ease ease = Ease::Linear);
  static Action ScaleTo(float duration, tween::Vec2 scale, Ease ease = Ease::Linear);
  static Action ScaleTo(float duration, float scaleX, float scaleY, float scaleZ, Ease ease = Ease::Linear);
  static Action ScaleBy(float duration, float scale, Ease ease = Ease::Linear);
  static Action ScaleBy(float duration, float scaleX, float scaleY, Ease ease = Ease::Linear);
  static Action ScaleBy(float duration, tween::Vec2 scale, Ease ease = Ease::Linear);
  static Action ScaleBy(float duration, float scaleX, float scaleY, float scaleZ, Ease ease = Ease::Linear);

  static Action RotateTo(float duration, float rotation, Ease ease = Ease::Linear);
  static Action RotateBy(float duration, float rotation, Ease ease = Ease::Linear);
  static Action RotateXTo(float duration, float rotation, Ease ease = Ease::Linear);
  static Action RotateXBy(float duration, float rotation, Ease ease = Ease::Linear);
  static Action RotateYTo(float duration, float rotation, Ease ease = Ease::Linear);
  static Action RotateYBy(float duration, float rotation, Ease ease = Ease::Linear);
  static Action RotateZTo(float duration, float rotation, Ease ease = Ease::Linear);
  static Action RotateZBy(float duration, float rotation, Ease ease = Ease::Linear);

  static Action AlphaTo(float duration, float alpha, Ease ease = Ease::Linear);
  static Action Shake(float duration, float strength, Ease ease = Ease::Linear);

  // Lengths are fractions of the way from start to end, heights offsets to the side in
  // units of the start-to-end distance; `dir` picks the side.
  static Action BezierFromTo(float duration, float fromX, float fromY, float tox, float toy, float length1,
                             float height1, float length2, float height2, int dir);
  static Action BezierFromTo(float duration, engine::Vector3 fromPos, engine::Vector3 toPos, float length1,
                             float height1, float length2, float height2, int dir);
  // A resolution below 2 is stored as 1.
  static Action Path(float duration, std::vector<engine::Vector3> path, Ease ease = Ease::Linear,
                     tween::PathType pathType = tween::PathType::Linear, PathMode pathMode = PathMode::Full3D,
                     int resolution = 10, std::optional<tween::Color> gizmoColor = std::nullopt);

  static Action NumberFromTo(float duration, float fromValue, float toValue, FloatSetter stepCallback,
                             Ease ease = Ease::Linear);
  static Action TextIntFromTo(float duration, int64_t fromValue, int64_t toValue, NumberMode numberMode,
                              std::string prefix, std::string suffix, Ease ease = Ease::Linear);
  static Action TextTemplateValueFromTo(float duration, int64_t fromValue, int64_t toValue, std::string key,
                                        Ease ease = Ease::Linear);

  static double BezierRat(double a, double b, double c, double d, double t);

  // [SECTION] Running and stopping
  //
  // RunTween runs the action's tween in the default manager, updated every frame.
  // RunTweenX makes it manual: it moves only in UpdateTweenX, which the frame loop calls
  // while the game is running, so it holds still while a dialog is open or the game is
  // paused. Both return the tween (a null handle, with nothing registered, when the action
  // has no form for that kind of target); callers may add a completion callback or kill it,
  // but the kill callback belongs to the runner. A null target or action throws
  // std::logic_error.
  static tween::Tween RunTween(ui::Object* target, const Action& action);
  static tween::Tween RunTween(engine::Transform* target, const Action& action);
  static tween::Tween RunTweenX(ui::Object* target, const Action& action);
  static tween::Tween RunTweenX(engine::Transform* target, const Action& action);
  // Kills the target's tweens of both kinds without completing them. Nothing for a null
  // target or one without tweens.
  static void StopAllTween(ui::Object* target);
  static void StopAllTween(engine::Transform* target);
  // Moves every manual tween by dt through its loops and callbacks, in start order. Tweens
  // started meanwhile wait for the next call.
  static void UpdateTweenX(float dt);
  // Kills every tween the runner started, without completing them.
  static void ClearAllTween();

  // The text of a value in a mode, as the counting steps show it (Currency untrimmed; an
  // unknown mode gives "").
  static std::string FormatNumber(int64_t value, NumberMode mode);

  // Counts for tests and diagnostics.
  static size_t RegisteredCount(ui::Object* target);
  static size_t RegisteredCount(engine::Transform* target);
  static size_t ManualCount() { return State().s_liveManual; }

 private:
  struct ManualEntry {
    tween::Tween tween;
    bool dead = false;
  };
  using ManualList = std::list<ManualEntry>;
  using ManualNode = ManualList::iterator;
  struct UiSubscriptions {
    int normal = 0;  // disposed-event listener ids, 0 for none
    int manual = 0;
  };

  static tween::Tween Checked(const char* op, const void* target, const Action& action, tween::Tween t);
  static void Unlink(ManualNode node);
  static ManualNode AddManual(const tween::Tween& t);
  static void KillSilently(tween::Tween t);
  static void StopNormal(std::vector<tween::Tween>& list);
  static void StopManual(std::vector<ManualNode>& list);
  static void SubscribeDisposed(ui::Object* target, bool manual);
  static void OnTargetRemovedFromStage(ui::EventContext& context);
  static void OnTargetRemovedFromStageX(ui::EventContext& context);

  // The registries of one session.
  struct Registry {
    std::map<uint64_t, std::vector<tween::Tween>> s_allTweenA;
    std::map<uint64_t, std::vector<tween::Tween>> s_allTweenB;
    ManualList s_allTweenListX;
    std::map<uint64_t, std::vector<ManualNode>> s_allTweenX;
    std::map<uint64_t, std::vector<ManualNode>> s_allTweenY;
    std::map<uint64_t, UiSubscriptions> s_subscriptions;
    // While UpdateTweenX walks the manual list, unlinked nodes are only marked dead and
    // erased when the walk ends, so a callback that stops or starts tweens cannot pull a
    // node out from under the walk.
    int s_walking = 0;
    std::vector<ManualNode> s_pendingErase;
    size_t s_liveManual = 0;
  };
  static Registry& State() { return Session::Current().Get<Registry>(); }
};

}  // namespace Orvane
