#pragma once

// The rating prompt: the gate that decides whether it may open (EvaluateMgr), and the record
// that remembers the player rated (EvaluatePresenter). The prompt itself is EvaluateDialog.

#include <string>

#include "framework/RecordFields.h"
#include "framework/SDataManager.h"
#include "framework/SPresenter.h"
#include "game/ResultCode.h"

namespace Presenter {

struct EvaluateData {
  static constexpr const char* kStoreName = "Presenter.EvaluateData";

  int evaluateGuide = 0;  // 1 once the player tapped a star

  static void DeclareFields(Orvane::RecordFields<EvaluateData>& f) {
    f.Field("evaluateGuide", &EvaluateData::evaluateGuide).Within(0, 1);
  }
};

}  // namespace Presenter

class EvaluatePresenter : public Orvane::Presenter<EvaluatePresenter> {
 public:
  void OnInit() override;
  std::string logTag() const override { return "EvaluatePresenter"; }

  int evaluateGuide() const { return _data->evaluateGuide; }
  // Stores the mark when it changes; saved at the end of the frame.
  void SetEvaluateGuide(int val);
  // Ok while the rate switch is on and the player has not rated, Evaluate_Ab_Close with the
  // switch off, Error once rated. The prompt's own gate is EvaluateMgr::AllowShowEvaluate.
  ResultCode AllowShowEvaluate(int type) const;

 private:
  Orvane::SDataOption<::Presenter::EvaluateData>* _option = nullptr;
  ::Presenter::EvaluateData* _data = nullptr;
};

class EvaluateMgr {
 public:
  // The preference that marks the prompt as shown; nothing in the game sets it, so the gate
  // follows the rate switch alone.
  static constexpr const char* kHasShowEvaluate = "__hasShowEvaluate";

  // True while the A/B rate switch is on and the preference is not 1.
  static bool AllowShowEvaluate();
  static void SetEvaluateGuide(int i);
};
