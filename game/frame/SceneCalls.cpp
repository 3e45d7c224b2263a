/*
 * Starts scene loads and unloads without keeping the operation handle, so callers cannot wait for
 * the end; SceneLoader's sequences do wait, behind the curtain.
 */
#include "game/frame/SceneCalls.h"

#include "engine/core/SceneManager.h"
#include "engine/net/Links.h"

using namespace engine;

void SceneCalls::Load_Scene(int index) { SceneManager::LoadSceneAsync(index, LoadSceneMode::Single); }
void SceneCalls::Load_AdditveScene(int index) { SceneManager::LoadSceneAsync(index, LoadSceneMode::Additive); }
void SceneCalls::UnLoad_AdditveScene(int index) { SceneManager::UnloadSceneAsync(index); }
void SceneCalls::Open_URL(const std::string& url) { Links::Open(url); }
