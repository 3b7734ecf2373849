/*
 * Builds toasts from a package item and runs their whole life as tweens. ShowTips resolves the
 * text, loads the package when needed and adds the label to the top UI layer; joining the stage
 * then starts the animation in OnAddedToStage. A session-wide list holds the counted toasts and
 * decides how far each one rises. A toast leaves that list by timer, removal or disposal,
 * whichever comes first, and may still be visible after that.
 */
#include "game/BigTips.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/Log.h"
#include "framework/LanguageMgr.h"
#include "framework/STopUILayer.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "ui/Package.h"
#include "ui/Stage.h"

using Orvane::tw;

BigTips* BigTips::ShowTips(ResultCode code) {
  const std::string name = ResultCodeName(code);
  std::string text;
  if (!Orvane::LanguageMgr::Instance().GetTextByKey(name, text)) text = name;
  if (Orvane::Util::IsLog) Orvane::Util::LogDebugValues("ShowTips", name, text);
  return ShowTips(text);
}

BigTips* BigTips::ShowTips(const std::string& message) {
  const std::string& url = *TipsConst::TipsPath;
  if (ui::Package::GetItemByURL(url) == nullptr) {
    // The package of the toast is loaded on first use; a path that still names nothing is
    // a build without the toast's package.
    const std::string prefix = "ui://";
    const size_t slash = url.find('/', prefix.size());
    if (url.rfind(prefix, 0) == 0 && slash != std::string::npos) {
      const std::string pkg = url.substr(prefix.size(), slash - prefix.size());
      if (ui::Package::GetByName(pkg) == nullptr) {
        try {
          ui::Package::AddPackage("ui/" + pkg);
        } catch (const std::exception& e) {
          // A failed load is only logged here; the second lookup below then throws, so callers see
          // one kind of error.
          engine::Log::Error(std::string("BigTips: ") + e.what());
        }
      }
    }
  }
  if (ui::Package::GetItemByURL(url) == nullptr) throw std::logic_error("需要适配tips的路径");
  BigTips* tips = ui::Package::CreateObjectFromURL<BigTips>(url);
  tips->SetName(TipsConst::TipsName);
  tips->SetTitle(message);
  Orvane::STopUILayer::instance()->AddChild(tips);
  return tips;
}

void BigTips::ClearBigTips() {
  bigTipsList->clear();
  if (!ui::Stage::HasCurrent()) return;
  try {
    ui::Root* root = ui::Root::inst();
    if (root == nullptr || root->isDisposed()) return;
    Orvane::STopUILayer* layer = Orvane::STopUILayer::instance();
    if (layer == nullptr || layer->isDisposed()) return;
    // Backwards, so a child that leaves the layer does not shift the indexes still to visit.
    // Matching by name also catches toasts that have already left the count.
    for (int i = layer->numChildren() - 1; i >= 0; --i) {
      ui::Object* child = layer->GetChildAt(i);
      if (child != nullptr && !child->isDisposed() && child->name() == TipsConst::TipsName) child->Dispose();
    }
  } catch (const std::exception& e) {
    if (Orvane::Util::IsLog) engine::Log::Error(std::string("ClearBigTips: ") + e.what());
  }
}

std::vector<BigTips*> BigTips::countedTips() {
  std::vector<BigTips*> out;
  for (const auto& ref : *bigTipsList) {
    if (BigTips* t = ref.get()) out.push_back(t);
  }
  return out;
}

void BigTips::OnConstruct() {
  ui::Label::OnConstruct();
  onAddedToStage().Add([this] { OnAddedToStage(); });
  onRemovedFromStage().Add([this] { CostCount(); });
  onDisposed().Add([this] { CostCount(); });
}

void BigTips::CostCount() {
  if (isCostCount) return;
  isCostCount = true;
  std::erase_if((*bigTipsList), [this](const ui::Ref<BigTips>& r) { return r.get() == nullptr || r.get() == this; });
}

void BigTips::OnAddedToStage() {
  std::erase_if((*bigTipsList), [](const ui::Ref<BigTips>& r) { return r.get() == nullptr; });
  if (bigTipsList->size() > 1) {
    BigTips* newest = bigTipsList->back().get();
    bigTipsList->pop_back();
    // It is already popped, so its later removal must not count again. Stopping its tweens also
    // cancels its pending timer and rise before the quick fade.
    newest->isCostCount = true;
    tw::StopAllTween(newest);
    tw::RunTween(newest, tw::AlphaTo(0.1f, 0.f));
    tw::RunTween(newest, tw::RemoveSelf(0.1f));
  }

  SetTouchable(false);
  // Taken before this toast joins, so it is 0 or 1. With a root height of 1000 the first moves by
  // -100 and the second by -80.
  const int n = static_cast<int>(bigTipsList->size());
  bigTipsList->emplace_back(this);

  ui::Root* root = ui::Root::inst();
  const float rootW = root->width();
  const float rootH = root->height();
  SetWidth(rootW);
  SetPivot(0.5f, 0.5f, true);
  SetAlpha(0.f);
  SetScale(1.f, 0.1f);
  SetXY(rootW * 0.5f, rootH * TipsConst::TipsHeightPercent);

  tw::RunTween(this, tw::AlphaTo(0.1f, 1.f));
  tw::RunTween(this, tw::ScaleTo(0.2f, 1.f, tw::Ease::OutBack));
  const float dy = static_cast<float>(std::min(n, 15)) * 20.f - rootH * 0.1f;
  tw::RunTween(this, tw::MoveBy(1.2f, 0.f, dy, tw::Ease::OutSine)->SetDelay(0.3f));
  // The place is freed after 1 second, while the toast stays until its fade ends at about 1.7, so
  // a new toast can start at the first position meanwhile.
  tw::RunTween(this, tw::Callback(1.f, [this] { CostCount(); }));
  tw::RunTween(this, tw::Sequence({tw::Delay(1.5f), tw::AlphaTo(0.2f, 0.f), tw::RemoveSelf()}));
}
