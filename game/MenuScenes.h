#pragma once

namespace engine {
class SceneManager;
}

// Registers the older front end's two scenes: "Menu" (the level grid and its panels) and
// "GamePlay" (its play scene's question source). Nothing on the main road opens them.
void RegisterMenuScenes(engine::SceneManager& scenes);
