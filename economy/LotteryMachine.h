#pragma once

// The lottery machine: a drum of nine numbered balls stirred by a rotor, with a drop point
// where the winning ball leaves the drum. It is a level-style template
// (assets/levels/LotteryMachine.json, resource MainScene::kLotteryMachinePath) built anew
// for each opening of the lottery dialog and shown in the dialog through ui::GoWrapper; its
// physics runs in the engine's world, away from the level's objects.
//
//   LotteryBall    one ball: its number on a text mesh, its body and circle collider; the
//                  winning ball drops out when it is in the drop point's trigger.
//   LotteryRotate  the rotor: its body turns at `speed` degrees a second.

#include <functional>
#include <string>

#include "engine/Collider2D.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Ref.h"
#include "engine/Rigidbody2D.h"
#include "engine/TextMesh.h"
#include "engine/Vector2.h"

namespace engine {
class GameObject;
}

class LotteryBall : public engine::Behaviour {
 public:
  static constexpr const char* kDropPointTag = "LotteryDropPoint";
  // The drop needs the ball above this local height inside the drop point.
  static constexpr float kDropMinY = -0.95f;
  static constexpr float kExitNoticeDelay = 0.2f;
  static constexpr float kDropMoveTime = 0.5f;
  static constexpr float kReturnDelay = 1.5f;
  static constexpr engine::Vector2 kDropMove{1.46f, -0.6f};

  static void DeclareFields(engine::FieldTable& f) { f.Value("startSpeed", &LotteryBall::startSpeed); }

  // The largest speed of the random push each ball gets when it starts (world units a
  // second), so that no two runs of the machine tumble alike.
  float startSpeed = 1.5f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override { CheckDrop(other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { CheckDrop(other); }
  void OnDestroy() override { Cancel(); }

  void InitNum(int n);
  int num() const { return num_; }
  // Makes this the winning ball.
  void ShowWinAnim();
  bool isWin() const { return win_; }
  bool dropped() const { return dropped_; }

  // Called once, kExitNoticeDelay after the drop, while the ball's timers stand.
  std::function<void()> onReachExit;
  // Removes the ball's timers and stops its drop move; nothing of it runs afterwards.
  void Cancel();

 private:
  void CheckDrop(engine::Collider2D& other);
  void Drop();
  void ReturnToDrum();
  std::string TimerKey(const char* what) const;

  engine::Ref<engine::Rigidbody2D> body_;
  engine::Ref<engine::CircleCollider2D> collider_;
  engine::Ref<engine::TextMesh> text_;
  int num_ = 0;
  bool win_ = false;
  bool dropped_ = false;
  float moveLeft_ = 0.f;  // seconds of the drop move still to run
  engine::Vector2 moveFrom_;
  bool timersSet_ = false;
};

class LotteryRotate : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) { f.Value("speed", &LotteryRotate::speed); }

  float speed = 100.f;  // degrees a second, counter-clockwise

  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Rigidbody2D> body_;
};

namespace LotteryMachine {

// Registers the machine's behaviours with the template loader (once per engine is enough;
// again does nothing).
void RegisterClasses();
// A new machine from its template, as a root of the active scene placed at `worldOrigin`,
// its balls numbered, and ball `winNum` swapped into the place of ball 1 (so the drawn
// ball starts the show from the same place every day); nullptr (logged by the loader) when
// the template does not build.
engine::GameObject* Create(engine::Vector2 worldOrigin, int winNum);
// The ball of number n (1..9) under the machine, or nullptr.
LotteryBall* Ball(engine::GameObject& machine, int n);

}  // namespace LotteryMachine
