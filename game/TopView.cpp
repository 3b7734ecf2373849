#include "game/TopView.h"

#include <string>

#include "framework/LanguageMgr.h"
#include "game/LevelPresenter.h"

void TopView::Init() {
  text_Level = dynamic_cast<ui::TextField*>(GetChildByPath("Com_level.text_level"));
  text_Question = dynamic_cast<ui::TextField*>(GetChild("text_Question"));
  LevelPresenter::Instance().listener.OnLoadLevel(this, [this] { UpdateLevel(); });
  UpdateLevel();
}

void TopView::UpdateLevel() {
  LevelPresenter& level = LevelPresenter::Instance();
  if (ui::TextField* t = text_Level.get()) {
    t->SetVar("level", std::to_string(level.LevelNum()));
    t->FlushVars();
  }
  if (ui::TextField* q = text_Question.get()) {
    const std::string key = "KorvelQuestion_" + std::to_string(level.LevelID());
    std::string text;
    // A missing text was reported when the level loaded; the bar shows none.
    if (!Orvane::LanguageMgr::Instance().GetTextByKey(key, text)) text.clear();
    q->SetText(text);
  }
}

void TopView::RemoveListeners() { LevelPresenter::Instance().listener.Remove(this); }


void TopView::DisposeContent() {
  RemoveListeners();
  ui::Component::DisposeContent();
}
