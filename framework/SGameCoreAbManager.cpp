#include "framework/SGameCoreAbManager.h"

void SGameCoreAbManager::DebugLog(const std::string&) {}
