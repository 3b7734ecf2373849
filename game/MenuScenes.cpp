/*
 * Builds the level-select scene and its play scene in code, object by object, and registers both
 * builders under their scene names. The menu builder makes the widgets and hands them to a
 * MenuControl, whose Start later fills the grid and hooks the buttons. The play builder sets up a
 * GameControllers with effects and a list of level template paths, then puts its own buttons on
 * the panels of the main game's overlay and binds them to that controller. The two scenes share
 * the small widget helpers, the sound set-up and the stored language.
 */
#include "game/MenuScenes.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LegacyUi.h"
#include "engine/LevelTemplate.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "framework/SceneComponents.h"
#include "framework/SoundManager.h"
#include "game/FileControl.h"
#include "game/KeySave.h"
#include "game/MainScene.h"
#include "game/MenuControl.h"
#include "levels/GameControllers.h"
#include "levels/LevelClasses.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The grid's size, and so the number of levels the play scene offers.
constexpr int kLevelCount = 20;

// Canvas space is 1080 x 1920 with the origin at the bottom left.
GameObject* Place(GameObject* parent, const char* name, Vector2 pos) {
  // The position is local to the parent: under the canvas it is a canvas point, under a panel an
  // offset from that panel. CloseVideos at (390, 290) in a panel at (540, 960) ends up at (930,
  // 1250).
  GameObject* go = GameObject::Create(name);
  go->SetParent(parent, false);
  go->transform().SetLocalPosition(Vector3(pos.x, pos.y, 0.f));
  return go;
}

engine::Text* Label(GameObject* parent, const char* name, Vector2 pos, Vector2 size, const char* text, int fontSize) {
  auto* t = Place(parent, name, pos)->AddComponent<engine::Text>();
  t->size = size;
  t->text = text;
  t->fontSize = fontSize;
  // A button's label covers its whole area, so it must let taps through to the button beneath.
  t->raycastTarget = false;
  t->color = engine::Color(0.13f, 0.13f, 0.13f, 1.f);
  return t;
}

engine::Button* Btn(GameObject* parent, const char* name, Vector2 pos, Vector2 size, const char* text,
                    engine::Color color) {
  // The image gives the button its visible area, and the label is a child of the same size. An
  // empty text makes no label at all; a null one is not allowed, since its first character is
  // read.
  GameObject* go = Place(parent, name, pos);
  auto* img = go->AddComponent<engine::Image>();
  img->size = size;
  img->color = color;
  if (text[0] != '\0') Label(go, "Text", Vector2(0.f, 0.f), size, text, 44);
  return go->AddComponent<engine::Button>();
}

// A choice marker: a bar under the chosen button (the menu moves the marker onto it).
GameObject* Marker(GameObject* parent, const char* name, Vector2 pos, float width, float halfHeight) {
  GameObject* marker = Place(parent, name, pos);
  // The marker object itself sits on the button's centre and only the bar is shifted down, so the
  // menu can copy a button's position straight onto it. For a half height of 55 the bar's centre
  // is at -69, which leaves 8 units between the button's lower edge and the 12-unit bar.
  auto* bar = Place(marker, "Bar", Vector2(0.f, -halfHeight - 14.f))->AddComponent<engine::Image>();
  bar->size = Vector2(width, 12.f);
  bar->color = engine::Color(0.13f, 0.13f, 0.13f, 1.f);
  bar->raycastTarget = false;
  return marker;
}

// The front end's click-and-music component; the first scene's one stays, later ones go.
void AddSoundManager() {
  GameObject* go = GameObject::Create("SoundManager");
  auto* music = go->AddComponent<engine::AudioSource>();
  music->loop = true;
  music->clip = engine::AudioClips::Load("audio/bg");
  // A second source, apart from the looping music one, with no clip set here.
  auto* sound = go->AddComponent<engine::AudioSource>();
  auto* sm = go->AddComponent<SoundManager>();
  sm->audSM = music;
  sm->audSS = sound;
  sm->audClick = engine::AudioClips::Load("audio/click");
  sm->audWin = engine::AudioClips::Load("audio/true");
}

// The play scene's levels: the templates of the main game's first play-order positions.
std::vector<std::string> LevelTemplatePaths(int count) {
  std::vector<std::string> paths;
  std::optional<nlohmann::ordered_json> doc = engine::Engine::Current().GetResources().LoadJson("config/level_config");
  // Points into doc, so it may be used only while doc lives; it stays null when the file, the key
  // or the array is absent.
  const nlohmann::ordered_json* rows = nullptr;
  if (doc && doc->is_object()) {
    auto it = doc->find("LevelDataInfos");
    if (it != doc->end() && it->is_array()) rows = &*it;
  }
  if (rows == nullptr) {
    engine::Log::Error("GamePlay: config/level_config has no \"LevelDataInfos\"; the play scene has no levels");
    return paths;
  }
  for (const auto& row : *rows) {
    // Counts the paths taken, not the rows read, so a row without a usable id doesn't use up a
    // place: with a count of 20 and a bad third row, the list runs on to row 21.
    if (static_cast<int>(paths.size()) >= count) break;
    // A row that isn't an object gets its own end(), which the next test passes over like a
    // missing id.
    auto id = row.is_object() ? row.find("id") : row.end();
    if (id != row.end() && id->is_number_integer()) paths.push_back(MainScene::LevelResourcePath(id->get<int>()));
  }
  return paths;
}

// Makes an empty object that carries nothing but its AutoDestroy time; it serves as the touch
// effect and stands in for a tick or cross whose template can't be built.
engine::GameObject* MakeEffect(GameObject* holder, const char* name) {
  GameObject* e = GameObject::Create(name);
  e->SetParent(holder, false);
  e->AddComponent<AutoDestroy>()->time = 0.5f;
  return e;
}

void BuildMenuScene(engine::Scene&) {
  AddSoundManager();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vector3(0.f, 0.f, -10.f));
  cam->AddComponent<engine::Camera>();
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  const engine::Color blue(0.23f, 0.55f, 1.f, 1.f);
  const engine::Color grey(0.62f, 0.62f, 0.62f, 1.f);

  // The level-button template stays inactive; its copies fill the grid.
  GameObject* templ = Place(canvas, "LevelTemplate", Vector2(0.f, 0.f));
  // MenuControl::Start switches its copies on one by one, so the template itself can stay hidden.
  templ->SetActive(false);
  auto* bt = templ->AddComponent<btLevel>();
  auto* bg = templ->AddComponent<engine::Image>();
  bg->size = Vector2(180.f, 180.f);
  bg->color = blue;
  bt->button = templ->AddComponent<engine::Button>();
  bt->numberText = Label(templ, "Number", Vector2(0.f, 0.f), Vector2(180.f, 180.f), "1", 64);
  // The lock and the number are children of the template, so each copy brings its own set along.
  GameObject* lock = Place(templ, "Lock", Vector2(0.f, 0.f));
  auto* lockImg = lock->AddComponent<engine::Image>();
  lockImg->size = Vector2(180.f, 180.f);
  lockImg->color = engine::Color(0.2f, 0.2f, 0.2f, 0.7f);
  bt->lockImage = lock;
  bt->unlockImage = Place(templ, "Unlock", Vector2(0.f, 0.f));

  // Centre of the first button. Four columns 200 apart give x = 240, 440, 640 and 840, centred on
  // the 1080-wide canvas; 20 levels make five rows, from y = 1500 down to 700. The 180-unit
  // buttons leave gaps of 20.
  GameObject* grid = Place(canvas, "Grid", Vector2(240.f, 1500.f));
  auto* menu = GameObject::Create("MenuControl")->AddComponent<MenuControl>();
  // MenuControl::Start reads these fields and the widget references set below, so they must be
  // filled in before it runs. Left at its default of 0, MaxLevel would give an empty grid.
  menu->MaxLevel = kLevelCount;
  menu->gridColumns = 4;
  menu->cellSize = Vector2(200.f, 200.f);
  menu->levelTemplate = bt;
  menu->levelParent = grid;

  // The "3" is a placeholder: Start replaces it with the stored key count.
  menu->keyText = Label(canvas, "KeyText", Vector2(900.f, 1820.f), Vector2(160.f, 90.f), "3", 56);
  menu->btnShowVideos = Btn(canvas, "ShowVideos", Vector2(760.f, 1820.f), Vector2(110.f, 90.f), "+", blue);
  menu->btnShowSettings = Btn(canvas, "ShowSettings", Vector2(120.f, 1820.f), Vector2(180.f, 90.f), "...", grey);

  // Built switched on and hidden by MenuControl::Start, whereas the settings panel is switched off
  // right here.
  GameObject* videos = Place(canvas, "VideosPanel", Vector2(540.f, 960.f));
  auto* vbg = videos->AddComponent<engine::Image>();
  vbg->size = Vector2(900.f, 700.f);
  vbg->color = engine::Color(1.f, 0.96f, 0.86f, 1.f);
  menu->videosPanel = videos;
  // Texts left empty here, on this panel and on the settings panel, are filled by RefreshLanguage
  // in the stored language.
  menu->videoText = Label(videos, "VideoText", Vector2(0.f, 120.f), Vector2(800.f, 200.f), "", 48);
  menu->btnWatchVideos = Btn(videos, "WatchVideos", Vector2(0.f, -150.f), Vector2(480.f, 130.f), "▶", blue);
  menu->btnCloseVideos = Btn(videos, "CloseVideos", Vector2(390.f, 290.f), Vector2(100.f, 100.f), "X", grey);

  GameObject* settings = Place(canvas, "SettingsPanel", Vector2(540.f, 960.f));
  auto* sbg = settings->AddComponent<engine::Image>();
  sbg->size = Vector2(900.f, 1100.f);
  sbg->color = engine::Color(1.f, 0.96f, 0.86f, 1.f);
  settings->SetActive(false);
  menu->settingsPanel = settings;
  menu->btnCloseSettings = Btn(settings, "CloseSettings", Vector2(390.f, 490.f), Vector2(100.f, 100.f), "X", grey);
  menu->musicText = Label(settings, "MusicText", Vector2(-250.f, 300.f), Vector2(300.f, 110.f), "", 52);
  menu->btnMusicOn = Btn(settings, "MusicOn", Vector2(50.f, 300.f), Vector2(180.f, 110.f), "On", blue);
  menu->btnMusicOff = Btn(settings, "MusicOff", Vector2(270.f, 300.f), Vector2(180.f, 110.f), "Off", grey);
  // Width and half height are those of the On button, 180 and 110 / 2 = 55. The Off button has the
  // same size, so the bar fits under either.
  menu->musicMarker = Marker(settings, "MusicMarker", Vector2(50.f, 300.f), 180.f, 55.f);
  menu->soundText = Label(settings, "SoundText", Vector2(-250.f, 120.f), Vector2(300.f, 110.f), "", 52);
  menu->btnSoundOn = Btn(settings, "SoundOn", Vector2(50.f, 120.f), Vector2(180.f, 110.f), "On", blue);
  menu->btnSoundOff = Btn(settings, "SoundOff", Vector2(270.f, 120.f), Vector2(180.f, 110.f), "Off", grey);
  menu->soundMarker = Marker(settings, "SoundMarker", Vector2(50.f, 120.f), 180.f, 55.f);
  menu->languageText = Label(settings, "LanguageText", Vector2(0.f, -80.f), Vector2(700.f, 110.f), "", 52);
  menu->btnLanguage1 = Btn(settings, "Language1", Vector2(-200.f, -240.f), Vector2(300.f, 120.f), "English", blue);
  menu->btnLanguage2 = Btn(settings, "Language2", Vector2(200.f, -240.f), Vector2(300.f, 120.f), "Türkçe", blue);
  // Starts under English; RefreshLanguage moves it to the stored language's button when the menu
  // starts.
  menu->languageMarker = Marker(settings, "LanguageMarker", Vector2(-200.f, -240.f), 300.f, 60.f);
}

void BuildGamePlayScene(engine::Scene&) {
  // The level templates and the overlay name the level runtime's classes.
  RegisterLevelClasses();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(Vector3(0.f, 0.f, -10.f));
  cam->AddComponent<engine::Camera>();
  // The overlay's canvas renders through this one.
  GameObject::Create("UICamera")->AddComponent<engine::Camera>();
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  AddSoundManager();
  GameObject::Create("FileControl")->AddComponent<FileControl>();

  // Read once while the scene is built, so its button texts keep that language until the scene is
  // built again. Any stored value other than 0 means Turkish, as in the menu.
  const bool turkish = engine::Engine::Current().Prefs().GetInt(KeySave::KeyLanguage, 0) != 0;
  auto say = [turkish](const char* en, const char* tr) { return turkish ? tr : en; };
  const engine::Color blue(0.23f, 0.55f, 1.f, 1.f);
  const engine::Color grey(0.62f, 0.62f, 0.62f, 1.f);
  const engine::Color green(0.3f, 0.75f, 0.4f, 1.f);

  // Inactive parent for the effect objects, which the controller holds as its originals.
  GameObject* effects = GameObject::Create("[Effects]");
  effects->SetActive(false);
  auto* gc = GameObject::Create("GameControllers")->AddComponent<GameControllers>();
  gc->_effectTouch = MakeEffect(effects, "EffectTouch");
  // The main game's tick and cross, shown on the overlay below.
  auto mark = [effects](const char* path, const char* name) {
    // Falls back to an empty effect when the template gives nothing, so the controller gets an
    // object for both marks.
    GameObject* e = engine::LevelTemplates::Instantiate(path, effects);
    return e != nullptr ? e : MakeEffect(effects, name);
  };
  gc->_effectRight = mark(GameControllers::kEffectRightPath, "EffectRight");
  gc->_effectWrong = mark(GameControllers::kEffectWrongPath, "EffectWrong");
  // Set before the overlay is tried, so the controller has its level list even if the builder
  // stops below.
  gc->_ArrLevel = LevelTemplatePaths(kLevelCount);

  // The main game's in-level overlay (question, hint and complete panels) with the front
  // end's own buttons on its panels. The controller opens the level at its start.
  GameObject* overlay = engine::LevelTemplates::Instantiate(MainScene::kOverlayPath);
  if (overlay == nullptr) return;  // the loader has named the fault
  auto panel = [overlay](const char* name) {
    // A panel that isn't found is replaced by the overlay's root: the buttons still get a parent,
    // but they then show and hide with the whole overlay and not with their panel.
    engine::Transform* t = overlay->transform().Find(name);
    return t != nullptr ? t->gameObject() : overlay;
  };
  GameObject* play = panel("PanelGamePlay");
  GameObject* tips = panel("PanelTips");
  GameObject* done = panel("PanelCompleteLv");
  // Binds a tap to one GameControllers method. The lambda holds a bare pointer to the controller,
  // which is also passed as the listener's owner. Unlike MenuControl::Hook, this adds no click
  // sound of its own.
  auto hook = [gc](engine::Button* b, void (GameControllers::*op)()) {
    b->onClick.AddListener([gc, op] { (gc->*op)(); }, gc);
  };
  // The positions on these panels are written as canvas points, not as offsets from a panel's
  // centre like those in the menu, so moving an overlay panel shifts its buttons too.
  hook(Btn(play, "BtnHome", Vector2(130.f, 1840.f), Vector2(200.f, 100.f), say("Menu", "Menü"), grey),
       &GameControllers::Btn_BackHome);
  hook(Btn(play, "BtnReload", Vector2(350.f, 1840.f), Vector2(200.f, 100.f), say("Retry", "Tekrar"), grey),
       &GameControllers::Btn_Reload);
  hook(Btn(play, "BtnTips", Vector2(950.f, 1840.f), Vector2(200.f, 100.f), say("Hint", "İpucu"), blue),
       &GameControllers::Btn_Tips);
  gc->txtKey = Label(play, "TxtKey", Vector2(780.f, 1840.f), Vector2(120.f, 100.f), "3", 52);
  // Replaces the dark colour that Label gives by default with a light one; the completion text
  // below does the same.
  gc->txtKey->color = engine::Color(0.95f, 0.95f, 0.95f, 1.f);
  hook(Btn(tips, "BtnTipsOk", Vector2(540.f, 1250.f), Vector2(360.f, 130.f), say("OK", "Tamam"), blue),
       &GameControllers::Btn_OnPlay_Process);
  engine::Text* well =
      Label(done, "TxtComplete", Vector2(540.f, 1560.f), Vector2(900.f, 160.f), say("Well done!", "Aferin!"), 80);
  well->color = engine::Color(0.95f, 0.95f, 0.95f, 1.f);
  hook(Btn(done, "BtnNext", Vector2(540.f, 1360.f), Vector2(420.f, 140.f), say("Next", "Sonraki"), green),
       &GameControllers::Btn_OnPlay);
  hook(Btn(done, "BtnMenu", Vector2(540.f, 1200.f), Vector2(420.f, 120.f), say("Menu", "Menü"), grey),
       &GameControllers::Btn_BackHome);
}

}  // namespace

// Hands over the builders without running them. A name that is already registered keeps its
// present builder, so calling this again changes nothing.
void RegisterMenuScenes(engine::SceneManager& scenes) {
  if (!scenes.HasScene(MenuControl::kSceneName)) scenes.Register(MenuControl::kSceneName, BuildMenuScene);
  if (!scenes.HasScene(MenuControl::kPlaySceneName)) scenes.Register(MenuControl::kPlaySceneName, BuildGamePlayScene);
}
