#pragma once
// Owns every object and component, runs the lifecycle and steps one frame in the engine's fixed order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"

namespace engine {

// Points in the frame where engine services plug in, in frame order.
enum class FramePhase {
    Input,          // 1: input, network polling
    PhysicsStep,    // 2: after the fixed-step callbacks of each physics step (wheels, simulation, contacts)
    Animation,      // 5: animators
    Draw,           // 9: drawing
    Count
};

class World {
public:
    static World& get();
    // Destroys everything (no callbacks beyond destroy) and resets the clocks: a fresh world for tests.
    static void reset();

    // One frame of `real_dt` seconds of real time.
    void frame(float real_dt);
    int add_hook(FramePhase phase, std::function<void()> fn);
    void remove_hook(int id);
    // Called by reset(): services drop their per-world state.
    int add_reset_hook(std::function<void()> fn);

    // Objects created between begin_build and end_build are awoken together at end_build, in creation
    // order, so builders can wire references first. Nests.
    void begin_build();
    void end_build();
    bool building() const { return build_depth_ > 0; }

    // The scene new objects go into (the one being built, else the active scene).
    int current_scene() const { return building_scene_ >= 0 ? building_scene_ : active_scene_; }
    void set_building_scene(int handle) { building_scene_ = handle; }
    void set_active_scene(int handle) { active_scene_ = handle; }
    int active_scene() const { return active_scene_; }
    static constexpr int kDontDestroyOnLoadScene = -2;

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Live components in creation order (entries may be null until the end of the frame).
    const std::vector<Component*>& components() const { return components_; }
    // Every live component of type T (or derived from it) in creation order, from a list kept per asked type.
    template <class T>
    std::vector<T*> find_all() const {
        const TypeRegistry& reg = registry<T>();
        std::vector<T*> out;
        out.reserve(reg.entries.size() - reg.holes);
        for (const TypeRegistry::Entry& e : reg.entries)
            if (e.component && !e.component->destroying()) out.push_back(static_cast<T*>(e.as));
        return out;
    }
    template <class T>
    T* find_first() const {
        for (const TypeRegistry::Entry& e : registry<T>().entries)
            if (e.component && !e.component->destroying()) return static_cast<T*>(e.as);
        return nullptr;
    }

    // Moves whenever a component is added, destroyed, enabled or disabled, an object is activated, deactivated or
    // destroyed, or a transform changes parent: what caches of hierarchy look-ups compare.
    unsigned long long structure_version() const { return structure_version_; }

    // Destroys every object of a scene at once, with their callbacks.
    void destroy_scene_objects(int scene_handle);
    // Application events from the window (or the console).
    void send_application_pause(bool paused);
    void send_application_focus(bool focused);
    void send_application_quit();

    // Engine internals used by GameObject, Component and Transform.
    GameObject* create_object(std::string name, Transform* parent);
    void attach(GameObject* obj, std::unique_ptr<Component> c);
    void set_active(GameObject* obj, bool on);
    void set_enabled(Component* c, bool on);
    void set_parent(Transform* t, Transform* parent, bool worldPositionStays);
    void destroy(GameObject* obj, float delay);
    void destroy(Component* c);
    void dont_destroy_on_load(GameObject* obj);
    SequenceHandle start_sequence(Component* host, Sequence seq);
    void stop_sequence(Component* host, SequenceHandle h);
    void stop_sequences_of(Component* host);
    bool sequence_running(const Component* host, SequenceHandle h) const;
    void invoke(Component* host, std::string name, float delay, float interval, std::function<void()> fn);
    void cancel_invoke(Component* host, std::string_view name, bool all);
    bool is_invoking(const Component* host, std::string_view name, bool any) const;

    // Runs the scene-load step on its own (the scene manager's part of the frame).
    std::function<void()> scene_step;

private:
    // The components of one asked-for type, kept in creation order as components come and go.
    struct TypeRegistry {
        using Cast = void* (*)(Component*);
        struct Entry {
            unsigned long long serial;   // creation number: entries stay sorted by it
            Component* component;        // null once destroyed, until the next compaction
            void* as;                    // the same object seen as the registry's type
        };
        Cast cast;
        std::vector<Entry> entries;
        size_t holes = 0;
    };
    template <class T>
    static void* cast_to(Component* c) {
        return dynamic_cast<T*>(c);
    }
    template <class T>
    const TypeRegistry& registry() const {
        static const size_t slot = const_cast<World*>(this)->add_registry(&cast_to<T>);
        return *registries_[slot];
    }
    size_t add_registry(TypeRegistry::Cast cast);
    void register_component(Component* c);
    void unregister_component(Component* c);
    void compact_registries();

    World();
    void awaken_subtree(GameObject* obj);
    void activate_component(Component* c);
    void deactivate_component(Component* c);
    void refresh_hierarchy(GameObject* obj, bool parent_active);
    void destroy_now(GameObject* obj);
    void destroy_component_now(Component* c);
    void run_hooks(FramePhase phase);
    void run_physics_steps();
    // Calls `callback` on every started, enabled component whose class has one, in creation order.
    void run_each(unsigned char due, unsigned char idle, void (Component::*callback)());
    void run_invokes();
    void run_sequences();
    void flush_destroyed();
    bool resume_due(struct RunningSequence& r);
    void resume(struct RunningSequence& r);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // One byte per entry of components_: which frame callbacks may be due. A clear bit lets the frame loops step
    // over a component without reading it; a set bit means look, and the component's own flags decide.
    enum : unsigned char { kDueStart = 1, kDueFixedUpdate = 2, kDueUpdate = 4, kDueLateUpdate = 8 };
    static constexpr unsigned char kDueEachFrame = kDueFixedUpdate | kDueUpdate | kDueLateUpdate;
    // The first component at or after i (below n) with `due` marked; n when none.
    size_t next_due(size_t i, size_t n, unsigned char due) const;
    std::vector<unsigned char> due_;
    void mark_due(Component* c, unsigned char bits);
    std::vector<GameObject*> pending_awake_;
    int build_depth_ = 0;
    int building_scene_ = -1;
    int active_scene_ = 0;

    struct Hook { int id; FramePhase phase; std::function<void()> fn; };
    std::vector<Hook> hooks_;
    std::vector<std::function<void()>> reset_hooks_;
    int next_hook_id_ = 1;

    struct DelayedDestroy { Ref<GameObject> obj; float at; };
    std::vector<DelayedDestroy> delayed_destroy_;
    std::vector<GameObject*> destroy_queue_;
    std::vector<Component*> component_destroy_queue_;
    bool components_dirty_ = false;
    std::vector<std::unique_ptr<TypeRegistry>> registries_;
    unsigned long long next_serial_ = 1;   // 0 marks a component never listed (transforms)
    unsigned long long structure_version_ = 1;   // never reset: caches from an earlier world never match

    std::vector<std::unique_ptr<struct RunningSequence>> sequences_;
    int next_sequence_id_ = 1;
    struct RunningSequence* resuming_ = nullptr;

    struct NamedCall {
        Component* host;
        std::string name;
        float due;
        float interval;   // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<NamedCall> calls_;
};

} // namespace engine
