#pragma once
// The base of every behaviour attached to a scene object: lifecycle callbacks, sequences and named calls.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Reflect;
class Collider;
struct Collision;

using SequenceHandle = int;

class Component : public Handled {
public:
    Component();
    ~Component() override;

    // Assigning calls the enable or disable callback at once when the object is active.
    class EnabledFlag {
    public:
        EnabledFlag& operator=(bool on);
        EnabledFlag& operator=(const EnabledFlag& o) { return *this = bool(o); }
        operator bool() const { return value_; }
    private:
        friend class Component;
        friend class World;
        explicit EnabledFlag(Component* owner) : owner_(owner) {}
        Component* owner_;
        bool value_ = true;
    };
    EnabledFlag enabled{this};

    GameObject* gameObject() const { return object_; }
    Transform* transform() const;
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    // Class name without namespace, for the console and logs.
    std::string type_name() const;
    // Engine components (colliders, agents, animators) come alive before game components on the same object.
    virtual bool is_engine_component() const { return false; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Lifecycle, in the frame order of the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own versions only note that the class has none, so the frame stops calling them.
    virtual void FixedUpdate() { idle_ |= kIdleFixedUpdate; }
    virtual void Update() { idle_ |= kIdleUpdate; }
    virtual void LateUpdate() { idle_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnAnimatorMove() {}
    virtual void OnAnimatorIK(int /*layer*/) {}

    // Tuning fields and operations for the console, dumps and tests.
    virtual void reflect(Reflect&) {}

    // Sequences run on this component: the first step at once, then once per frame. They end when the
    // component is destroyed or its object deactivated.
    SequenceHandle start_sequence(Sequence seq);
    void stop_sequence(SequenceHandle h);
    void stop_all_sequences();
    bool sequence_running(SequenceHandle h) const;

    // Named calls on game time. They keep running while disabled or inactive and die with the component.
    void invoke(std::string name, float delay, std::function<void()> fn);
    void invoke_repeating(std::string name, float delay, float interval, std::function<void()> fn);
    void cancel_invoke(std::string_view name);
    void cancel_invoke();
    bool is_invoking(std::string_view name) const;
    bool is_invoking() const;

    // Engine bookkeeping.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroying() const { return destroying_; }

private:
    friend class GameObject;
    friend class World;
    void set_enabled(bool on);

    GameObject* object_ = nullptr;
    size_t world_index_ = 0;
    unsigned long long serial_ = 0;   // creation number, for the world's per-type lists
    bool awoken_ = false;
    bool started_ = false;
    bool enable_called_ = false;   // OnEnable delivered and OnDisable not yet
    bool destroying_ = false;
    bool destroyed_ = false;       // destroy callbacks delivered
    enum : unsigned char { kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4 };
    unsigned char idle_ = 0;       // per-frame callbacks the class does not override
};

} // namespace engine

// The template members above need the complete GameObject.
#include "engine/core/GameObject.h"
