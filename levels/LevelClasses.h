#pragma once

// Registers the component classes that level templates may name (once; later calls do
// nothing).
void RegisterLevelClasses();
