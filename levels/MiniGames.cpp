#include "levels/MiniGames.h"

#include "engine/Engine.h"
#include "levels/AnswerManagers.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"

using engine::Vector2;
using engine::Vector3;

namespace {

void Verdict(bool right, Vector2 pos) {
  if (GameControllers::Instance != nullptr) GameControllers::Instance->EffectCheck(right, pos, true, 0.f);
}

bool Solved() {
  GameControllers* gc = GameControllers::Instance;
  return gc == nullptr || gc->_checkComplete;
}

Vector2 Pos(const engine::GameObject* go) { return go != nullptr ? Vector2(go->transform().position()) : Vector2(); }

}  // namespace

// [SECTION] Cigarette

void Cigarette::Start() {
  _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
  if (_spriteRenderer.get() != nullptr) _valueA = _spriteRenderer->color.a;
}

void Cigarette::OnMouseDown() {
  _valueA -= kFadePerPress;
  if (engine::SpriteRenderer* sr = _spriteRenderer.get()) sr->color.a = _valueA;
}

void Cigarette::OnMouseUp() {
  if (_valueA < kWinBelow) Verdict(true, Vector2::zero());
}

void Cigarette::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_spriteRenderer", gameObject()->GetComponent<engine::SpriteRenderer>() != nullptr);
}

// [SECTION] Mole

void WhackAMole::Start() {
  const int n = static_cast<int>(_arrHole.size());
  if (n > 0) rd = engine::Engine::Current().GetRandom().Range(0, n);
  tempRd = rd;
  engine::GameObject* mole = _mole.get();
  if (mole == nullptr) return;
  if (n > 0) {
    Vector3 hole = _arrHole[static_cast<size_t>(rd)]->transform().position();
    mole->transform().SetPosition(Vector3(hole.x, hole.y + kRise, mole->transform().position().z));
  }
  moleSprite = mole->GetComponent<engine::SpriteRenderer>();
  if (auto* answer = mole->GetComponent<AnswerManagers>()) answer->mouseUpCallback = [this] { MouseUp(); };
}

void WhackAMole::NewHole() {
  const int n = static_cast<int>(_arrHole.size());
  if (n == 0) return;
  if (n == 1) {
    rd = 0;
    return;
  }
  engine::Random& random = engine::Engine::Current().GetRandom();
  do {
    rd = random.Range(0, n);
  } while (rd == tempRd);
}

void WhackAMole::Update() {
  GameControllers* gc = GameControllers::Instance;
  engine::GameObject* mole = _mole.get();
  if (gc == nullptr || gc->_checkComplete || gc->_checkDone || mole == nullptr) return;
  const engine::Input& input = levelkit::In();
  if (engine::GameObject* picked = gc->_curentObject.get()) {
    if (picked->name() == mole->name()) {
      engine::SpriteRenderer* sr = moleSprite.get();
      if (input.GetMouseButton(0) && gc->GetSpeedMouseDrag() > kQuickDrag && sr != nullptr && sr->sortingOrder <= 4) {
        sr->sortingOrder += kLift;
      }
    } else if (input.GetMouseButtonUp(0)) {
      NewHole();
    }
  }
  tempRd = rd;
  if (_arrHole.empty()) return;
  Vector3 hole = _arrHole[static_cast<size_t>(rd)]->transform().position();
  Vector3 at = mole->transform().position();
  Vector2 to = Vector2::Lerp(Vector2(at), Vector2(hole.x, hole.y + kRise), kDrift);
  mole->transform().SetPosition(Vector3(to.x, to.y, at.z));
}

void WhackAMole::MouseUp() {
  if (engine::SpriteRenderer* sr = moleSprite.get(); sr != nullptr && sr->sortingOrder > kLift) sr->sortingOrder -= kLift;
  engine::GameObject* hammer = _hammer.get();
  if (hammer != nullptr && Vector2::Distance(Pos(_mole.get()), Pos(hammer)) < kReach) {
    _checkDone = true;
    Verdict(true, Pos(hammer));
    return;
  }
  NewHole();
}

void WhackAMole::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_mole", _mole.get() != nullptr);
  levelkit::Require(problems, "_hammer", _hammer.get() != nullptr);
  levelkit::RequireList(problems, "_arrHole", _arrHole, 0);
  if (_mole.get() != nullptr && _mole->GetComponent<AnswerManagers>() == nullptr) {
    problems.push_back("_mole: the mole needs an AnswerManagers to be dragged");
  }
}

// [SECTION] Wires

void WireConnection::Start() {
  _posFirst = Pos(_firstWire.get());
  _posSecond = Pos(_secondWire.get());
}

void WireConnection::Update() {
  if (Solved()) return;
  const engine::Input& input = levelkit::In();
  if (!input.GetMouseButton(0) || input.TouchCount() < 2) return;
  Vector2 a = levelkit::TouchWorld(0);
  Vector2 b = levelkit::TouchWorld(1);
  auto near = [](Vector2 p, Vector2 q) { return Vector2::Distance(p, q) < kReach; };
  if ((near(a, _posFirst) && near(b, _posSecond)) || (near(a, _posSecond) && near(b, _posFirst))) {
    Verdict(true, Vector2::zero());
  }
}

void WireConnection::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_firstWire", _firstWire.get() != nullptr);
  levelkit::Require(problems, "_secondWire", _secondWire.get() != nullptr);
}

// [SECTION] Tic-tac-toe

void Tictactoe::Start() {
  _ischeck = false;
  _lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      engine::GameObject* cell = gameObject()->GetChild(3 * i + j);
      auto* sr = cell != nullptr ? cell->GetComponent<engine::SpriteRenderer>() : nullptr;
      _arrSpriteRenderer[i][j] = sr;
      // Built from a char: GCC 12 misreads assigning one of two literals as an overlapping copy.
      const bool drawn = sr != nullptr && sr->enabled;
      _nameDraws[i][j] = drawn ? std::string(1, sr->spriteName == _spO ? 'O' : 'X') : std::string();
    }
  }
  _cloneNameDraws = _nameDraws;
  if (engine::LineRenderer* line = _lineRenderer.get()) line->enabled = false;
}

void Tictactoe::Put(int i, int j, const std::string& mark) {
  _nameDraws[i][j] = mark;
  engine::SpriteRenderer* sr = _arrSpriteRenderer[i][j].get();
  if (sr == nullptr) return;
  if (mark.empty()) {
    sr->enabled = false;
    return;
  }
  sr->SetSprite(mark == "O" ? _spO : _spX);
  sr->enabled = true;
}

void Tictactoe::SpanwO(Vector2 point) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      engine::SpriteRenderer* sr = _arrSpriteRenderer[i][j].get();
      if (sr == nullptr || !_nameDraws[i][j].empty()) continue;
      if (Vector2::Distance(Vector2(sr->transform()->position()), point) >= kReach) continue;
      Put(i, j, "O");
      _isSpawn = true;
    }
  }
}

void Tictactoe::SpawnX() {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (!_nameDraws[i][j].empty()) continue;
      Put(i, j, "X");
      return;
    }
  }
}

bool Tictactoe::TryPair(size_t first) {
  if (GroupSameTimeClick.size() < first + 2) return false;
  Vector2 c0 = Pos(GroupSameTimeClick[first].get());
  Vector2 c1 = Pos(GroupSameTimeClick[first + 1].get());
  Vector2 a = levelkit::TouchWorld(0);
  Vector2 b = levelkit::TouchWorld(1);
  auto near = [](Vector2 p, Vector2 q) { return Vector2::Distance(p, q) < kReach; };
  if (!((near(a, c0) && near(b, c1)) || (near(a, c1) && near(b, c0)))) return false;
  SpanwO(c0);
  SpanwO(c1);
  CheckColAndLine();
  return true;
}

void Tictactoe::Update() {
  const engine::Input& input = levelkit::In();
  if (input.GetMouseButtonUp(0) && !_ischeck) {
    SpanwO(levelkit::PointerWorld());
    if (_isSpawn) {
      _isSpawn = false;
      SpawnX();
      CheckColAndLine();
    }
  }
  if (input.GetMouseButton(0) && input.TouchCount() == 2 && !_ischeck) {
    if (!TryPair(0)) TryPair(2);
  }
}

void Tictactoe::CheckColAndLine() {
  auto column = [this](int i) { return _nameDraws[0][i] + _nameDraws[1][i] + _nameDraws[2][i]; };
  auto row = [this](int i) { return _nameDraws[i][0] + _nameDraws[i][1] + _nameDraws[i][2]; };
  for (int i = 0; i < 3; ++i) {
    if (column(i) == "XXX") ShowLine(0, i, 2, i, false);
    if (column(i) == "OOO") ShowLine(0, i, 2, i, true);
    if (row(i) == "XXX") ShowLine(i, 0, i, 2, false);
    if (row(i) == "OOO") ShowLine(i, 0, i, 2, true);
  }
}

void Tictactoe::ShowLine(int i0, int j0, int i1, int j1, bool win) {
  _ischeck = true;
  auto cellPos = [this](int i, int j) {
    engine::SpriteRenderer* sr = _arrSpriteRenderer[i][j].get();
    return sr != nullptr ? sr->transform()->position() : Vector3();
  };
  if (engine::LineRenderer* line = _lineRenderer.get()) {
    line->SetPosition(0, cellPos(i0, j0));
    line->SetPosition(1, cellPos(i1, j1));
    const engine::Color colour = win ? engine::Color(0.21176471f, 0.8784314f, 1.f, 1.f) : engine::Color(1.f, 0.f, 0.f, 1.f);
    line->startColor = line->endColor = colour;
    line->enabled = true;
  }
  Verdict(win, Vector2(cellPos(1, 1)));
  if (!win) Invoke("ResetTicTacToe", kResetDelay);
}

void Tictactoe::ResetTicTacToe() {
  _ischeck = false;
  if (engine::LineRenderer* line = _lineRenderer.get()) line->enabled = false;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) Put(i, j, _cloneNameDraws[i][j]);
  }
}

void Tictactoe::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  if (gameObject()->GetComponent<engine::LineRenderer>() == nullptr) {
    problems.push_back("_lineRenderer: the board needs a LineRenderer on its object");
  }
  bool cells = gameObject()->childCount() >= 9;
  for (int k = 0; cells && k < 9; ++k) cells = gameObject()->GetChild(k)->GetComponent<engine::SpriteRenderer>() != nullptr;
  if (!cells) problems.push_back("_arrSpriteRenderer: the board needs nine children with a SpriteRenderer each");
  levelkit::RequireList(problems, "GroupSameTimeClick", GroupSameTimeClick, 0);
}

// [SECTION] Rabbit

void RabbitGame::Start() {
  _canJump = true;
  _State = Rabbit_State::Idle;
  engine::GameObject* rabbit = _rabbit.get();
  if (rabbit == nullptr) return;
  _tempPosRabbit = Vector2(rabbit->transform().position());
  _rbRabbit = rabbit->GetComponent<engine::Rigidbody2D>();
  rabbit->AddComponent<RabbitFeet>()->game = this;
}

void RabbitGame::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || _rabbit.get() == nullptr) return;
  Move();
  const engine::Input& input = levelkit::In();
  if (input.GetMouseButton(0)) {
    // With several fingers down the last one chooses, so one can hold a direction while
    // another jumps.
    if (input.TouchCount() >= 2) gc->TouchDown();
    if (engine::GameObject* picked = gc->_curentObject.get()) {
      if (picked->name() == "Btn_Next") _State = Rabbit_State::ToRight;
      else if (picked->name() == "Btn_Prev") _State = Rabbit_State::ToLeft;
      else if (picked->name() == "Btn_Jump") _State = Rabbit_State::Jump;
    }
  }
  if (input.GetMouseButtonUp(0)) {
    _State = Rabbit_State::Idle;
    gc->ClearCurrentChoose();
  }
  EndTest();
}

void RabbitGame::Move() {
  engine::Transform& t = _rabbit->transform();
  const float dt = levelkit::DeltaTime();
  switch (_State) {
    case Rabbit_State::ToRight:
    case Rabbit_State::ToLeft: {
      // Facing left is a half turn about y, so the rabbit's own right axis points left.
      t.SetEulerAngles(Vector3(0.f, _State == Rabbit_State::ToRight ? 0.f : -180.f, 0.f));
      t.SetPosition(t.position() + t.right() * (kSpeed * dt));
      break;
    }
    case Rabbit_State::Jump:
      if (_canJump) {
        if (engine::Rigidbody2D* rb = _rbRabbit.get()) rb->AddForce(Vector2(0.f, kJumpForce));
        _canJump = false;
      }
      break;
    case Rabbit_State::Idle:
      break;
  }
}

void RabbitGame::EndTest() {
  if (_checkDone) return;
  const Vector2 at(_rabbit->transform().position());
  if (at.y <= kFallLine) {
    Verdict(false, Vector2::zero());
    _checkDone = true;
    Invoke("InitLevel", kRestartDelay);
  }
  if (_carrot.get() != nullptr && Vector2::Distance(at, Pos(_carrot.get())) < kReach) {
    _checkDone = true;
    Verdict(true, Vector2::zero());
  }
}

void RabbitGame::InitLevel() {
  engine::GameObject* rabbit = _rabbit.get();
  if (rabbit == nullptr) return;
  rabbit->transform().SetPosition(Vector3(_tempPosRabbit.x, _tempPosRabbit.y, rabbit->transform().position().z));
  rabbit->transform().SetEulerAngles(Vector3::zero());
  if (engine::Rigidbody2D* rb = _rbRabbit.get()) rb->velocity = Vector2::zero();
  _checkDone = false;
}

void RabbitGame::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_rabbit", _rabbit.get() != nullptr);
  levelkit::Require(problems, "_carrot", _carrot.get() != nullptr);
  if (_rabbit.get() != nullptr && _rabbit->GetComponent<engine::Rigidbody2D>() == nullptr) {
    problems.push_back("_rabbit: the rabbit needs a Rigidbody2D");
  }
}
