#pragma once
// The physics service: one Bullet dynamics world, stepped once per fixed step of the frame, with the
// bookkeeping that ties colliders, bodies and joints to their Bullet objects and delivers contacts.
#include <functional>
#include <memory>

class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
class HingeJoint;
struct PhysicsState;

class PhysicsWorld {
public:
    // Created on first use; plugs itself into the frame's physics step.
    static PhysicsWorld& get();

    // Runs inside every physics step, after the transforms are synced and before Bullet steps (wheels).
    // Kept across World::reset: remove what you add.
    int add_pre_step(std::function<void()> fn);
    void remove_pre_step(int id);

    // One fixed step: sync moved transforms, pre-step hooks, simulate Time::fixedDeltaTime, write poses back,
    // break joints, deliver contacts. The frame calls it; benchmarks may too.
    void step();
    // Pushes new, changed and moved colliders and bodies into Bullet (queries do it when something was added).
    void sync();
    // Drops every Bullet object; used when the world resets.
    void clear();

    btDiscreteDynamicsWorld& bullet();
    int object_count() const;   // Bullet collision objects in the world
    int pair_count() const;     // colliders touching now

    // Processor time spent by the steps so far, by part: what benchmarks set beside Bullet's own share.
    struct StepTimes {
        double sync = 0;        // pushing moved transforms into Bullet
        double pre_steps = 0;   // the hooks (wheels)
        double bullet = 0;      // Bullet's own simulation step
        double total = 0;       // the whole step, writing poses back and contacts included
    };
    const StepTimes& step_times() const { return times_; }

    // Registration by the components.
    void add(Collider* c);
    // Exits of the collider's touching pairs are delivered at once unless it is being torn down.
    void remove(Collider* c, bool deliver_exits = true);
    void add(Rigidbody* b);
    void remove(Rigidbody* b);
    void add(HingeJoint* j);
    void remove(HingeJoint* j);
    // Settings changed: filters are re-applied at the next sync.
    void filters_changed();
    void filters_changed(Collider* a, Collider* b);

    PhysicsState& state() { return *state_; }
    // Moves whenever a body comes into the world or leaves it (enabled, disabled, destroyed); never reset.
    unsigned long long bodies_version() const { return bodies_version_; }

private:
    PhysicsWorld();
    ~PhysicsWorld();
    std::unique_ptr<PhysicsState> state_;
    StepTimes times_;
    unsigned long long bodies_version_ = 0;
};

} // namespace engine
