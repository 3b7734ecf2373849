/*
 * Tags the header templates' trace lines for the debug log, keeping Util.h out of that header.
 */
#include "framework/SGameCoreAbManager.h"

#include "framework/Util.h"

void SGameCoreAbManager::DebugLog(const std::string& text) {
  Orvane::Util::LogDebugValues("GameCoreAbManager", text);
}
