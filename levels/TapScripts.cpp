/*
 * Runs a set of tap puzzles: adding up numbers, picking the right object, following a shuffled cup
 * and tapping two pictures a set number of times. Taps mostly arrive through callbacks that Start
 * hangs on SingleTouchElement objects, while the counting script polls the picked object itself.
 * Handlers update the script's counters or State and pass a verdict to the game controller or
 * levelkit. Delays and movements are tweens whose callbacks capture the script, so OnDestroy has
 * to stop them on the same transforms they were started on. LinkTemplatePaths reports template
 * mistakes as text instead of failing during play.
 */
#include "levels/TapScripts.h"

#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "framework/SDialogManager.h"
#include "framework/tw.h"
#include "game/CoreDataPresenter.h"
#include "levels/AnswerManagers.h"
#include "levels/GameControllers.h"
#include "levels/LevelKit.h"
#include "levels/TapElements.h"
#include "levels/UiControllers.h"
#include "tween/Manager.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Orvane::tw;

namespace {

using ObjectList = std::vector<engine::Ref<GameObject>>;

SingleTouchElement* TapOf(GameObject* obj) { return obj != nullptr ? obj->GetComponent<SingleTouchElement>() : nullptr; }

// Runs `handler` after whatever the element already calls.
void AddTouchHandler(GameObject* obj, std::function<void(GameObject*)> handler) {
  SingleTouchElement* tap = TapOf(obj);
  if (tap == nullptr) return;
  // The old callback moves into the new closure, so each call adds a layer. Attaching the same
  // handler twice would count one tap twice.
  std::function<void(GameObject*)> before = std::move(tap->touchCallback);
  tap->touchCallback = [before = std::move(before), handler = std::move(handler)](GameObject* go) {
    if (before) before(go);
    handler(go);
  };
}

void SetTouchHandler(GameObject* obj, std::function<void(GameObject*)> handler) {
  if (SingleTouchElement* tap = TapOf(obj)) tap->touchCallback = std::move(handler);
}

using levelkit::Verdict;

void VerdictAt(bool right, GameObject* at) {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr) return;
  // Without an object the effect is placed at the origin; the verdict itself is still delivered.
  gc->EffectCheck(right, at != nullptr ? Vector2(at->transform().position()) : Vector2::zero(), true, 0.f);
}

void TouchUpVerdict(bool right) {
  if (GameControllers* gc = GameControllers::Instance) gc->TouchUp(right);
}

void ShowChild0(GameObject* obj) {
  if (obj != nullptr && obj->childCount() > 0) obj->GetChild(0)->SetActive(true);
}

void SetColliders(const ObjectList& objs, bool on) {
  for (const auto& ref : objs) {
    if (GameObject* obj = ref.get()) {
      if (auto* box = obj->GetComponent<engine::BoxCollider2D>()) box->enabled = on;
    }
  }
}

// Every entry carries a tap element.
void RequireTapElements(std::vector<std::string>& problems, const char* name, const ObjectList& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() != nullptr && TapOf(list[i].get()) == nullptr) {
      problems.push_back(std::string(name) + "[" + std::to_string(i) + "]: needs a SingleTouchElement");
    }
  }
}

// The marker of a tap stands at the number's first child (the number itself without one).
void PlaceMarker(const ObjectList& markers, int tapCount, GameObject* number, Vector3 offset) {
  // tapCount starts at 1, so the third tap uses markers[2]. A tap beyond the end of the list moves
  // no marker.
  if (tapCount < 1 || static_cast<size_t>(tapCount) > markers.size() || number == nullptr) return;
  GameObject* marker = markers[static_cast<size_t>(tapCount - 1)].get();
  if (marker == nullptr) return;
  GameObject* place = number->childCount() > 0 ? number->GetChild(0) : number;
  marker->transform().SetPosition(place->transform().position() + offset);
  marker->SetActive(true);
}

void HideAll(const ObjectList& objs) {
  for (const auto& ref : objs) {
    if (GameObject* obj = ref.get()) obj->SetActive(false);
  }
}

void ClearTouched(const ObjectList& objs) {
  for (const auto& ref : objs) {
    if (SingleTouchElement* tap = TapOf(ref.get())) tap->isTouch = false;
  }
}

void RequireNumbers(std::vector<std::string>& problems, const ObjectList& numbers, const ObjectList& markers,
                    size_t taps) {
  levelkit::RequireList(problems, "numberObjs", numbers, 1);
  levelkit::RequireList(problems, "sortObjs", markers, taps);
  RequireTapElements(problems, "numberObjs", numbers);
  for (size_t i = 0; i < numbers.size(); ++i) {
    // SetColliders switches only box colliders, so a number with another kind of collider would
    // stay open to taps while a wrong sum is waiting for its reset.
    if (numbers[i].get() != nullptr && numbers[i]->GetComponent<engine::BoxCollider2D>() == nullptr) {
      problems.push_back("numberObjs[" + std::to_string(i) + "]: needs a BoxCollider2D to be tapped");
    }
  }
}

// Both sum scripts: lock the numbers on a wrong sum and start over after the delay.
template <class Script>
void JudgeSum(Script& s) {
  const bool right = s.calcNum == Script::kSum;
  if (!right) {
    // The numbers are locked at once because the counters keep their old values until Reset; a tap
    // in between would push touchCnt past kTaps.
    SetColliders(s.numberObjs, false);
    // The timer belongs to the script's own transform, which OnDestroy clears, so the captured
    // reference does not outlive the script. The delay matters too: the element sets isTouch after
    // this handler returns, so an immediate Reset would leave the last number marked as touched.
    tw::RunTween(s.transform(), tw::Callback(Script::kResetDelay, [&s] { s.Reset(); }));
  }
  TouchUpVerdict(right);
}

template <class Script>
void ResetSum(Script& s) {
  // Counters, markers, touch flags and colliders go back together. A flag left set would make
  // KorvelLevelScript_4 ignore that number and KorvelLevelScript_33 shift its marker in the next
  // round.
  s.touchCnt = 0;
  s.calcNum = 0;
  HideAll(s.sortObjs);
  ClearTouched(s.numberObjs);
  SetColliders(s.numberObjs, true);
}

bool DialogOpen() { return Orvane::SDialogManager::instance().hasAnyDialog(); }

}  // namespace

void RegisterTapScripts() {
  engine::ComponentRegistry::Register<KorvelLevelScript_4>("KorvelLevelScript_4");
  engine::ComponentRegistry::Register<KorvelLevelScript_33>("KorvelLevelScript_33");
  engine::ComponentRegistry::Register<KorvelLevelScript_5>("KorvelLevelScript_5");
  engine::ComponentRegistry::Register<KorvelLevelScript_7>("KorvelLevelScript_7");
  engine::ComponentRegistry::Register<KorvelLevelScript_10>("KorvelLevelScript_10");
  engine::ComponentRegistry::Register<KorvelLevelScript_11>("KorvelLevelScript_11");
  engine::ComponentRegistry::Register<KorvelLevelScript_15>("KorvelLevelScript_15");
}

// [SECTION] Sums

void KorvelLevelScript_4::Start() {
  for (const auto& number : numberObjs) AddTouchHandler(number.get(), [this](GameObject* go) { TouchFunction(go); });
}

void KorvelLevelScript_4::OnDestroy() { tw::StopAllTween(transform()); }

void KorvelLevelScript_4::TouchFunction(GameObject* touchObj) {
  SingleTouchElement* tap = TapOf(touchObj);
  // Each number counts once per round: the element raises isTouch after the first call, and only
  // ResetSum lowers it here.
  if (tap == nullptr || tap->isTouch) return;
  // A number object whose name is not a number is skipped (and logged), never fatal.
  std::optional<int> value = levelkit::ParseNameNumber(touchObj->name(), "KorvelLevelScript_4");
  if (!value) return;
  touchCnt += 1;
  calcNum += *value;
  PlaceMarker(sortObjs, touchCnt, touchObj, Vector3());
  // The sum is judged on exactly the last allowed tap. After a right sum the counters are not
  // reset, so a further tap goes past kTaps and is not judged again.
  if (touchCnt == kTaps) JudgeSum(*this);
}

void KorvelLevelScript_4::Reset() { ResetSum(*this); }

void KorvelLevelScript_4::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  RequireNumbers(problems, numberObjs, sortObjs, kTaps);
}

void KorvelLevelScript_33::Start() {
  for (const auto& number : numberObjs) AddTouchHandler(number.get(), [this](GameObject* go) { TouchFunction(go); });
}

void KorvelLevelScript_33::OnDestroy() { tw::StopAllTween(transform()); }

void KorvelLevelScript_33::TouchFunction(GameObject* touchObj) {
  SingleTouchElement* tap = TapOf(touchObj);
  if (tap == nullptr) return;
  touchCnt += 1;
  // The value comes from the element's index, not from the object's name, and a number may be
  // tapped repeatedly: with indexes 4 and 5, the taps 4, 4, 5 add up to 13.
  calcNum += tap->index;
  // The element marks itself touched after its first call, so a second tap on it shows.
  PlaceMarker(sortObjs, touchCnt, touchObj, tap->isTouch ? Vector3(0.f, -1.f, 0.f) : Vector3());
  if (touchCnt == kTaps) JudgeSum(*this);
}

void KorvelLevelScript_33::Reset() { ResetSum(*this); }

void KorvelLevelScript_33::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  RequireNumbers(problems, numberObjs, sortObjs, kTaps);
}

// [SECTION] Choices

void KorvelLevelScript_5::Start() {
  for (const auto& e : elements) SetTouchHandler(e.get(), [this](GameObject* go) { TouchFunction(go); });
}

void KorvelLevelScript_5::TouchFunction(GameObject* touchObj) {
  if (touchObj == nullptr) return;
  // The answer is recognised by object name alone, so renaming the right object in the template
  // changes which tap wins.
  const bool right = touchObj->name() == kAnswerName;
  if (right) ShowChild0(touchObj);
  Verdict(right);
}

void KorvelLevelScript_5::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::RequireList(problems, "elements", elements, 1);
  RequireTapElements(problems, "elements", elements);
}

void KorvelLevelScript_7::Start() {
  if (BtnProcess_4* choice = btnProcess.get()) choice->callback = [this] { SuccessCallback(); };
  // Remembered before any drag, because SuccessCallback compares against it to learn whether the
  // player has already moved the wig.
  if (GameObject* wig = fakeHair.get()) initPos = wig->transform().position();
}

void KorvelLevelScript_7::OnDestroy() {
  // The lift runs on the wig's transform rather than the script's, so it has to be stopped there.
  if (GameObject* wig = fakeHair.get()) tw::StopAllTween(&wig->transform());
}

void KorvelLevelScript_7::SuccessCallback() {
  GameObject* wig = fakeHair.get();
  if (wig == nullptr) return;
  // Dragging ends first so that the player cannot pull against the lift.
  if (auto* answer = wig->GetComponent<AnswerManagers>()) answer->_canDrag = false;
  // A wig still exactly at its starting place is lifted by kLift; one that was already dragged
  // away stays where the player left it.
  if (wig->transform().position() == initPos) {
    tw::RunTween(&wig->transform(), tw::MoveByY(kLiftTime, kLift, tween::Ease::Linear));
  }
}

void KorvelLevelScript_7::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "fakeHair", fakeHair.get() != nullptr);
  levelkit::Require(problems, "btnProcess", btnProcess.get() != nullptr);
  if (fakeHair.get() != nullptr && fakeHair->GetComponent<AnswerManagers>() == nullptr) {
    problems.push_back("fakeHair: needs an AnswerManagers to be dragged");
  }
}

bool KorvelLevelScript_15::MoneyMode() {
  std::shared_ptr<const GameAbData> ab = CoreDataPresenter::GameAbData();
  // Missing data counts as money mode off, which makes AnswerName fall back to kMoneyOffAnswer and
  // leaves the card's authored sprite in place.
  return ab != nullptr && ab->openMoney();
}

RedeemGameType KorvelLevelScript_15::MainGame() {
  return FirstSelectGame();
}

std::string KorvelLevelScript_15::AnswerName() {
  return RedeemGameTypeName(MoneyMode() ? MainGame() : kMoneyOffAnswer);
}

void KorvelLevelScript_15::Start() {
  for (const auto& e : elements) SetTouchHandler(e.get(), [this](GameObject* go) { TouchFunction(go); });
  if (!MoneyMode()) return;
  auto* card = cardObj.get() != nullptr ? cardObj->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (card == nullptr) return;
  const std::string game = RedeemGameTypeName(MainGame());
  for (const std::string& sprite : cardSprite) {
    // The sprite changes only when cardSprite lists the selected game's name; otherwise the card
    // keeps the picture it had.
    if (sprite == game) card->SetSprite(sprite);
  }
}

void KorvelLevelScript_15::TouchFunction(GameObject* touchObj) {
  if (touchObj == nullptr) return;
  // AnswerName is worked out again for each tap, from the same game name that Start uses to choose
  // the card, so sprite names and object names must both match RedeemGameTypeName.
  const bool right = touchObj->name() == AnswerName();
  if (right) ShowChild0(touchObj);
  Verdict(right);
}

void KorvelLevelScript_15::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::RequireList(problems, "elements", elements, 1);
  RequireTapElements(problems, "elements", elements);
  levelkit::Require(problems, "cardObj", cardObj.get() != nullptr);
  if (cardObj.get() != nullptr && cardObj->GetComponent<engine::SpriteRenderer>() == nullptr) {
    problems.push_back("cardObj: needs a SpriteRenderer to show the card");
  }
}

// [SECTION] Shell game

void KorvelLevelScript_10::Start() {
  for (const auto& cup : cups) {
    GameObject* obj = cup.get();
    if (obj == nullptr) continue;
    AddTouchHandler(obj, [this](GameObject* go) { TouchFunction(go); });
    // The cups start raised by kStartRaise; StartFunction later lowers them to the fixed height
    // kDownY, wherever they were authored.
    obj->transform().SetPosition(obj->transform().position() + Vector3(0.f, kStartRaise, 0.f));
  }
  tw::RunTween(transform(), tw::Callback(kStartDelay, [this] { GoToStart(); }));
}

// A developer shortcut the game keeps: the H key starts a new shuffle at once, whatever the
// cups are doing.
void KorvelLevelScript_10::Update() {
  if (levelkit::In().GetKeyDown("H")) PlayFunction();
}

void KorvelLevelScript_10::OnDestroy() {
  // Three owners hold callbacks into this script: its own transform has the start delay, sq has
  // the current swap, and the cup transforms have the moves and the reveal and drop timers.
  // Leaving one out could let a callback reach a destroyed script.
  tw::StopAllTween(transform());
  sq.Kill();
  for (const auto& cup : cups) {
    if (GameObject* obj = cup.get()) tw::StopAllTween(&obj->transform());
  }
}

void KorvelLevelScript_10::StartFunction() {
  State = 0;
  for (size_t i = 0; i < cups.size(); ++i) {
    GameObject* obj = cups[i].get();
    if (obj == nullptr) continue;
    tween::Tween t = tw::RunTween(&obj->transform(), tw::MoveToY(kMoveTime, kDownY, tween::Ease::OutQuad));
    // The cups share one duration, so a single completion is enough to start the shuffle. Hooking
    // every cup would start several shuffles at once.
    if (i == 2) t.OnComplete([this] { PlayFunction(); });
  }
}

void KorvelLevelScript_10::PlayFunction() {
  State = 1;
  if (GameObject* l = lemon.get()) l->SetActive(false);
  _playCnt = engine::Engine::Current().GetRandom().Range(3, 5);
  PlayAnim();
}

void KorvelLevelScript_10::PlayAnim() {
  // Each finished swap calls PlayAnim again. With _playCnt at 3 there are three swaps, and the
  // fourth call sets State to 2, the one state in which TouchFunction accepts a tap.
  if (_playCnt <= 0 || cups.size() < 3) {
    State = 2;
    return;
  }
  _playCnt -= 1;
  engine::Random& random = engine::Engine::Current().GetRandom();
  const int a = random.Range(0, 3);
  const float r = random.Value();
  // The partner is the neighbour on either side, wrapping round the three entries, so b differs
  // from a. For example, a = 0 with r = 0.3 gives -1, which becomes 2; a = 2 with r = 0.7 gives 3,
  // which becomes 0.
  int b = r < 0.5f ? a - 1 : a + 1;
  if (b == -1) b = 2;
  if (b == 3) b = 0;
  GameObject* cupA = cups[static_cast<size_t>(a)].get();
  GameObject* cupB = cups[static_cast<size_t>(b)].get();
  if (cupA == nullptr || cupB == nullptr) return;
  const Vector3 posA = cupA->transform().position();
  const Vector3 posB = cupB->transform().position();
  // The cups pass on opposite sides of their midpoint. With both at y = 0 and x at -2 and 2, cup A
  // travels through (0, kArc) and cup B through (0, -kArc), each ending at the other's old
  // position.
  const float m = (posA.x + posB.x) / 2.f;
  auto path = [](std::vector<Vector3> points) {
    return tw::Path(kMoveTime, std::move(points), tween::Ease::Linear, tween::PathType::CatmullRom,
                    tw::PathMode::Full3D, kPathResolution);
  };
  // sq holds the swap in progress so that OnDestroy can kill it. The order of cups does not
  // change; only positions do, so an element's index still identifies the same cup after the
  // shuffle.
  sq = tween::Manager::Default().NewSequence();
  sq.Join(path({Vector3(m, posB.y + kArc, 0.f), posB})->ApplyTween(&cupA->transform()));
  sq.Join(path({Vector3(m, posA.y - kArc, 0.f), posA})->ApplyTween(&cupB->transform()));
  sq.OnComplete([this] { PlayAnim(); });
}

void KorvelLevelScript_10::TouchFunction(GameObject* touchObj) {
  // ResultFunction sets State to 3 within this same call, so a second cup cannot be tapped while
  // the result is being shown.
  if (State != 2 || touchObj == nullptr) return;
  SingleTouchElement* tap = TapOf(touchObj);
  tw::RunTween(&touchObj->transform(), tw::MoveByY(kMoveTime, kLiftY, tween::Ease::Unset));
  // _touchObj and isRight must be set before ResultFunction runs, since it takes no arguments and
  // reads both.
  _touchObj = touchObj;
  isRight = tap != nullptr && tap->index == lemonIndex;
  if (isRight) ShowLemonUnder(touchObj);
  TouchUpVerdict(isRight);
  ResultFunction();
}

void KorvelLevelScript_10::ResultFunction() {
  State = 3;
  if (isRight) {
    if (GameObject* l = lemon.get()) l->SetActive(true);
    return;
  }
  // After a wrong guess the tapped cup's index differs from lemonIndex, so these are two different
  // cups and both have to be lowered again.
  GameObject* lemonCup = LemonCup();
  GameObject* tapped = _touchObj.get();
  if (lemonCup == nullptr || tapped == nullptr) return;
  engine::Ref<GameObject> lemonCupRef = lemonCup;
  engine::Ref<GameObject> tappedRef = tapped;
  // Each timer runs on a cup's transform, where OnDestroy stops it, and the references are
  // resolved again when it fires, in case a cup has gone by then.
  tw::RunTween(&lemonCup->transform(), tw::Callback(kRevealDelay, [this, lemonCupRef] {
                 GameObject* cup = lemonCupRef.get();
                 if (cup == nullptr) return;
                 ShowLemonUnder(cup);
                 tw::RunTween(&cup->transform(), tw::MoveByY(kMoveTime, kLiftY, tween::Ease::Unset));
               }));
  tw::RunTween(&tapped->transform(), tw::Callback(kDropDelay, [this, lemonCupRef, tappedRef] {
                 if (GameObject* cup = lemonCupRef.get()) {
                   // The drop goes to an absolute height while the lifts are relative, so both
                   // cups land at kDownY however far they were raised.
                   tw::RunTween(&cup->transform(), tw::MoveToY(kMoveTime, kDownY, tween::Ease::OutQuad));
                 }
                 if (GameObject* cup = tappedRef.get()) {
                   tw::RunTween(&cup->transform(), tw::MoveToY(kMoveTime, kDownY, tween::Ease::OutQuad))
                       .OnComplete([this] { GoToPlay(); });
                 }
               }));
}

void KorvelLevelScript_10::ChangeState(int state) {
  switch (state) {
    case 0: StartFunction(); break;
    case 1: PlayFunction(); break;
    case 2: GuessFunction(); break;
    case 3: ResultFunction(); break;
    default: break;
  }
}

GameObject* KorvelLevelScript_10::LemonCup() const {
  for (const auto& cup : cups) {
    SingleTouchElement* tap = TapOf(cup.get());
    if (tap != nullptr && tap->index == lemonIndex) return cup.get();
  }
  return nullptr;
}

void KorvelLevelScript_10::ShowLemonUnder(GameObject* cup) {
  GameObject* l = lemon.get();
  if (l == nullptr || cup == nullptr) return;
  Vector3 p = l->transform().position();
  // Only x follows the cup. The lemon keeps its own height and depth, so the cup can rise off it
  // without carrying it along.
  p.x = cup->transform().position().x;
  l->transform().SetPosition(p);
  l->SetActive(true);
}

void KorvelLevelScript_10::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::RequireList(problems, "cups", cups, 3);
  // PlayAnim picks and wraps its indexes within 0 to 2, so a fourth cup would never take part in a
  // swap.
  if (cups.size() > 3) problems.push_back("cups: the shell game swaps exactly three cups");
  RequireTapElements(problems, "cups", cups);
  levelkit::Require(problems, "lemon", lemon.get() != nullptr);
  bool hidden = false;
  for (const auto& cup : cups) {
    SingleTouchElement* tap = TapOf(cup.get());
    // If no cup carried lemonIndex, every guess would be wrong and ResultFunction would return at
    // once, having no lemon cup to reveal.
    if (tap != nullptr && tap->index == lemonIndex) hidden = true;
  }
  if (!hidden) problems.push_back("lemonIndex: no cup's SingleTouchElement has index " + std::to_string(lemonIndex));
}

// [SECTION] Counting

namespace {


engine::Text* CountLabel() {
  UiControllers* ui = UiControllers::Instance;
  const size_t index = static_cast<size_t>(KorvelLevelScript_11::kCountLabel);
  if (ui == nullptr || ui->_arrTextShowCountNum.size() <= index) return nullptr;
  return ui->_arrTextShowCountNum[index].get();
}

// Left of the picture, where the overlay shows its counter.
Vector2 LabelPointBeside(GameObject* picture) {
  Vector3 p = picture->transform().position();
  return levelkit::ScreenOf(Vector2(p.x + KorvelLevelScript_11::kLabelOffsetX, p.y));
}

void ShowCount(engine::TextMesh* mesh, int count) {
  if (mesh == nullptr) return;
  mesh->enabled = true;
  mesh->text = std::to_string(count);
}

}  // namespace

void KorvelLevelScript_11::Start() {
  // The authored counts are kept because play counts _numOne and _numTwo down; ResetLv restores
  // them from these copies.
  tempNumOne = _numOne;
  tempNumTwo = _numTwo;
  if (GameObject* one = _image_One.get()) initPos_1 = one->transform().position();
  if (GameObject* two = _image_Two.get()) initPos_2 = two->transform().position();
}

void KorvelLevelScript_11::Update() {
  GameControllers* gc = GameControllers::Instance;
  if (gc == nullptr || gc->_checkComplete || _checkDone || DialogOpen()) return;
  if (!levelkit::In().GetMouseButtonUp(0)) return;
  GameObject* picked = gc->_curentObject.get();
  if (picked == nullptr) return;
  GameObject* one = _image_One.get();
  GameObject* two = _image_Two.get();
  if (one != nullptr && picked->name() == one->name()) TapOne();
  if (two != nullptr && picked->name() == two->name()) TapTwo();
  // With counts of 2 and 3, two taps on the first picture and then three on the second bring
  // _numTwo to 0 and win. After a mistake ResetLv has already restored _numTwo, so with a positive
  // authored count the same tap is not also judged right.
  if (_numTwo <= 0) {
    VerdictAt(true, two);
    _checkDone = true;
    if (engine::Text* copy = _txt_2.get()) tw::RunTween(copy->transform(), tw::RemoveSelf(kCopyLifetime));
  }
}

void KorvelLevelScript_11::TapOne() {
  GameObject* one = _image_One.get();
  _count_1 += 1;
  _numOne -= 1;
  if (engine::Text* label = CountLabel()) {
    if (!label->gameObject()->activeSelf()) UiControllers::Instance->ShowCountLabel(kCountLabel, LabelPointBeside(one));
    label->text = std::to_string(_count_1);
  }
  ShowCount(_text_One.get(), _count_1);
  // Going below zero means one tap too many: a count of 2 allows two taps, and the third gives -1.
  // The verdict is placed before ResetLv moves the pictures back.
  if (_numOne < 0) {
    VerdictAt(false, one);
    ResetLv();
  }
}

void KorvelLevelScript_11::TapTwo() {
  GameObject* two = _image_Two.get();
  _count_2 += 1;
  engine::Text* label = CountLabel();
  UiControllers* ui = UiControllers::Instance;
  // The second counter is cloned from the first one's label on the first tap and then reused. A
  // non-null label already implies that ui exists, because CountLabel returns null without it.
  if (_txt_2.get() == nullptr && label != nullptr && ui->_panelGamePlay.get() != nullptr) {
    GameObject* copy = engine::Instantiate(*label->gameObject(), ui->_panelGamePlay.get());
    _txt_2 = copy->GetComponent<engine::Text>();
    const engine::Canvas* canvas = label->canvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.f;
    const Vector2 at = LabelPointBeside(two);
    // Screen coordinates are divided by the canvas scale before use: a point at (300, 600) with a
    // scale of 2 becomes (150, 300).
    copy->transform().SetPosition(Vector3(at.x / scale, at.y / scale, 0.f));
    copy->SetActive(true);
  }
  if (engine::Text* copy = _txt_2.get()) copy->text = std::to_string(_count_2);
  ShowCount(_text_Two.get(), _count_2);
  _numTwo -= 1;
  // The first picture must be finished before the second is touched, so a tap here with _numOne
  // still at 1 is wrong and restarts both counts.
  if (_numOne > 0) {
    VerdictAt(false, two);
    ResetLv();
  }
}

void KorvelLevelScript_11::ResetLv() {
  _count_1 = 0;
  _count_2 = 0;
  // The cloned label is emptied, not destroyed, so the next TapTwo writes into the same object.
  if (engine::Text* copy = _txt_2.get()) copy->text.clear();
  if (engine::Text* label = CountLabel()) label->text.clear();
  _numOne = tempNumOne;
  _numTwo = tempNumTwo;
  if (GameObject* one = _image_One.get()) one->transform().SetPosition(initPos_1);
  if (GameObject* two = _image_Two.get()) two->transform().SetPosition(initPos_2);
  for (engine::TextMesh* mesh : {_text_One.get(), _text_Two.get()}) {
    if (mesh == nullptr) continue;
    // The meshes are switched off as well as emptied; ShowCount enables each one again on the next
    // tap of its picture.
    mesh->enabled = false;
    mesh->text.clear();
  }
}

// Swaps the two pictures' places; nothing schedules it in the current templates.
void KorvelLevelScript_11::SetColorImage() {
  GameObject* one = _image_One.get();
  GameObject* two = _image_Two.get();
  if (one == nullptr || two == nullptr) return;
  const Vector3 p = one->transform().position();
  one->transform().SetPosition(two->transform().position());
  two->transform().SetPosition(p);
}

void KorvelLevelScript_11::LinkTemplatePaths(GameObject&, std::vector<std::string>& problems) {
  levelkit::Require(problems, "_image_One", _image_One.get() != nullptr);
  levelkit::Require(problems, "_image_Two", _image_Two.get() != nullptr);
  // _txt_2 is not checked here because TapTwo creates it during play.
  levelkit::Require(problems, "_text_One", _text_One.get() != nullptr);
  levelkit::Require(problems, "_text_Two", _text_Two.get() != nullptr);
}
