#pragma once

namespace engine {
class SceneManager;
}

// Registers the game's scenes: "LoadingScene" (the first one opened) and "MainScene".
void RegisterGameScenes(engine::SceneManager& scenes);
