#include "economy/AwardHelper.h"

#include "economy/AwardPresenter.h"

void AwardHelper::Init(ui::Object* /*signBtn*/, ui::Object* tipEndNode) {
  State& state = *s_state;
  if (state.inited) return;
  state.inited = true;
  state.tipEndNode = tipEndNode;
  Award::AwardPresenter::Instance().CheckTask();
}

ui::Object* AwardHelper::tipEndNode() { return s_state->tipEndNode.get(); }

bool AwardHelper::inited() { return s_state->inited; }
