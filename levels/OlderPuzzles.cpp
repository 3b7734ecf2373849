#include "levels/OlderPuzzles.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/SpriteRenderer.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"
#include "levels/UiControllers.h"

using engine::Vector2;
using engine::Vector3;

void CountNumber::Start() {
  RestartLevel();
  _count = 0;
  _checkDone = true;
  if (!_isClickInTheOrder) _arrTemp = _arrValueObjectDone;
}

void CountNumber::RestartLevel() {
  InIt();
  if (UiControllers::Instance != nullptr) UiControllers::Instance->HideTextShowCountNum();
  _count = 0;
  _checkDone = true;
  if (!_isClickInTheOrder && !_arrTemp.empty()) _arrValueObjectDone = _arrTemp;
}

void CountNumber::CountTaps(engine::GameObject* pick, bool inOrder) {
  engine::GameObject* list = _listAnswer.get();
  if (list == nullptr || _count >= _maxCount) return;
  engine::Camera* cam = engine::Camera::main();
  const Vector3 s = cam != nullptr ? cam->WorldToScreenPoint(pick->transform().position()) : Vector3();
  for (engine::GameObject* child : list->children()) {
    // A tap matching more answers than steps left counts only up to the last step.
    if (child->name() != pick->name() || _count >= _maxCount) continue;
    if (UiControllers::Instance != nullptr) UiControllers::Instance->ShowCountLabel(_count, Vector2(s.x, s.y));
    if (inOrder) {
      const size_t step = static_cast<size_t>(_count);
      if (step >= _arrObjectDone.size() || _arrObjectDone[step]->name() != pick->name()) _checkDone = false;
    } else {
      for (size_t i = 0; i < _arrObjectDone.size() && i < _arrValueObjectDone.size(); ++i) {
        if (_arrObjectDone[i]->name() == pick->name()) _arrValueObjectDone[i] -= 1;
      }
    }
    _count += 1;
  }
}

void CountNumber::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || !levelkit::In().GetMouseButtonUp(0)) return;
  engine::GameObject* pick = gc->_curentObject.get();
  if (pick == nullptr) return;
  CountTaps(pick, _isClickInTheOrder);
  if (_isClickInTheOrder) {
    // The last object follows by elimination, so it needs no tap.
    if (_count < _maxCount - 1) return;
    if (_checkDone) {
      _checkDone = false;
      gc->EffectCheck(true, Vector2::zero(), true, 0.f);
    } else if (_count == _maxCount) {
      gc->EffectCheck(false, Vector2::zero(), true, 0.f);
      Invoke("RestartLevel", kRestartDelay);
    }
    return;
  }
  if (Btn_Ok.get() == nullptr || pick->name() != Btn_Ok->name()) return;
  for (int left : _arrValueObjectDone) {
    if (left > 0) _checkDone = false;
  }
  if (_checkDone) {
    gc->EffectCheck(true, Vector2::zero(), true, 0.f);
    return;
  }
  gc->EffectCheck(false, Vector2::zero(), true, 0.f);
  CancelInvoke("RestartLevel");
  Invoke("RestartLevel", kRestartDelay);
}

void CountNumber::LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) {
  RandomAnswers::LinkTemplatePaths(root, problems);
  levelkit::RequireList(problems, "_arrObjectDone", _arrObjectDone, _isClickInTheOrder ? static_cast<size_t>(std::max(_maxCount, 0)) : 1);
  if (!_isClickInTheOrder) {
    levelkit::Require(problems, "Btn_Ok", Btn_Ok.get() != nullptr);
    if (_arrValueObjectDone.size() != _arrObjectDone.size()) {
      problems.push_back("_arrValueObjectDone: one count per entry of _arrObjectDone");
    }
  }
}

void FindObjects::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || !levelkit::In().GetMouseButtonUp(0)) return;
  engine::GameObject* picked = gc->_curentObject.get();
  if (picked == nullptr || picked->name() == kFoundName) return;
  const std::string name = picked->name();
  for (size_t i = 0; i < _arrObject.size(); ++i) {
    engine::GameObject* entry = _arrObject[i].get();
    if (entry == nullptr || entry->name() != name) continue;
    _numObject -= 1;
    entry->SetName(kFoundName);  // found once only
    if (!_arrObjectShowTop.empty() && i < _arrObjectShowTop.size() && gc->_effectRight.get() != nullptr) {
      engine::GameObject* mark = engine::Instantiate(*gc->_effectRight);
      mark->transform().SetPosition(_arrObjectShowTop[i]->transform().position());
      mark->SetActive(true);
    }
    if (picked->childCount() > 0) picked->GetChild(0)->SetActive(true);
    if (_numObject == 0) gc->EffectCheck(true, Vector2::zero(), true, 0.f);
  }
}

void FindObjects::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::RequireList(problems, "_arrObject", _arrObject, 1);
  levelkit::RequireList(problems, "_arrObjectShowTop", _arrObjectShowTop, 0);
  if (!_arrObjectShowTop.empty() && _arrObjectShowTop.size() != _arrObject.size()) {
    problems.push_back("_arrObjectShowTop: empty or one entry per entry of _arrObject");
  }
}

void AutoSpriteSlicer::Start() {
  const int n = _maxValue;
  _arrPicture.assign(static_cast<size_t>(n), std::vector<engine::Ref<engine::GameObject>>(static_cast<size_t>(n)));
  _arrPosBase.assign(static_cast<size_t>(n), std::vector<Vector2>(static_cast<size_t>(n)));
  engine::GameObject* piece = _Sprite.get();
  if (piece == nullptr || _arrSprite.empty()) return;
  engine::SpriteRenderer probe;
  probe.SetSprite(_arrSprite[0]);
  Vector2 size = probe.sprite().size;
  _valueX = size.x + 0.01f;
  _valueY = size.y + 0.01f;
  const Vector3 origin = transform()->position();
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      Vector2 home(origin.x - _valueX + static_cast<float>(j) * _valueX, origin.y + _valueY - static_cast<float>(i) * _valueY);
      _arrPosBase[i][j] = home;
      engine::GameObject* cell = engine::Instantiate(*piece);
      cell->SetName(std::to_string(i) + std::to_string(j));
      cell->SetParent(gameObject(), false);
      cell->transform().SetPosition(Vector3(home.x, home.y, 0.f));
      cell->SetActive(true);
      const size_t k = static_cast<size_t>(i * n + j);
      if (auto* sr = cell->GetComponent<engine::SpriteRenderer>(); sr != nullptr && k < _arrSprite.size()) {
        sr->SetSprite(_arrSprite[k]);
      }
      _arrPicture[i][j] = cell;
    }
  }
  engine::GameObject* last = _arrPicture[n - 1][n - 1].get();
  _hidden = last;
  last->SetActive(false);
  // Off the component, so the shuffle leaves it out, but still inside the level so it goes
  // with it.
  last->SetParent(gameObject()->parent(), true);
  _PosObjectNull = Vector2(last->transform().position());
  Shuffle();
}

void AutoSpriteSlicer::Shuffle() {
  std::vector<engine::GameObject*> children = gameObject()->children();
  const int n = static_cast<int>(children.size());
  _arrPos.clear();
  for (engine::GameObject* c : children) _arrPos.emplace_back(c->transform().position());
  _tempRd.assign(static_cast<size_t>(n), 0);
  engine::Random& random = engine::Engine::Current().GetRandom();
  for (d = 0; d < n - 1;) {
    int b = random.Range(0, n);
    if (std::find(_tempRd.begin(), _tempRd.end(), b) != _tempRd.end()) continue;
    _tempRd[static_cast<size_t>(d++)] = b;
  }
  for (size_t i = 0; i < children.size(); ++i) {
    children[static_cast<size_t>(_tempRd[i])]->transform().SetPosition(Vector3(_arrPos[i].x, _arrPos[i].y, 0.f));
  }
}

bool AutoSpriteSlicer::IsSolved() const {
  for (size_t i = 0; i < _arrPicture.size(); ++i) {
    for (size_t j = 0; j < _arrPicture[i].size(); ++j) {
      const engine::GameObject* p = _arrPicture[i][j].get();
      if (p == nullptr || p == _hidden.get()) continue;
      if (Vector2::Distance(Vector2(p->transform().position()), _arrPosBase[i][j]) >= kHomeReach) return false;
    }
  }
  return true;
}

void AutoSpriteSlicer::Update() {
  if (_checkDone) return;
  const engine::Input& input = levelkit::In();
  if (input.GetMouseButtonDown(0) && GameControllers::Instance != nullptr) {
    _curentObject = GameControllers::Instance->ChooseObject();
  }
  if (!input.GetMouseButtonUp(0)) return;
  if (engine::GameObject* cur = _curentObject.get()) {
    Vector2 at(cur->transform().position());
    // Beside the hole: the neighbour one cell away (diagonals are further than a cell).
    if (Vector2::Distance(at, _PosObjectNull) <= _valueY + kCellSlack) {
      _tempPos = _PosObjectNull;
      _PosObjectNull = at;
      cur->transform().SetPosition(Vector3(_tempPos.x, _tempPos.y, 0.f));
    }
  }
  _curentObject = nullptr;
  if (IsSolved()) {
    if (engine::GameObject* h = _hidden.get()) h->SetActive(true);
    _checkDone = true;
  }
}

void AutoSpriteSlicer::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_Sprite", _Sprite.get() != nullptr);
  if (_maxValue < 2) problems.push_back("_maxValue: a sliding picture needs at least 2 pieces per side");
  if (_arrSprite.size() < static_cast<size_t>(_maxValue * _maxValue)) {
    problems.push_back("_arrSprite: needs " + std::to_string(_maxValue * _maxValue) + " pieces");
  }
}

void Test::Start() {
  _tempPosStartY = _startPosY;
  if (_objectDone.get() == nullptr || _base.get() == nullptr || rows() < 1) return;
  _arrObject.assign(static_cast<size_t>(rows()), std::vector<engine::Ref<engine::GameObject>>(static_cast<size_t>(_maxValue)));
  _arrBase = _arrObject;
  for (int i = 0; i < rows(); ++i) {
    for (int j = 0; j < _maxValue; ++j) {
      const Vector3 at(_startPosX + static_cast<float>(i), _startPosY + static_cast<float>(j), 0.f);
      engine::GameObject* hole = engine::Instantiate(*_base);
      hole->SetParent(gameObject(), false);
      hole->transform().SetLocalPosition(at);
      hole->SetActive(true);
      engine::GameObject* peg = engine::Instantiate(*_objectDone);
      peg->SetName(std::to_string(i) + std::to_string(j));
      peg->SetParent(gameObject(), false);
      peg->transform().SetLocalPosition(at);
      peg->SetActive(true);
      _arrBase[i][j] = hole;
      _arrObject[i][j] = peg;
    }
  }
  _arrObject[static_cast<size_t>(rows() - 1)][0]->SetActive(false);
}

void Test::Update() {
  GameControllers* gc = GameControllers::Instance;
  engine::GameObject* pick = gc != nullptr ? gc->_curentObject.get() : nullptr;
  if (pick == nullptr) return;
  const engine::Input& input = levelkit::In();
  if (input.GetMouseButtonDown(0)) {
    _temPosArrElement = Vector2(-1.f, -1.f);
    for (size_t i = 0; i < _arrObject.size(); ++i) {
      for (size_t j = 0; j < _arrObject[i].size(); ++j) {
        if (_arrObject[i][j].get() != nullptr && _arrObject[i][j]->name() == pick->name()) {
          _temPosArrElement = Vector2(static_cast<float>(i), static_cast<float>(j));
        }
      }
    }
    _tempPos = Vector2(pick->transform().position());
  }
  if (input.GetMouseButtonUp(0)) Jump(pick);
}

void Test::Jump(engine::GameObject* pick) {
  const int row = static_cast<int>(_temPosArrElement.x);
  const int col = static_cast<int>(_temPosArrElement.y);
  const Vector2 dropped(pick->transform().position());
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  if (row >= 0 && col >= 0) {
    for (int i = row - 2; i <= row + 2; i += 2) {
      for (int j = col - 2; j <= col + 2; j += 2) {
        if (i < 0 || j < 0 || i >= rows() || j >= _maxValue) continue;
        engine::GameObject* target = _arrObject[i][j].get();
        engine::GameObject* hole = _arrBase[i][j].get();
        if (target == nullptr || hole == nullptr || target->activeSelf()) continue;
        if (Vector2::Distance(Vector2(hole->transform().position()), dropped) >= kHoleReach) continue;
        engine::GameObject* middle = _arrObject[i + sign(row - i)][j + sign(col - j)].get();
        if (middle == nullptr || !middle->activeSelf()) continue;
        _arrObject[row][col]->SetActive(false);
        target->SetActive(true);
        middle->SetActive(false);
      }
    }
  }
  pick->transform().SetPosition(Vector3(_tempPos.x, _tempPos.y, pick->transform().position().z));
}

void Test::LinkTemplatePaths(engine::GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_objectDone", _objectDone.get() != nullptr);
  levelkit::Require(problems, "_base", _base.get() != nullptr);
  if (_maxValue < 2 || _maxValue > 10) problems.push_back("_maxValue: a peg board needs 2 to 10 columns");
}
