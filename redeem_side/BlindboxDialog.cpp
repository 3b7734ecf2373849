/*
 * Stages the blind box from tap to granted chips. The box dialog builds two engine objects, wraps
 * them in UI graphs and drives them from its frame update, first with an idle turn and then, once
 * a tap sets `_opening`, along a timeline measured by `_openTime`. At the end of that timeline the
 * presenter is asked to spend a box; its answer decides whether the reward dialog opens or a tip
 * appears. The reward dialog draws its chips on entering and holds them in `_randomChipList`,
 * which both the cards and the claim read. Nothing is granted until the claim runs.
 */
#include "redeem_side/BlindboxDialog.h"

#include <algorithm>
#include <string>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/LevelTemplate.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "framework/SAudioManager.h"
#include "framework/TweenTool.h"
#include "game/BigTips.h"
#include "game/CoreDataPresenter.h"
#include "redeem/RedeemEventTrack.h"
#include "redeem/XRedeemConfigAdapter.h"
#include "redeem/XRedeemPresenter.h"
#include "redeem_side/BlindboxHelper.h"
#include "redeem_side/BlindboxPresenter.h"
#include "redeem_side/SkinChipInitMgr.h"
#include "redeem_side/SkinUtil.h"
#include "sdk/AdSdkIdentify.h"
#include "sdk/AdSdkPresenter.h"
#include "tween/Ease.h"
#include "ui/Component.h"
#include "ui/Controller.h"
#include "ui/GoWrapper.h"
#include "ui/Package.h"
#include "ui/Text.h"
#include "ui/Transition.h"

namespace {

// A null parent, a parent that is not a component and a child of another type all come out as
// nullptr, since dynamic_cast of a null pointer gives null. Callers need only the one test.
template <class T>
T* Child(ui::Object* parent, const std::string& path) {
  auto* com = dynamic_cast<ui::Component*>(parent);
  return com != nullptr ? dynamic_cast<T*>(com->GetChildByPath(path)) : nullptr;
}

engine::GameObject* FindChild(engine::GameObject& root, const char* name) {
  engine::Transform* t = root.transform().Find(name);
  return t != nullptr ? t->gameObject() : nullptr;
}

void SetSprite(engine::GameObject* obj, const std::string& sprite) {
  if (obj == nullptr) return;
  if (auto* sr = obj->GetComponent<engine::SpriteRenderer>()) sr->SetSprite(sprite);
}

}  // namespace

// [SECTION] BoxCube

void BoxCube::Register() { engine::ComponentRegistry::Register<BoxCube>("BoxCube"); }

const std::string& BoxCube::TextureOf(RedeemGameType game) const {
  // Static because the function returns a reference; a plain local string would be gone before the
  // caller could read it.
  static const std::string kNone;  // shared empty text, no run state
  switch (game) {
    case RedeemGameType::ML: return ML;
    case RedeemGameType::FF: return FF;
    case RedeemGameType::RB: return RB;
    case RedeemGameType::LOL: return LOL;
    case RedeemGameType::PM: return PM;
    case RedeemGameType::BS: return BS;
    case RedeemGameType::LM: return LM;
    case RedeemGameType::CC: return CC;
    case RedeemGameType::CD: return CD;
    case RedeemGameType::Error: break;
  }
  return kNone;
}

void BoxCube::UpdateGameTexture() {
  const std::string& texture = TextureOf(BlindboxHelper::MainGame());
  if (texture.empty()) return;
  SetSprite(box.get(), texture);
  SetSprite(gai.get(), texture);
}

// [SECTION] BlindboxDialog

void BlindboxDialog::OnInit() {
  SetContentWith(XRedeemHelper::redeemPkgV6, kPage, FixMode::Full);
  SetFrameUpdate(true);  // the box turns and opens on the dialog's frames
}

void BlindboxDialog::OnEnter() {
  ui::Component* content = contentPane();
  _btnBack = content->GetChild("btnBack");
  _btnOpen = content->GetChild("btnOpen");
  _blindbox = dynamic_cast<ui::Graph*>(content->GetChild("blindbox"));
  _lightHolder = dynamic_cast<ui::Graph*>(content->GetChild("blindboxLight"));
  _select = content->GetChild("select");
  _finger = content->GetChild("finger");
  if (ui::Object* select = _select.get()) select->SetVisible(false);
  // The flag is set before the attempt, so a failed build is not tried again by this dialog
  // object.
  if (!_isInitBox) {
    _isInitBox = true;
    InitBox();
  }
  BlindboxPresenter& box = BlindboxPresenter::Instance();
  if (ui::Object* finger = _finger.get()) finger->SetVisible(box.OpenNum() == 0);
  // With no box to spend the dialog still shows its turning box, but the opening cannot be started
  // from the button.
  if (ui::Object* open = _btnOpen.get(); open != nullptr && box.BlindBoxNum() <= 0) {
    open->SetGrayed(true);
    open->SetTouchable(false);
  }
}

void BlindboxDialog::InitBox() {
  BoxCube::Register();
  engine::GameObject* box = engine::LevelTemplates::Instantiate(BlindboxHelper::kBoxTemplate);
  engine::GameObject* light = engine::LevelTemplates::Instantiate(BlindboxHelper::kLightTemplate);
  // Both or neither: if one template fails, the other is destroyed and the refs stay empty. Later
  // steps test the refs, so the opening can still run its course and spend the box without a
  // picture.
  if (box == nullptr || light == nullptr) {
    engine::Log::Error(std::string("BlindboxDialog: the templates ") + BlindboxHelper::kBoxTemplate + " and " +
                       BlindboxHelper::kLightTemplate + " did not both build; the dialog shows no box");
    if (box != nullptr) engine::Destroy(box);
    if (light != nullptr) engine::Destroy(light);
    return;
  }
  _box = box;
  _light = light;
  box->transform().SetPosition({kWorldX, 0.f, 0.f});
  light->transform().SetPosition({kWorldX, -1000.f, 0.f});
  if (auto* cube = box->GetComponent<BoxCube>()) cube->UpdateGameTexture();
  _openLight = FindChild(*box, "box_open_light");
  _openPower = FindChild(*box, "openpower");
  _gai = FindChild(*box, "gai");
  if (engine::GameObject* o = _openLight.get()) o->SetActive(false);
  if (engine::GameObject* o = _openPower.get()) o->SetActive(false);
  // The lid's resting height. The opening sets the lid to this plus an offset instead of adding to
  // its current height, so the rise does not depend on the number of frames.
  if (engine::GameObject* lid = _gai.get()) _lidY = lid->transform().localPosition().y;
  if (ui::Graph* holder = _lightHolder.get()) ui::GoWrapper::Wrap(*holder, light, kViewScale);
  if (ui::Graph* holder = _blindbox.get()) {
    holder->SetVisible(true);
    ui::GoWrapper::Wrap(*holder, box, kViewScale);
  }
}

void BlindboxDialog::InitTouchListener() {
  AddButtonClick("btnBack", [this] { Close(); });
  AddButtonClick("btnOpen", [this] { OnOpenClick(); });
}

void BlindboxDialog::OnOpenClick() {
  // A second call would set `_openTime` back to zero and start the timeline again.
  if (_opening) return;
  _opening = true;
  _openTime = 0.f;
  // Blocks the whole dialog, btnBack included, so that a tap cannot close it between the start of
  // the opening and the spending of the box.
  SetTouchable(false);
  BlindboxPresenter& presenter = BlindboxPresenter::Instance();
  if (presenter.OpenNum() == 0) RedeemEventTrack::TrackGuideEventV6(11);
  if (ui::Object* finger = _finger.get()) finger->SetVisible(false);
  SAudioManager::PlayUISoundLimit(engine::AudioClips::Load(BlindboxHelper::kBoxAudio), BlindboxHelper::kBoxAudio,
                                  kSoundLimit, 1);
  if (engine::GameObject* box = _box.get()) {
    if (auto* animator = box->GetComponent<engine::Animator>()) animator->SetBool("IsPlay", true);
    // The angle the idle turn had reached; the fast spin starts from it, so the box does not jump
    // about its up axis.
    _startY = box->transform().eulerAngles().y;
  }
  if (engine::GameObject* o = _openPower.get()) o->SetActive(true);
}

void BlindboxDialog::OnUpdate(float dt) {
  SDialogXRedeemV6<BlindboxDialog>::OnUpdate(dt);
  engine::GameObject* box = _box.get();
  if (!_opening) {
    // The idle turn about the up axis.
    if (box != nullptr) {
      engine::Vector3 e = box->transform().eulerAngles();
      // 360 / 5 gives 72 degrees a second, or 1.2 degrees for a frame of 1/60 s. Scaling by dt
      // keeps the speed the same at any frame rate.
      box->transform().SetEulerAngles({e.x, e.y + 360.f / kTurnSeconds * dt, e.z});
    }
    return;
  }
  _openTime += dt;
  if (box != nullptr) {
    // Held at 1 after the spin's half second, so the box keeps its final pose while the rest of
    // the timeline runs.
    const float t = std::min(_openTime / kOpenTurnSeconds, 1.f);
    const float k = tween::Evaluate(tween::Ease::InOutSine, t, 1.f);
    // Two full turns while the tilt on x and z goes from 8 degrees to 0. At 0.25 s, t and k are
    // both 0.5, giving a tilt of 4 and a turn of 360; at the end the box faces the way it did at
    // the tap.
    box->transform().SetEulerAngles({8.f - 8.f * k, _startY + 720.f * k, 8.f - 8.f * k});
  }
  if (engine::GameObject* lid = _gai.get()) {
    engine::Vector3 p = lid->transform().localPosition();
    // A linear rise of 0.8 over 0.7 s: at 0.35 s the lid is 0.4 above its rest, and from 0.7 s on
    // it stays at 0.8.
    p.y = _lidY + 0.8f * std::min(_openTime / kOpenLightDelay, 1.f);
    lid->transform().SetLocalPosition(p);
  }
  // The light comes on as the lid reaches its top. The activeSelf test keeps later frames from
  // activating it again.
  if (_openTime >= kOpenLightDelay) {
    if (engine::GameObject* o = _openLight.get(); o != nullptr && !o->activeSelf()) o->SetActive(true);
  }
  // `_finished` lets this happen once. A further frame after the delay would otherwise call Cost
  // again and could spend a second box.
  if (_openTime >= kRewardDelay && !_finished) FinishOpening();
}

void BlindboxDialog::FinishOpening() {
  _finished = true;
  // The reward follows only a box that was spent: nothing to show for one that was not.
  if (BlindboxPresenter::Instance().Cost()) {
    BlindboxRewardDialog::OpenDialog();
  } else {
    BigTips::ShowTips(ResultCode::NotEnough);
  }
  // Needed in both cases: the tap made the dialog untouchable and nothing here turns touch back
  // on.
  Close();
}

// Called from both OnExit and OnClose. Emptying `_box` and `_light` at the end lets a second call
// find nothing to destroy. The graphs let go of the objects first, so neither still wraps one that
// is being destroyed.
void BlindboxDialog::DestroyBox() {
  if (ui::Graph* holder = _blindbox.get()) ui::GoWrapper::Unwrap(*holder);
  if (ui::Graph* holder = _lightHolder.get()) ui::GoWrapper::Unwrap(*holder);
  for (engine::GameObject* obj : {_box.get(), _light.get()}) {
    if (obj != nullptr) {
      obj->SetActive(false);
      engine::Destroy(obj);
    }
  }
  _box = {};
  _light = {};
}

void BlindboxDialog::OnExit() { DestroyBox(); }

void BlindboxDialog::OnClose() { DestroyBox(); }

// [SECTION] BlindboxRewardDialog

void BlindboxRewardDialog::OnInit() {
  // ShowCards builds card picture addresses in this package, so it is added before any card is
  // filled.
  ui::Package::AddPackage(std::string("ui/") + XRedeemHelper::commonPkg);
  SetContentWith(XRedeemHelper::redeemPkgV6, kPage, FixMode::Center);
}

void BlindboxRewardDialog::OnEnter() {
  ui::Component* content = contentPane();
  _btnFree = content->GetChild("m_btnFree");
  _btnVideo = content->GetChild("m_btnVideo");
  SkinChipPresenter& chips = SkinChipPresenter::Instance();
  // The flag is set only by a claim, so a newcomer's draw comes from the newbie list until one has
  // been claimed.
  _isNewGuide = !chips.finishNewGuideReward();
  // At least one chip is asked for, even when the configured count is zero or negative.
  const int count = std::max(1, CoreDataPresenter::GameCoreConfig().blindGetCnt);
  _randomChipList = _isNewGuide ? chips.GetMoreNewbieRewardList(count) : chips.GetMoreRandomChipList(-1, count, true);
  ShowCards();
  if (ui::Controller* state = content->GetController("free_state")) state->SetSelectedPage("free");
}

void BlindboxRewardDialog::ShowCards() {
  ui::Component* content = contentPane();
  const int shown = std::min<int>(static_cast<int>(_randomChipList.size()), kMaxCards);
  if (ui::Controller* c = content->GetController("reward_count"))
    c->SetSelectedPage("reward_" + std::to_string(std::max(shown, 1)));
  _cards.clear();
  for (int i = 0; i < shown; ++i) {
    auto* card = dynamic_cast<ui::Component*>(content->GetChild("card_" + std::to_string(i + 1)));
    // A missing card is skipped but keeps its slot, because positions are worked out from `i`.
    if (card == nullptr) continue;
    const SkinChipRewardEntry& entry = _randomChipList[static_cast<std::size_t>(i)];
    if (auto* text = Child<ui::TextField>(card, "chipCount"))
      text->SetText(SkinUtil::ToValueString(entry.rewardChipCount));
    if (auto* loader = Child<ui::Loader>(card, "gameSkin")) {
      loader->SetURL("ui://" + std::string(XRedeemHelper::commonPkg) + "/" + entry.showEntry.cardUrl);
    }
    if (ui::Controller* level = card->GetController("level"); level != nullptr && !entry.showEntry.level.empty())
      level->SetSelectedPage(entry.showEntry.level);
    // The shown cards stand centred, three to a row.
    const int row = i / kCardsPerRow;
    // With 5 cards the second row holds min(3, 5 - 3) = 2. For cards 200 wide on a page 1080 wide
    // that row is 2 * 200 + 30 = 430 wide, so its cards start at x 325 and 555.
    const int inRow = std::min(kCardsPerRow, shown - row * kCardsPerRow);
    const float rowWidth = static_cast<float>(inRow) * card->width() + static_cast<float>(inRow - 1) * kCardGap;
    const float top = shown <= kCardsPerRow ? kSingleRowTop : kFirstRowTop;
    card->SetXY((content->width() - rowWidth) / 2.f + static_cast<float>(i % kCardsPerRow) * (card->width() + kCardGap),
                top + static_cast<float>(row) * (card->height() + kCardGap));
    _cards.emplace_back(card);
    card->SetVisible(false);
    // The tween's callback holds this ref and tests it, so a card that is gone by then is left
    // alone.
    ui::Ref<ui::Component> ref(card);
    // Each card comes kCardInterval after the one before (a fade to its own alpha is the wait).
    card->TweenFade(card->alpha(), kCardInterval * static_cast<float>(i)).OnComplete([ref] {
      ui::Component* c = ref.get();
      if (c == nullptr) return;
      c->SetVisible(true);
      if (ui::Transition* come = c->GetTransition("come")) come->Play();
      SAudioManager::PlayUISound(std::string("抽卡"));
    });
  }
  // The buttons follow one interval after the last card: with 3 cards, the last comes at 0.6 s and
  // the buttons start at 0.9 s.
  ShowButtons(kCardInterval * static_cast<float>(shown));
}

void BlindboxRewardDialog::ShowButtons(float delay) {
  for (ui::Object* btn : {_btnFree.get(), _btnVideo.get()}) {
    if (btn == nullptr) continue;
    // Scaling works about the pivot, so a centred one makes the button grow from its middle.
    btn->SetPivot(0.5f, 0.5f);
    btn->SetAlpha(0.f);
    btn->SetScale(0.f, 0.f);
    ui::Ref<ui::Object> ref(btn);
    btn->TweenFade(1.f, 0.25f).SetDelay(delay);
    // Grows slightly past full size, then settles back to 1 in a tenth of a second.
    btn->TweenScale(1.04f, 1.11f, 0.25f).SetDelay(delay).OnComplete([ref] {
      if (ui::Object* b = ref.get()) b->TweenScale(1.f, 1.f, 0.1f);
    });
  }
}

void BlindboxRewardDialog::InitTouchListener() {
  AddButtonClick("m_btnFree", [this] { OnClaim(); });
}

void BlindboxRewardDialog::OnClaim() {
  // The dialog stays up for its fade after the first claim; another call in that time must not
  // grant the chips again.
  if (_isRewarded) return;
  _isRewarded = true;
  BlindboxHelper::ShowSkinBtn();
  SkinChipPresenter& chips = SkinChipPresenter::Instance();
  // Goes through the drawn list and not `_cards`, so a reward whose card was missing from the page
  // is granted too. The grant comes before the animation and does not depend on it.
  for (const SkinChipRewardEntry& entry : _randomChipList) {
    chips.AddRewardChipCount(entry.gameType, entry.showEntry.skinChipId, entry.rewardChipCount,
                             SkinFromId::game_fullAd);
  }
  if (_isNewGuide) chips.set_finishNewGuideReward(true);
  if (ui::Graph* modal = modalLayer()) modal->SetAlpha(0.f);
  ui::Object* end = SkinChipInitMgr::EndNode();
  for (const ui::Ref<ui::Component>& card : _cards) {
    // Without a target button the cards simply do not fly.
    if (ui::Component* c = card.get(); c != nullptr && end != nullptr)
      Orvane::TweenTool::ShowIconFlyToEffect(c, end, 0.2f, nullptr);
  }
  for (ui::Object* btn : {_btnFree.get(), _btnVideo.get()}) {
    if (btn != nullptr) btn->TweenFade(0.f, 0.2f);
  }
  TweenFade(alpha(), 0.2f).OnComplete([this] { Close(); });
}

void BlindboxRewardDialog::OnClose() {
  // Waits for the close, so after a claim it comes behind the grant and the 0.2 s fade.
  GameSdk::AdSdkPresenter::Instance().CheckShowFull(Configure::Ad::SdkIdentify::fl_4);
}
