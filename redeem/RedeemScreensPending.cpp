// Screens that are not part of the game yet are defined here as stand-ins: each call logs a
// warning ("redeem screen not available: <name>") and opens nothing. A screen's own file
// defines its function and removes it from here; today every screen has its own file.

#include "redeem/RedeemScreens.h"
