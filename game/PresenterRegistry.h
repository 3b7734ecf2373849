#pragma once

#include <vector>

#include "framework/SPlayer.h"

// Every presenter of the game, in the order their classes are listed; the start-up creates
// them in this order and sorts them (stably) by descending Priority().
const std::vector<Orvane::PresenterRegistration>& PresenterRegistry();
