#pragma once

// Registers the component classes that level templates may name with the live engine's
// registry, and binds the level UI classes to their addresses on the live stage. Both die
// with their owner, so every engine (the main scene's Awake) registers again; a second call
// under the same engine does nothing new.
void RegisterLevelClasses();
