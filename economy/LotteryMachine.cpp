/*
 * Builds the lottery drum from its template and runs the winning ball's fall out of it. Create
 * numbers the balls and puts the drawn one in ball 1's place but marks no winner: a ball can leave
 * only after ShowWinAnim. From then on a high enough contact with the drop point starts Drop,
 * Update carries out the scripted move, and player timers give the exit notice and bring the ball
 * back. Those timers capture the bare ball pointer, so Cancel has to run before the ball is gone,
 * which OnDestroy sees to.
 */
#include "economy/LotteryMachine.h"

#include <algorithm>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/RandomUtil.h"
#include "framework/SPlayer.h"
#include "framework/Util.h"
#include "game/MainScene.h"

// [SECTION] LotteryBall

void LotteryBall::Awake() {
  body_ = gameObject()->GetComponent<engine::Rigidbody2D>();
  collider_ = gameObject()->GetComponent<engine::CircleCollider2D>();
  text_ = gameObject()->GetComponentInChildren<engine::TextMesh>(true);
  // The text mesh is left out of this check because InitNum copes without one.
  if (!body_ || !collider_) {
    throw std::logic_error("LotteryBall on \"" + gameObject()->name() +
                           "\": the ball needs a Rigidbody2D and a CircleCollider2D on its own object "
                           "(check the machine template)");
  }
}

void LotteryBall::Start() {
  if (startSpeed <= 0.f || !body_) return;
  // Each axis has its own draw, so a startSpeed of 1.5 gives between -1.5 and 1.5 along x and,
  // separately, along y.
  body_->velocity = {Orvane::RandomUtil::FromTo(-startSpeed, startSpeed),
                     Orvane::RandomUtil::FromTo(-startSpeed, startSpeed)};
}

void LotteryBall::InitNum(int n) {
  num_ = n;
  if (text_) text_->text = std::to_string(n);
}

void LotteryBall::ShowWinAnim() {
  win_ = true;
  Orvane::Util::LogDebugValues("LotteryBall", std::string("click win = ") + std::to_string(num_));
}

void LotteryBall::CheckDrop(engine::Collider2D& other) {
  // dropped_ is not reset when the ball returns, so a ball falls at most once in its life.
  if (!win_ || dropped_) return;
  if (!other.gameObject()->CompareTag(kDropPointTag)) return;
  // A ball touching the drop point too low is not lost: the stay callback asks again, and it drops
  // once it has risen above -0.95.
  if (transform()->localPosition().y <= kDropMinY) return;
  Drop();
}

std::string LotteryBall::TimerKey(const char* what) const {
  return std::string("LotteryBall.") + what + "." + std::to_string(id().key());
}

void LotteryBall::Drop() {
  dropped_ = true;
  Orvane::Util::LogDebugValues("LotteryBall", std::string("Win num = ") + std::to_string(num_));
  collider_->isTrigger = true;
  // The drop is a scripted move out of the drum: the body stops taking part in the
  // simulation's push and pull until the ball is back.
  body_->bodyType = engine::RigidbodyType2D::Kinematic;
  // Clears what is left of the tumbling, so that Update alone decides where the ball goes.
  body_->velocity = {};
  body_->angularVelocity = 0.f;
  const engine::Vector3 p = transform()->localPosition();
  moveFrom_ = {p.x, p.y};
  moveLeft_ = kDropMoveTime;
  timersSet_ = true;
  Orvane::SPlayer::timer().SetTimer(
      kExitNoticeDelay,
      [this] {
        if (onReachExit) onReachExit();
      },
      TimerKey("exit"));
}

void LotteryBall::Update() {
  if (moveLeft_ <= 0.f) return;
  moveLeft_ = std::max(0.f, moveLeft_ - engine::Engine::Current().GetTime().deltaTime());
  // The share of the path already covered: with 0.125 s of 0.5 s left it is 0.75, an offset of
  // (1.095, -0.45) from the start. Clamping moveLeft_ at 0 makes the last step land exactly on the
  // end point.
  const float share = 1.f - moveLeft_ / kDropMoveTime;
  const engine::Vector3 p = transform()->localPosition();
  transform()->SetLocalPosition({moveFrom_.x + kDropMove.x * share, moveFrom_.y + kDropMove.y * share, p.z});
  if (moveLeft_ > 0.f) return;
  // Reached once a drop, since the next Update leaves at its first line. The ball stays hidden
  // until the return timer fires.
  gameObject()->SetActive(false);
  Orvane::SPlayer::timer().SetTimer(
      kReturnDelay, [this] { ReturnToDrum(); }, TimerKey("return"));
}

void LotteryBall::ReturnToDrum() {
  transform()->SetLocalPosition({0.f, 0.f, 0.f});
  collider_->isTrigger = false;
  body_->bodyType = engine::RigidbodyType2D::Dynamic;
  gameObject()->SetActive(true);
}

void LotteryBall::Cancel() {
  // Zeroing this first keeps a later Update from finishing the move and setting a new return timer
  // after the removal below.
  moveLeft_ = 0.f;
  onReachExit = nullptr;
  if (!timersSet_) return;
  timersSet_ = false;
  Orvane::STimer& timer = Orvane::SPlayer::timer();
  timer.RemoveTimer(TimerKey("exit"));
  timer.RemoveTimer(TimerKey("return"));
}

// [SECTION] LotteryRotate

void LotteryRotate::Awake() {
  body_ = gameObject()->GetComponent<engine::Rigidbody2D>();
  if (!body_) {
    throw std::logic_error("LotteryRotate on \"" + gameObject()->name() +
                           "\": the rotor needs a Rigidbody2D on its own object (check the machine template)");
  }
}

void LotteryRotate::FixedUpdate() {
  // Set anew at every physics step, so knocks from the balls cannot slow the rotor for good.
  if (body_) body_->angularVelocity = speed;
}

// [SECTION] The machine

namespace LotteryMachine {

void RegisterClasses() {
  engine::ComponentRegistry::Register<LotteryBall>("LotteryBall");
  engine::ComponentRegistry::Register<LotteryRotate>("LotteryRotate");
}

engine::GameObject* Create(engine::Vector2 worldOrigin, int winNum) {
  RegisterClasses();
  engine::GameObject* machine = engine::LevelTemplates::Instantiate(MainScene::kLotteryMachinePath);
  if (machine == nullptr) return nullptr;
  machine->transform().SetPosition({worldOrigin.x, worldOrigin.y, 0.f});
  for (int n = 1; n <= 9; ++n) {
    if (LotteryBall* ball = Ball(*machine, n)) ball->InitNum(n);
  }
  LotteryBall* first = Ball(*machine, 1);
  LotteryBall* win = Ball(*machine, winNum);
  // With winNum 1 both pointers are the same ball and nothing needs swapping; a number without a
  // ball leaves the template's layout as it is.
  if (first != nullptr && win != nullptr && first != win) {
    const engine::Vector3 p = first->transform()->localPosition();
    first->transform()->SetLocalPosition(win->transform()->localPosition());
    win->transform()->SetLocalPosition(p);
  }
  return machine;
}

LotteryBall* Ball(engine::GameObject& machine, int n) {
  engine::Transform* t = machine.transform().Find("LotteryBall_" + std::to_string(n));
  return t != nullptr ? t->gameObject()->GetComponent<LotteryBall>() : nullptr;
}

}  // namespace LotteryMachine
