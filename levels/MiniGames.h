#pragma once

// Self-contained mini-games a level template carries in place of a level script: a fading
// object (Cigarette), a mole to drag onto a hammer (WhackAMole), a two-finger wire connection
// (WireConnection) and tic-tac-toe against a simple opponent (Tictactoe). Each reads the
// level controller's state and answers through its EffectCheck.
//
// Index
//   [SECTION] Cigarette
//   [SECTION] Mole
//   [SECTION] Wires
//   [SECTION] Tic-tac-toe
//   [SECTION] Rabbit

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"
#include "engine/Collider2D.h"
#include "engine/LineRenderer.h"
#include "engine/Rigidbody2D.h"
#include "engine/Ref.h"
#include "engine/SpriteRenderer.h"
#include "engine/Vector2.h"

// [SECTION] Cigarette

// Each press fades the sprite by half an opacity; a release below 0.2 wins.
class Cigarette : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kFadePerPress = 0.5f;
  static constexpr float kWinBelow = 0.2f;

  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  float _valueA = 1.f;

  void Start() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Mole

class WhackAMole : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kReach = 0.5f;         // mole to hammer distance that wins
  static constexpr float kRise = 0.8f;          // the mole shows this far above its hole
  static constexpr float kDrift = 0.1f;         // fraction of the way home per frame
  static constexpr float kQuickDrag = 0.1f;     // finger speed that lifts the mole's order
  static constexpr int kLift = 5;

  static void DeclareFields(engine::FieldTable& f) {
    f.Refs("_arrHole", &WhackAMole::_arrHole).Ref("_mole", &WhackAMole::_mole).Ref("_hammer", &WhackAMole::_hammer);
  }

  std::vector<engine::Ref<engine::GameObject>> _arrHole;
  engine::Ref<engine::GameObject> _mole;
  engine::Ref<engine::GameObject> _hammer;
  bool _checkDone = false;
  int rd = 0;
  int tempRd = 0;
  engine::Ref<engine::SpriteRenderer> moleSprite;

  void Start() override;
  void Update() override;
  void MouseUp();
  // A random hole other than the last shown one; with one hole the mole stays there, with
  // none nothing changes.
  void NewHole();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Wires

class WireConnection : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kReach = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_firstWire", &WireConnection::_firstWire).Ref("_secondWire", &WireConnection::_secondWire);
  }
  engine::Ref<engine::GameObject> _firstWire;
  engine::Ref<engine::GameObject> _secondWire;
  engine::Vector2 _posFirst;
  engine::Vector2 _posSecond;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// [SECTION] Tic-tac-toe

// The board is the component's nine children in row order; only rows and columns count.
class Tictactoe : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kReach = 0.5f;
  static constexpr float kResetDelay = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_spX", &Tictactoe::_spX).Value("_spO", &Tictactoe::_spO).Refs("GroupSameTimeClick", &Tictactoe::GroupSameTimeClick);
  }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("ResetTicTacToe", &Tictactoe::ResetTicTacToe); }

  using Board = std::array<std::array<std::string, 3>, 3>;  // "O", "X" or "" for empty

  std::array<std::array<engine::Ref<engine::SpriteRenderer>, 3>, 3> _arrSpriteRenderer;
  Board _nameDraws;
  engine::Ref<engine::LineRenderer> _lineRenderer;
  std::string _spX;
  std::string _spO;
  Board _cloneNameDraws;
  bool _isSpawn = false;
  bool _ischeck = false;
  std::vector<engine::Ref<engine::GameObject>> GroupSameTimeClick;

  void Start() override;
  void Update() override;
  void SpanwO(engine::Vector2 point);
  void SpawnX();
  void CheckColAndLine();
  void ResetTicTacToe();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void Put(int i, int j, const std::string& mark);
  void ShowLine(int i0, int j0, int i1, int j1, bool win);
  bool TryPair(size_t first);
};

// [SECTION] Rabbit

enum class Rabbit_State { Idle = 0, ToLeft = 1, ToRight = 2, Jump = 3 };

// A rabbit platformer driven by three on-screen buttons picked by name ("Btn_Prev",
// "Btn_Next", "Btn_Jump"): reaching the carrot wins, falling below the floor line loses and
// puts the rabbit back at its start.
class RabbitGame : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kSpeed = 1.f;        // world units per second
  static constexpr float kJumpForce = 250.f;
  static constexpr float kFallLine = -2.5f;
  static constexpr float kReach = 0.5f;
  static constexpr float kRestartDelay = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_rabbit", &RabbitGame::_rabbit).Ref("_carrot", &RabbitGame::_carrot);
  }
  static void DeclareMethods(engine::MethodTable& m) { m.Add("InitLevel", &RabbitGame::InitLevel); }

  engine::Ref<engine::GameObject> _rabbit;
  engine::Ref<engine::GameObject> _carrot;
  Rabbit_State _State = Rabbit_State::Idle;
  engine::Vector2 _tempPosRabbit;
  engine::Ref<engine::Rigidbody2D> _rbRabbit;
  bool _checkDone = false;
  bool _canJump = true;

  void Start() override;
  void Update() override;
  void InitLevel();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void Move();
  void EndTest();
};

// Put on the rabbit by RabbitGame: any collision it enters allows the next jump.
class RabbitFeet : public engine::Behaviour {
 public:
  RabbitGame* game = nullptr;
  void OnCollisionEnter2D(const engine::Collision2D&) override {
    if (game != nullptr) game->_canJump = true;
  }
};
