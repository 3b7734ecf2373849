#pragma once

// Puzzle components of the first level kit: finding a set of named objects (FindObjects),
// a sliding picture (AutoSpriteSlicer) and a peg-jumping board (Test). The finder answers through the level
// controller; the sliding picture and the peg board only rearrange their boards.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "levels/AnswerButtons.h"

// Tapping answers in a fixed order, or counting kinds and confirming with Btn_Ok. Each counted
// tap shows the overlay's next counter label at the tap.
class CountNumber : public RandomAnswers {
 public:
  static constexpr float kRestartDelay = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    RandomAnswers::DeclareFields(f);
    f.Value("_isClickInTheOrder", &CountNumber::_isClickInTheOrder)
        .Refs("_arrObjectDone", &CountNumber::_arrObjectDone)
        .Value("_maxCount", &CountNumber::_maxCount)
        .Value("_arrValueObjectDone", &CountNumber::_arrValueObjectDone)
        .Ref("Btn_Ok", &CountNumber::Btn_Ok);
  }
  static void DeclareMethods(engine::MethodTable& m) {
    RandomAnswers::DeclareMethods(m);
    m.Add("RestartLevel", &CountNumber::RestartLevel);
  }

  bool _isClickInTheOrder = false;
  std::vector<engine::Ref<engine::GameObject>> _arrObjectDone;
  int _maxCount = 6;
  std::vector<int> _arrValueObjectDone;
  engine::Ref<engine::GameObject> Btn_Ok;
  int _count = 0;
  bool _checkDone = true;
  std::vector<int> _arrTemp;

  void Start() override;
  void Update() override;
  void RestartLevel();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void CountTaps(engine::GameObject* pick, bool inOrder);
};

class FindObjects : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr const char* kFoundName = "DoneOB";

  static void DeclareFields(engine::FieldTable& f) {
    f.Refs("_arrObject", &FindObjects::_arrObject).Refs("_arrObjectShowTop", &FindObjects::_arrObjectShowTop);
  }
  std::vector<engine::Ref<engine::GameObject>> _arrObject;
  int _numObject = 0;
  std::vector<engine::Ref<engine::GameObject>> _arrObjectShowTop;

  void Start() override { _numObject = static_cast<int>(_arrObject.size()); }
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

class AutoSpriteSlicer : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kHomeReach = 0.5f;
  // Rounding room on the one-cell test: a neighbour lies exactly one cell from the hole.
  static constexpr float kCellSlack = 0.001f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Value("_arrSprite", &AutoSpriteSlicer::_arrSprite)
        .Value("_maxValue", &AutoSpriteSlicer::_maxValue)
        .Ref("_Sprite", &AutoSpriteSlicer::_Sprite);
  }
  std::vector<std::string> _arrSprite;  // sprite names, row order
  int _maxValue = 3;
  std::vector<std::vector<engine::Ref<engine::GameObject>>> _arrPicture;
  engine::Ref<engine::GameObject> _Sprite;
  float _valueX = 0.f;
  float _valueY = 0.f;
  engine::Ref<engine::GameObject> _curentObject;
  engine::Vector2 _PosObjectNull;
  engine::Vector2 _tempPos;
  std::vector<std::vector<engine::Vector2>> _arrPosBase;
  bool _checkDone = false;
  std::vector<int> _tempRd;
  std::vector<engine::Vector2> _arrPos;
  int d = 0;

  void Start() override;
  void Update() override;
  // Every piece within half a unit of its home.
  bool IsSolved() const;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void Shuffle();
  engine::Ref<engine::GameObject> _hidden;
};

// Pegs on a board of (_maxValue - 1) rows by _maxValue columns with one empty hole; a peg
// dropped on the empty hole two cells away (straight or diagonal) over a present peg jumps
// it, which removes the jumped peg. The pegs never move: showing and hiding makes the jump.
class Test : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static constexpr float kHoleReach = 0.5f;

  static void DeclareFields(engine::FieldTable& f) {
    f.Ref("_objectDone", &Test::_objectDone)
        .Ref("_base", &Test::_base)
        .Value("_maxValue", &Test::_maxValue)
        .Value("_startPosX", &Test::_startPosX)
        .Value("_startPosY", &Test::_startPosY);
  }
  engine::Ref<engine::GameObject> _objectDone;
  engine::Ref<engine::GameObject> _base;
  std::vector<std::vector<engine::Ref<engine::GameObject>>> _arrObject;
  std::vector<std::vector<engine::Ref<engine::GameObject>>> _arrBase;
  int _maxValue = 0;
  float _startPosX = -2.f;
  float _startPosY = -4.f;
  float _tempPosStartY = 0.f;
  engine::Vector2 _temPosArrElement{-1.f, -1.f};
  engine::Vector2 _tempPos;

  void Start() override;
  void Update() override;
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;

 private:
  void Jump(engine::GameObject* pick);
  int rows() const { return _maxValue - 1; }
};
