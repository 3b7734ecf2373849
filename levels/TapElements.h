#pragma once

// Small reusable elements that level scripts wire up: a tap target (SingleTouchElement), a
// jigsaw slot or block (JigsawPuzzleElement), a tic-tac-toe cell (KorvelElementScript_19)
// and an accelerometer shake detector (ShakeControl). None gives a verdict itself.

#include <functional>
#include <string>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LevelTemplate.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "framework/Session.h"

// A press picked on this element (by name) and its release, with no travel limit.
class SingleTouchElement : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("isTouch", &SingleTouchElement::isTouch)
        .Value("isRight", &SingleTouchElement::isRight)
        .Value("index", &SingleTouchElement::index);
  }
  std::function<void(engine::GameObject*)> touchCallback;
  bool isTouch = false;
  bool isRight = false;
  int index = 0;

  void Update() override;
};

enum class ElementType { Slot = 0, Block = 1 };

class JigsawPuzzleElement : public engine::Behaviour, public engine::TemplateLinked {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("Type", &JigsawPuzzleElement::Type)
        .Value("index", &JigsawPuzzleElement::index)
        .Value("forceSetPos", &JigsawPuzzleElement::forceSetPos);
  }
  ElementType Type = ElementType::Block;
  int index = 0;
  engine::Vector3 initPos;
  bool isOver = false;
  std::function<void()> callBack;
  bool forceSetPos = true;

  void Awake() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override { CheckGame(other.gameObject()); }
  void OnTriggerStay2D(engine::Collider2D& other) override { CheckGame(other.gameObject()); }
  // A released, unplaced block over this element: the matching index snaps it in (and runs
  // this element's callBack); any other index sends it back to where it started.
  void CheckGame(engine::GameObject* other);
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// One cell of a three-by-three board; its first child is the X mark, its second the O.
class KorvelElementScript_19 : public engine::Behaviour, public engine::TemplateLinked {
 public:
  engine::Ref<engine::GameObject> X;
  engine::Ref<engine::GameObject> O;
  engine::Ref<engine::BoxCollider2D> _collider;
  int isSet = 0;  // 0 empty, -1 X, 1 O

  void Start() override;
  void Reset();
  void SpawnX();
  void SpawnO();
  void LinkTemplatePaths(engine::GameObject& root, std::vector<std::string>& problems) override;
};

// Low-pass filtered acceleration; a shake is a deviation from the filtered value whose squared
// length reaches the squared threshold. Level scripts call CheckShake once per frame.
class ShakeControl : public engine::Behaviour {
 public:
  static void DeclareFields(engine::FieldTable& f) {
    f.Value("accelerometerUpdateInterval", &ShakeControl::accelerometerUpdateInterval)
        .Value("lowPassKernelWidthInSeconds", &ShakeControl::lowPassKernelWidthInSeconds)
        .Value("shakeDetectionThreshold", &ShakeControl::shakeDetectionThreshold);
  }
  static inline Orvane::SessionPointer<ShakeControl> Instance;

  float accelerometerUpdateInterval = 1.f / 60.f;
  float lowPassKernelWidthInSeconds = 1.f;
  float shakeDetectionThreshold = 2.f;  // squared at start
  float lowPassFilterFactor = 0.f;
  engine::Vector3 lowPassValue;
  bool _checkShake = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void CheckShake();
};
