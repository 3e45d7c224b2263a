#pragma once
// Scenes are builder functions registered by build index and name; loads and unloads are asynchronous.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

struct Scene {
    int handle = -1;          // unique per loaded instance; -1 for none
    int buildIndex = -1;
    std::string name;
    bool isLoaded = false;
    bool IsValid() const { return handle >= 0; }
};

class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(int buildIndex, std::string name, Builder build);
    static void ClearRegistry();
    static int BuildIndexOf(std::string_view name);   // -1 when unknown
    static std::string NameOf(int buildIndex);

    // The load takes effect at the scene step of a later frame. Unknown scenes log an error and return a done
    // operation.
    static AsyncOperationPtr LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single) { LoadSceneAsync(buildIndex, mode); }
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single) { LoadSceneAsync(name, mode); }
    // Unloading a scene that is not loaded logs a warning and returns a done operation.
    static AsyncOperationPtr UnloadSceneAsync(int buildIndex);
    static AsyncOperationPtr UnloadSceneAsync(std::string_view name);

    // Builds a scene at once (tests and the program's start); single mode clears everything first.
    static void LoadSceneNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene GetActiveScene();
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();
    static Scene GetSceneAt(int i);
    // A pending load counts as loaded and a pending unload as unloaded.
    static bool IsLoaded(std::string_view name);
    static bool IsLoaded(int buildIndex);
    static std::vector<std::string> LoadedNames();
    // Any load or unload waiting for its frame.
    static bool HasPending();

    // The frame's scene step (step 8); installed into the world by the scene manager itself.
    static void Step();
    static void Install();
};

} // namespace engine
