/*
 * Keeps the registered scene builders, the loaded scenes and a queue of requested loads and
 * unloads in one shared state. The asynchronous calls only append to the queue; Step(), hooked
 * into the world, later carries out the requests from earlier frames in order and marks their
 * operations done. LoadSceneNow() bypasses the queue and builds at once. Queries that return a
 * Scene or count see only what is loaded, while IsLoaded() and LoadedNames() also replay the
 * queue.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct Registered {
    int index;
    std::string name;
    SceneManager::Builder build;
};

struct Pending {
    bool load;
    int buildIndex;
    LoadSceneMode mode;
    AsyncOperationPtr op;
    // The frame of the request; Step() leaves the entry alone until the frame counter has passed
    // it.
    long long frame;
};

struct State {
    std::vector<Registered> registry;
    std::vector<Scene> loaded;   // in load order
    std::vector<Pending> pending;
    // Only counts up, so two loads of the same scene get different handles.
    int next_handle = 1;
    bool installed = false;
};

State& st() {
    static State s;
    return s;
}

const Registered* find(int index) {
    for (auto& r : st().registry)
        if (r.index == index) return &r;
    return nullptr;
}

// For requests that cannot be queued: a caller that waits on isDone goes on at once.
AsyncOperationPtr done_op() {
    auto op = std::make_shared<AsyncOperation>();
    op->isDone = true;
    op->progress = 1;
    return op;
}

void build_scene(const Registered& r, LoadSceneMode mode) {
    World& w = World::get();
    if (mode == LoadSceneMode::Single) {
        // The loop walks a copy, so the list itself may change while objects are being destroyed.
        auto old = st().loaded;
        for (auto& s : old) w.destroy_scene_objects(s.handle);
        st().loaded.clear();
        Time::timeSinceLevelLoad = 0;
    }
    Scene s;
    s.handle = st().next_handle++;
    s.buildIndex = r.index;
    s.name = r.name;
    s.isLoaded = true;
    st().loaded.push_back(s);
    // An additive load becomes active only when it is the sole scene. The scene is already listed
    // before its builder runs, so a builder that asks for it by name finds it.
    if (mode == LoadSceneMode::Single || st().loaded.size() == 1) w.set_active_scene(s.handle);
    int prev = w.current_scene();
    w.set_building_scene(s.handle);
    w.begin_build();
    r.build();
    w.set_building_scene(-1);
    w.end_build();
    (void)prev;
}

void unload_scene(int buildIndex) {
    auto& loaded = st().loaded;
    // If an index is loaded more than once, the oldest instance goes.
    auto it = std::find_if(loaded.begin(), loaded.end(), [&](const Scene& s) { return s.buildIndex == buildIndex; });
    if (it == loaded.end()) return;
    // Copied first, because erase() invalidates the iterator.
    int handle = it->handle;
    loaded.erase(it);
    World::get().destroy_scene_objects(handle);
    // The oldest remaining scene takes over as active. With none left the handle is 0, which
    // matches no scene because handles start at 1.
    if (World::get().active_scene() == handle)
        World::get().set_active_scene(loaded.empty() ? 0 : loaded.front().handle);
}

// Replays the loaded scenes and then the pending operations, in order, onto `out` (add, clear, remove one).
template <class Out>
void replay(Out& out) {
    // With scene 3 loaded and a single load of 5, an additive load of 6 and an unload of 5
    // pending, out ends up holding just 6.
    for (auto& s : st().loaded) out.add(s.buildIndex);
    for (auto& p : st().pending) {
        if (p.load) {
            if (p.mode == LoadSceneMode::Single) out.clear();
            out.add(p.buildIndex);
        } else {
            out.remove(p.buildIndex);
        }
    }
}

// Loaded, with the pending operations applied in order.
std::vector<int> effective_indices() {
    struct List {
        std::vector<int> v;
        void add(int i) { v.push_back(i); }
        void clear() { v.clear(); }
        void remove(int i) {
            // Removes one entry, the first, just as unload_scene() will when the operation runs.
            if (auto it = std::find(v.begin(), v.end(), i); it != v.end()) v.erase(it);
        }
    } list;
    replay(list);
    return std::move(list.v);
}

} // namespace

void SceneManager::Install() {
    // Many entry points call this, so the guard keeps the reset hook from being added twice.
    if (st().installed) return;
    st().installed = true;
    World::get().scene_step = [] { SceneManager::Step(); };
    World::get().add_reset_hook([] {
        // A world reset forgets scenes and requests, but the registry and the handle counter
        // survive it.
        st().loaded.clear();
        st().pending.clear();
    });
}

void SceneManager::Register(int buildIndex, std::string name, Builder build) {
    Install();
    auto& reg = st().registry;
    // Registering an index again replaces its earlier entry, so an index has at most one builder.
    reg.erase(std::remove_if(reg.begin(), reg.end(), [&](auto& r) { return r.index == buildIndex; }), reg.end());
    reg.push_back({buildIndex, std::move(name), std::move(build)});
}

void SceneManager::ClearRegistry() { st().registry.clear(); }

int SceneManager::BuildIndexOf(std::string_view name) {
    for (auto& r : st().registry)
        if (r.name == name) return r.index;
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) {
    const Registered* r = find(buildIndex);
    return r ? r->name : std::string();
}

AsyncOperationPtr SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    Install();
    if (!find(buildIndex)) {
        Log::error("scene with build index " + std::to_string(buildIndex) + " is not registered");
        return done_op();
    }
    auto op = std::make_shared<AsyncOperation>();
    st().pending.push_back({true, buildIndex, mode, op, Time::frameCount});
    return op;
}

AsyncOperationPtr SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::error("scene '" + std::string(name) + "' is not registered");
        return done_op();
    }
    return LoadSceneAsync(i, mode);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(int buildIndex) {
    Install();
    // Pending operations count here, so a scene whose load is still queued can be given an unload,
    // which runs after it.
    if (!IsLoaded(buildIndex)) {
        Log::warning("scene with build index " + std::to_string(buildIndex) + " is not loaded; nothing to unload");
        return done_op();
    }
    auto op = std::make_shared<AsyncOperation>();
    st().pending.push_back({false, buildIndex, LoadSceneMode::Additive, op, Time::frameCount});
    return op;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        Log::warning("scene '" + std::string(name) + "' is not registered; nothing to unload");
        return done_op();
    }
    return UnloadSceneAsync(i);
}

void SceneManager::LoadSceneNow(int buildIndex, LoadSceneMode mode) {
    Install();
    const Registered* r = find(buildIndex);
    if (!r) {
        Log::error("scene with build index " + std::to_string(buildIndex) + " is not registered");
        return;
    }
    // The builder may call Register() or ClearRegistry(), which would invalidate r and destroy the
    // function while it runs; the copy outlives both.
    Registered copy = *r;
    build_scene(copy, mode);
}

void SceneManager::Step() {
    // Operations requested in this frame wait for the next one.
    auto& pend = st().pending;
    // Requests are appended with the current frame, so the due ones stand at the front. In frame
    // 10, requests from frames 9, 9 and 10 give n = 2.
    size_t n = 0;
    while (n < pend.size() && pend[n].frame < Time::frameCount) ++n;
    if (n == 0) return;
    // Due entries leave the queue before they run, because a builder may request more scenes and
    // so grow the queue during the loop.
    std::vector<Pending> due(pend.begin(), pend.begin() + long(n));
    pend.erase(pend.begin(), pend.begin() + long(n));
    for (auto& p : due) {
        if (p.load) {
            // Looked up again, since the registry may have changed since the request. If the scene
            // is gone nothing is built, yet the operation still finishes.
            if (const Registered* r = find(p.buildIndex)) {
                Registered copy = *r;
                build_scene(copy, p.mode);
            }
        } else {
            unload_scene(p.buildIndex);
        }
        p.op->isDone = true;
        p.op->progress = 1;
    }
}

Scene SceneManager::GetActiveScene() {
    int h = World::get().active_scene();
    for (auto& s : st().loaded)
        if (s.handle == h) return s;
    return {};
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : st().loaded)
        if (s.name == name) return s;
    return {};
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& s : st().loaded)
        if (s.buildIndex == buildIndex) return s;
    return {};
}

int SceneManager::sceneCount() { return int(st().loaded.size()); }

Scene SceneManager::GetSceneAt(int i) {
    auto& l = st().loaded;
    return i >= 0 && size_t(i) < l.size() ? l[size_t(i)] : Scene{};
}

// Counts the one index rather than building the list: asked per car and tick.
bool SceneManager::IsLoaded(int buildIndex) {
    struct Count {
        int index;
        size_t n = 0;
        void add(int i) { n += i == index; }
        void clear() { n = 0; }
        // Takes one off only for a matching index and only above zero, since the unsigned count
        // would otherwise wrap round to a huge number.
        void remove(int i) { n -= i == index && n > 0; }
    } count{buildIndex};
    replay(count);
    return count.n > 0;
}

bool SceneManager::IsLoaded(std::string_view name) {
    int i = BuildIndexOf(name);
    return i >= 0 && IsLoaded(i);
}

std::vector<std::string> SceneManager::LoadedNames() {
    std::vector<std::string> names;
    // An index that is no longer registered adds an empty name, so the list keeps one entry per
    // scene.
    for (int i : effective_indices()) names.push_back(NameOf(i));
    return names;
}

bool SceneManager::HasPending() { return !st().pending.empty(); }

} // namespace engine
