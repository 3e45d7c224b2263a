// Whether a scene counts as loaded while loads and unloads are still queued: the answer agrees with the list of
// loaded names after every step of a sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// The position in this array is the scene's number, used for registering and for both lookups.
const char* const kNames[] = {"Menu", "City", "Hills"};

// One step of a scripted sequence. `scene` is ignored for 'f'.
struct Op {
    char kind;   // 'n' now, 's' single, 'a' additive, 'u' unload, 'f' one frame
    int scene;
};

struct SceneLoadedTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        SceneManager::ClearRegistry();
        // The scenes build nothing; only the bookkeeping of what is loaded matters.
        for (int i = 0; i < 3; ++i) SceneManager::Register(i, kNames[i], [] {});
    }
    void TearDown() override {
        World::reset();
        SceneManager::ClearRegistry();
    }
};

// The cases cover unloading a scene whose load is still queued, loading or unloading the same one
// twice, a single load after additive ones, and unloading a scene that was not asked for. No fixed
// answer is expected: IsLoaded by number, by name and the list of names just have to agree.
TEST_F(SceneLoadedTest, QueuedLoadsAndUnloadsCountAsTheyWillStand) {
    const std::vector<std::vector<Op>> cases = {
        {{'n', 0}, {'a', 1}, {'a', 2}, {'u', 1}},
        {{'n', 0}, {'a', 1}, {'f', 0}, {'u', 1}, {'a', 1}, {'s', 2}},
        {{'n', 0}, {'a', 1}, {'a', 1}, {'u', 1}, {'f', 0}, {'u', 1}},
        {{'n', 0}, {'u', 0}, {'u', 0}, {'a', 0}, {'f', 0}},
        {{'n', 1}, {'s', 0}, {'a', 1}, {'u', 2}, {'f', 0}, {'f', 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        // Each case needs an empty world and a fresh registry, as the fixture prepares them only
        // once per test.
        SetUp();
        for (size_t k = 0; k < cases[c].size(); ++k) {
            const Op& op = cases[c][k];
            switch (op.kind) {
            case 'n': SceneManager::LoadSceneNow(op.scene); break;
            case 's': SceneManager::LoadSceneAsync(op.scene, LoadSceneMode::Single); break;
            case 'a': SceneManager::LoadSceneAsync(op.scene, LoadSceneMode::Additive); break;
            case 'u': SceneManager::UnloadSceneAsync(op.scene); break;
            default: World::get().frame(1.0f / 60);
            }
            // Checked after each step, not just at the end, so that disagreement is caught while
            // requests are still waiting for a frame.
            const std::vector<std::string> names = SceneManager::LoadedNames();
            for (int i = 0; i < 3; ++i) {
                const bool listed = std::find(names.begin(), names.end(), kNames[i]) != names.end();
                EXPECT_EQ(SceneManager::IsLoaded(i), listed) << "case " << c << " step " << k << " scene " << i;
                EXPECT_EQ(SceneManager::IsLoaded(kNames[i]), listed);
            }
        }
    }
}

} // namespace
