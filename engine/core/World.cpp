/*
 * Owns the objects and drives them through each frame: clocks, input hooks, fixed steps, Start,
 * Update, named calls, sequences, LateUpdate, destruction and drawing. Attached components sit in
 * components_, with a parallel byte in due_ saying which callbacks they still need, and in
 * per-type registries sorted by serial. Callbacks may create, disable or destroy things at any
 * point, so loops here use indices, copies or Refs. Destruction is normally queued, and emptied
 * slots stay in place until flush_destroyed compacts the lists.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// One started sequence. It owns the coroutine through seq and shares state with the promises of
// nested ones. Cancelling only sets the flag; the entry is erased in flush_destroyed, so a
// sequence that stops itself is not freed by that call in the middle of its own step.
struct RunningSequence {
    Component* host;
    int id;
    Sequence seq;
    std::shared_ptr<SequenceState> state;
    bool cancelled = false;
};

World::World() = default;

World& World::get() {
    // Never destroyed: component destructors must not run during static destruction at exit.
    static World* w = new World;
    return *w;
}

void World::reset() {
    World& w = get();
    w.sequences_.clear();
    w.calls_.clear();
    w.pending_awake_.clear();
    w.destroy_queue_.clear();
    w.component_destroy_queue_.clear();
    w.delayed_destroy_.clear();
    w.components_.clear();
    w.due_.clear();
    // The registries are emptied but kept, because add_registry hands out indices into this list
    // that must stay valid.
    for (auto& reg : w.registries_) {
        reg->entries.clear();
        reg->holes = 0;
    }
    // Children are owned by the same list; delete leaves first so no one sees a dangling parent.
    while (!w.objects_.empty()) w.objects_.pop_back();
    w.build_depth_ = 0;
    w.building_scene_ = -1;
    w.active_scene_ = 0;
    Time::reset();
    for (auto& fn : w.reset_hooks_) fn();
}

int World::add_hook(FramePhase phase, std::function<void()> fn) {
    int id = next_hook_id_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void World::remove_hook(int id) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

int World::add_reset_hook(std::function<void()> fn) {
    reset_hooks_.push_back(std::move(fn));
    return int(reset_hooks_.size());
}

void World::run_hooks(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) {
            // A hook may add or remove hooks, itself included. The index survives a reallocation
            // and the copy keeps the function alive while it runs. A hook added for this phase
            // still runs in the same pass.
            auto fn = hooks_[i].fn;
            fn();
        }
}

// ---- building and lifecycle ----

void World::begin_build() { ++build_depth_; }

void World::end_build() {
    // Only the outermost call goes on. A builder that instantiates another template takes the
    // depth from 1 to 2 and back to 1, so both copies awaken together when the outer build ends.
    if (build_depth_ == 0 || --build_depth_ > 0) return;
    auto pending = std::move(pending_awake_);
    pending_awake_.clear();
    // The flags are cleared for the whole batch first, since activate_component refuses an object
    // still pending. An Awake may also destroy objects later in the batch, hence the Refs below.
    for (GameObject* o : pending) o->pending_awake_ = false;
    std::vector<Ref<GameObject>> refs(pending.begin(), pending.end());
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o || !o->activeInHierarchy()) continue;
        awaken_subtree(o);
    }
}

void World::awaken_subtree(GameObject* obj) {
    // Only this object's components: its children are in the pending list on their own.
    std::vector<Ref<Component>> order;
    // Engine components go first, so the Awake of the others finds them already awoken. Within
    // each group the attach order is kept.
    for (auto& c : obj->components_)
        if (c->is_engine_component()) order.emplace_back(c.get());
    for (auto& c : obj->components_)
        if (!c->is_engine_component()) order.emplace_back(c.get());
    for (auto& r : order) {
        Component* c = r.get();
        if (!c || !obj->activeInHierarchy()) break;
        activate_component(c);
    }
}

GameObject* World::create_object(std::string name, Transform* parent) {
    ++structure_version_;
    auto obj = std::unique_ptr<GameObject>(new GameObject());
    GameObject* o = obj.get();
    o->name = std::move(name);
    o->scene_ = current_scene();
    objects_.push_back(std::move(obj));
    auto t = std::make_unique<Transform>();
    o->transform_ = t.get();
    t->object_ = o;
    // The transform skips attach: it counts as awoken, enabled and started from birth and has no
    // slot in components_, so the frame loop does not visit it.
    t->awoken_ = true;
    t->enable_called_ = true;
    t->started_ = true;
    o->components_.push_back(std::move(t));
    if (parent) {
        o->transform_->parent_ = parent;
        parent->children_.push_back(o->transform_);
        o->scene_ = parent->gameObject()->scene_;
        o->active_in_hierarchy_ = parent->gameObject()->active_in_hierarchy_;
    }
    return o;
}

void World::attach(GameObject* obj, std::unique_ptr<Component> c) {
    ++structure_version_;
    Component* raw = c.get();
    raw->object_ = obj;
    obj->components_.push_back(std::move(c));
    // This index addresses both components_ and due_, so the two lists must grow and shrink
    // together.
    raw->world_index_ = components_.size();
    components_.push_back(raw);
    due_.push_back(kDueStart);
    register_component(raw);
    // During a build nothing awakens yet. The flag puts the object on the pending list once,
    // however many components it receives.
    if (building() || obj->pending_awake_) {
        if (!obj->pending_awake_) {
            obj->pending_awake_ = true;
            pending_awake_.push_back(obj);
        }
        return;
    }
    if (obj->activeInHierarchy()) activate_component(raw);
}

void World::activate_component(Component* c) {
    GameObject* o = c->object_;
    if (o->pending_awake_ || c->destroying_) return;
    if (!c->awoken_) {
        // Set before the call so that a nested activation cannot run Awake twice. Awake runs even
        // on a disabled component, and may deactivate the object, in which case OnEnable waits for
        // the next activation.
        c->awoken_ = true;
        c->Awake();
        if (!o->activeInHierarchy()) return;
    }
    if (c->enabled.value_ && !c->enable_called_) {
        c->enable_called_ = true;
        // A component that has already started returns straight to the per-frame callbacks. A new
        // one gets only the start mark, so its Start comes before its first Update.
        mark_due(c, c->started_ ? kDueEachFrame : static_cast<unsigned char>(kDueStart));
        c->OnEnable();
    }
}

void World::mark_due(Component* c, unsigned char bits) {
    // The slot is checked because a transform has none of its own and a destroyed component's slot
    // is cleared; without the check, marks could land on another component.
    if (c->world_index_ < components_.size() && components_[c->world_index_] == c) due_[c->world_index_] |= bits;
}

void World::deactivate_component(Component* c) {
    if (c->enable_called_) {
        c->enable_called_ = false;
        c->OnDisable();
    }
}

void World::set_enabled(Component* c, bool on) {
    if (c->enabled.value_ == on) return;
    c->enabled.value_ = on;
    ++structure_version_;
    GameObject* o = c->object_;
    // Before Awake the new value is only stored; activate_component reads it when the time comes.
    if (!o || o->pending_awake_ || !c->awoken_) return;
    if (on) {
        if (o->activeInHierarchy()) activate_component(c);
    } else {
        deactivate_component(c);
    }
}

void World::set_active(GameObject* obj, bool on) {
    if (obj->active_self_ == on) return;
    obj->active_self_ = on;
    Transform* p = obj->transform_->parent_;
    refresh_hierarchy(obj, p ? p->gameObject()->active_in_hierarchy_ : true);
}

void World::refresh_hierarchy(GameObject* obj, bool parent_active) {
    bool now = parent_active && obj->active_self_;
    // Children depend on this combined state alone, so an unchanged value ends the walk. Switching
    // on a parent therefore leaves a child that is itself switched off, and all below it,
    // untouched.
    if (now == obj->active_in_hierarchy_) return;
    obj->active_in_hierarchy_ = now;
    ++structure_version_;
    Ref<GameObject> self(obj);
    if (now) {
        awaken_subtree(obj);
    } else {
        for (size_t i = 0; i < obj->components_.size(); ++i) {
            Component* c = obj->components_[i].get();
            deactivate_component(c);
            // Deactivation ends the host's sequences for good; activating it again does not resume
            // them. Named calls are not cancelled here.
            stop_sequences_of(c);
        }
    }
    // The callbacks above may have destroyed the object. They may also have switched it again, so
    // the children are given its current state and not the one computed at the start.
    if (!self) return;
    auto children = obj->transform_->children_;
    for (Transform* ch : children) refresh_hierarchy(ch->gameObject(), obj->active_in_hierarchy_);
}

void World::set_parent(Transform* t, Transform* parent, bool stays) {
    // Refuses a parent that is t itself or lies below it, which would close the hierarchy into a
    // loop.
    if (t->parent_ == parent || (parent && parent->IsChildOf(t))) return;
    // The world pose has to be read before the link changes, since afterwards it would be computed
    // through the new parent.
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    Vector3 scale = t->lossyScale();
    if (t->parent_) {
        auto& s = t->parent_->children_;
        s.erase(std::find(s.begin(), s.end(), t));
    }
    t->parent_ = parent;
    if (parent) parent->children_.push_back(t);
    ++structure_version_;
    if (stays) {
        t->set_position(pos);
        t->set_rotation(rot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        // Divides out the new parent's scale: a world scale of 2 under a parent scaled 4 becomes
        // 0.5 locally. On an axis where the parent's scale is zero, the old world scale is kept as
        // the local one.
        t->set_localScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    // Without worldPositionStays no setter has run, yet the new parent moves the object, so the
    // cached world pose must still be dropped.
    t->touch();
    // The whole subtree follows its new parent's scene. An object detached to the top level stays
    // in the scene it was in.
    if (parent) {
        int scene = parent->gameObject()->scene_;
        std::vector<Transform*> stack{t};
        while (!stack.empty()) {
            Transform* x = stack.back();
            stack.pop_back();
            x->gameObject()->scene_ = scene;
            for (Transform* c : x->children_) stack.push_back(c);
        }
    }
    refresh_hierarchy(t->gameObject(), parent ? parent->gameObject()->active_in_hierarchy_ : true);
}

void World::dont_destroy_on_load(GameObject* obj) {
    // The whole tree is moved, starting from its root, because destroy_scene_objects picks roots
    // by scene and destroys everything below them.
    Transform* root = obj->transform_->root();
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* x = stack.back();
        stack.pop_back();
        x->gameObject()->scene_ = kDontDestroyOnLoadScene;
        for (Transform* c : x->children_) stack.push_back(c);
    }
}

// ---- destruction ----

void World::destroy(GameObject* obj, float delay) {
    if (!obj || obj->destroying_) return;
    if (delay > 0) {
        // The delay runs on game time, so it stands still at time scale 0. The object is not
        // marked as being destroyed yet; an immediate destroy can still come first, and the Ref
        // then turns up empty.
        delayed_destroy_.push_back({Ref<GameObject>(obj), Time::time + delay});
        return;
    }
    obj->destroying_ = true;
    destroy_queue_.push_back(obj);
    ++structure_version_;
}

void World::destroy(Component* c) {
    if (!c || c->destroying_) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::error("a transform cannot be destroyed on its own; destroy its object");
        return;
    }
    c->destroying_ = true;
    component_destroy_queue_.push_back(c);
    ++structure_version_;
}

void World::destroy_component_now(Component* c) {
    if (c->destroyed_) return;
    c->destroyed_ = true;
    // OnDisable comes before OnDestroy, and OnDestroy is sent only to a component that had its
    // Awake.
    if (c->object_ && c->object_->activeInHierarchy()) deactivate_component(c);
    stop_sequences_of(c);
    if (c->awoken_) c->OnDestroy();
    for (auto& call : calls_)
        if (call.host == c) call.cancelled = true;
    // The slot is cleared, not erased: run_each and the start loop may be walking the list by
    // index at this moment.
    if (c->world_index_ < components_.size() && components_[c->world_index_] == c)
        components_[c->world_index_] = nullptr;
    unregister_component(c);
    components_dirty_ = true;
}

// ---- per-type lists ----

size_t World::add_registry(TypeRegistry::Cast cast) {
    auto reg = std::make_unique<TypeRegistry>();
    reg->cast = cast;
    // A registry created late picks up the components that already exist. They are listed in
    // serial order, so the entries start out sorted.
    for (Component* c : components_)
        if (c)
            if (void* as = cast(c)) reg->entries.push_back({c->serial_, c, as});
    registries_.push_back(std::move(reg));
    return registries_.size() - 1;
}

void World::register_component(Component* c) {
    // Serials only grow, so appending keeps each registry sorted, which the binary search in
    // unregister_component depends on.
    c->serial_ = next_serial_++;
    for (auto& reg : registries_)
        if (void* as = reg->cast(c)) reg->entries.push_back({c->serial_, c, as});
}

void World::unregister_component(Component* c) {
    for (auto& reg : registries_) {
        auto& v = reg->entries;
        auto it = std::lower_bound(v.begin(), v.end(), c->serial_,
                                   [](const TypeRegistry::Entry& e, unsigned long long s) { return e.serial < s; });
        if (it != v.end() && it->serial == c->serial_ && it->component == c) {
            it->component = nullptr;
            it->as = nullptr;
            ++reg->holes;
        }
    }
}

void World::compact_registries() {
    for (auto& reg : registries_) {
        if (reg->holes == 0) continue;
        auto& v = reg->entries;
        v.erase(std::remove_if(v.begin(), v.end(), [](const TypeRegistry::Entry& e) { return !e.component; }),
                v.end());
        reg->holes = 0;
    }
}

void World::destroy_now(GameObject* root) {
    ++structure_version_;
    // Callbacks for the whole subtree first, parents before children, then free it in one go.
    std::vector<GameObject*> subtree;
    std::vector<Transform*> stack{root->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        subtree.push_back(t->gameObject());
        // Pushing children in reverse makes the stack yield them in sibling order, each followed
        // by its own subtree.
        for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* o : subtree) {
        o->destroying_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            c->destroying_ = true;
            destroy_component_now(c);
        }
    }
    // The queues hold plain pointers, so entries for these objects are removed before the memory
    // goes.
    for (GameObject* o : subtree) {
        component_destroy_queue_.erase(
            std::remove_if(component_destroy_queue_.begin(), component_destroy_queue_.end(),
                           [o](Component* c) { return c->object_ == o; }),
            component_destroy_queue_.end());
        destroy_queue_.erase(std::remove(destroy_queue_.begin(), destroy_queue_.end(), o), destroy_queue_.end());
        pending_awake_.erase(std::remove(pending_awake_.begin(), pending_awake_.end(), o), pending_awake_.end());
    }
    if (Transform* p = root->transform_->parent_) {
        auto& s = p->children_;
        s.erase(std::find(s.begin(), s.end(), root->transform_));
        root->transform_->parent_ = nullptr;
    }
    std::vector<GameObject*> doomed = subtree;
    // Sorted by address so that one sweep over objects_ can test each object with a binary search.
    std::sort(doomed.begin(), doomed.end());
    // Delete children before parents so no destructor walks freed memory.
    std::vector<std::unique_ptr<GameObject>> owned;
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](std::unique_ptr<GameObject>& u) {
                                      if (!std::binary_search(doomed.begin(), doomed.end(), u.get())) return false;
                                      owned.push_back(std::move(u));
                                      return true;
                                  }),
                   objects_.end());
    while (!owned.empty()) owned.pop_back();
    // Callbacks above may have cached look-ups that saw objects now gone.
    ++structure_version_;
}

void World::destroy_scene_objects(int scene_handle) {
    std::vector<Ref<GameObject>> roots;
    for (auto& o : objects_)
        if (o->scene_ == scene_handle && !o->transform_->parent_) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (GameObject* o = r.get()) destroy_now(o);
}

void World::flush_destroyed() {
    for (size_t i = 0; i < delayed_destroy_.size();) {
        if (delayed_destroy_[i].at <= Time::time) {
            // A zero delay puts the object on the queue handled just below, so it goes in this
            // same flush.
            if (GameObject* o = delayed_destroy_[i].obj.get()) destroy(o, 0);
            delayed_destroy_.erase(delayed_destroy_.begin() + long(i));
        } else {
            ++i;
        }
    }
    // Destruction callbacks may destroy more; loop until quiet.
    for (int guard = 0; guard < 64 && (!destroy_queue_.empty() || !component_destroy_queue_.empty()); ++guard) {
        // Each round takes the queues away first, so requests made by callbacks collect for the
        // next round. Anything left after 64 rounds waits for the next flush. Components go before
        // objects because their owners' lists are edited here.
        auto comps = std::move(component_destroy_queue_);
        component_destroy_queue_.clear();
        for (Component* c : comps) {
            GameObject* o = c->object_;
            destroy_component_now(c);
            auto& v = o->components_;
            v.erase(std::remove_if(v.begin(), v.end(), [c](auto& u) { return u.get() == c; }), v.end());
            ++structure_version_;
        }
        auto objs = std::move(destroy_queue_);
        destroy_queue_.clear();
        std::vector<Ref<GameObject>> refs(objs.begin(), objs.end());
        for (auto& r : refs)
            if (GameObject* o = r.get()) destroy_now(o);
    }
    // Compaction is put off while a sequence step is running. It keeps the order and moves the
    // marks along: slots A, empty, C become A, C, and C's index drops from 2 to 1.
    if (components_dirty_ && resuming_ == nullptr) {
        size_t kept = 0;
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i]) {
                components_[kept] = c;
                due_[kept] = due_[i];
                c->world_index_ = kept++;
            }
        components_.resize(kept);
        due_.resize(kept);
        components_dirty_ = false;
        compact_registries();
    }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](auto& r) { return r->cancelled || r->state->finished; }),
                     sequences_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](auto& c) { return c.cancelled; }), calls_.end());
}

// ---- sequences ----

SequenceHandle World::start_sequence(Component* host, Sequence seq) {
    if (!seq.valid() || seq.done()) return 0;
    if (!host->gameObject()->activeInHierarchy()) {
        Log::warning("sequence not started: " + host->gameObject()->name + " is inactive");
        return 0;
    }
    auto r = std::make_unique<RunningSequence>();
    RunningSequence* raw = r.get();
    raw->host = host;
    raw->id = next_sequence_id_++;
    raw->state = std::make_shared<SequenceState>();
    raw->seq = std::move(seq);
    // The coroutine starts suspended, so the state is in place before its first step. Without it,
    // WaitAwaiter would return without recording the wait.
    raw->seq.handle().promise().state = raw->state;
    raw->state->leaf = raw->seq.handle();
    sequences_.push_back(std::move(r));
    int id = raw->id;
    resume(*raw);
    return id;
}

// Runs one step; a step that ended without waiting on anything waits for the next frame.
void World::resume(RunningSequence& r) {
    // A step may start another sequence, which runs its own first step inside this one, so the
    // outer value is saved and put back.
    RunningSequence* prev = resuming_;
    resuming_ = &r;
    r.state->has_wait = false;
    r.state->leaf.resume();
    resuming_ = prev;
    if (!r.state->finished && !r.state->has_wait) {
        r.state->wait = WaitCondition{};
        r.state->wait.frame = Time::frameCount;
    }
}

bool World::resume_due(RunningSequence& r) {
    const WaitCondition& w = r.state->wait;
    // A wait set in frame 10 is first looked at in frame 11, so even Wait::seconds(0) lasts one
    // frame.
    if (w.frame >= Time::frameCount) return false;
    switch (w.kind) {
    case WaitCondition::Kind::Frame: return true;
    case WaitCondition::Kind::GameTime: return Time::time >= w.until;
    case WaitCondition::Kind::RealTime: return Time::realtimeSinceStartup >= w.until;
    case WaitCondition::Kind::Operation: return !w.operation || w.operation->isDone;
    case WaitCondition::Kind::Predicate: return !w.predicate || w.predicate();
    }
    return true;
}

void World::run_sequences() {
    // Sequences started by a step are appended and reached in this same pass, but their frame
    // stamp holds them back. The entry pointer survives growth of the list because each entry is
    // allocated separately.
    for (size_t i = 0; i < sequences_.size(); ++i) {
        RunningSequence* r = sequences_[i].get();
        if (r->cancelled || r->state->finished || !resume_due(*r)) continue;
        resume(*r);
    }
}

void World::stop_sequence(Component* host, SequenceHandle h) {
    for (auto& r : sequences_)
        if (r->host == host && r->id == h) r->cancelled = true;
}

void World::stop_sequences_of(Component* host) {
    for (auto& r : sequences_)
        if (r->host == host) r->cancelled = true;
}

bool World::sequence_running(const Component* host, SequenceHandle h) const {
    for (auto& r : sequences_)
        if (r->host == host && r->id == h) return !r->cancelled && !r->state->finished;
    return false;
}

// ---- named calls ----

void World::invoke(Component* host, std::string name, float delay, float interval, std::function<void()> fn) {
    calls_.push_back({host, std::move(name), Time::time + std::max(0.f, delay), interval, std::move(fn)});
}

void World::cancel_invoke(Component* host, std::string_view name, bool all) {
    for (auto& c : calls_)
        if (c.host == host && (all || c.name == name)) c.cancelled = true;
}

bool World::is_invoking(const Component* host, std::string_view name, bool any) const {
    for (auto& c : calls_)
        if (c.host == host && !c.cancelled && (any || c.name == name)) return true;
    return false;
}

void World::run_invokes() {
    // Calls added by a callback lie beyond n and wait for a later frame. Each call is rescheduled
    // or cancelled before fn runs, since fn may reallocate the list or cancel its own call.
    size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].due > Time::time) continue;
        std::function<void()> fn = calls_[i].fn;
        NamedCall& c = calls_[i];
        if (c.interval < 0) {
            c.cancelled = true;
        } else {
            // At most once per frame: missed repeats are skipped, keeping the phase.
            float step = std::max(c.interval, 1e-6f);
            c.due += step;
            // With an interval of 0.5, a call due at 1.0 but run at 2.2 moves to 1.5, then two
            // more steps on to 2.5. The small addition pushes a due time equal to the present one
            // step further.
            if (c.due <= Time::time) c.due += step * std::ceil((Time::time - c.due) / step + 1e-6f);
        }
        fn();
    }
}

// ---- application events ----

namespace {
template <class F>
void for_each_live(World& w, F f) {
    // Collected before any callback runs: components destroyed meanwhile are skipped, and ones
    // created meanwhile are not called.
    std::vector<Ref<Component>> refs;
    for (Component* c : w.components())
        if (c && c->awoken() && c->gameObject()->activeInHierarchy()) refs.emplace_back(c);
    for (auto& r : refs)
        if (Component* c = r.get()) f(c);
}
} // namespace

void World::send_application_pause(bool paused) {
    for_each_live(*this, [&](Component* c) { c->OnApplicationPause(paused); });
}
void World::send_application_focus(bool focused) {
    for_each_live(*this, [&](Component* c) { c->OnApplicationFocus(focused); });
}
void World::send_application_quit() {
    for_each_live(*this, [&](Component* c) { c->OnApplicationQuit(); });
}

// ---- the frame ----

namespace {
// A float view written from outside (a scene load resets its clock, a test sets the time): the clock follows.
void adopt(float view, double& clock) {
    // Compared as floats: as long as nobody wrote the view, it equals the rounded clock and the
    // extra precision of the double is kept.
    if (view != float(clock)) clock = view;
}
// The shortest fixed step the loop accepts, so a zero or negative step cannot spin the frame forever.
constexpr float kMinFixedDeltaTime = 1e-4f;
} // namespace

size_t World::next_due(size_t i, size_t n, unsigned char due) const {
    // Most components have nothing due in a phase: look at eight marks at a time.
    const std::uint64_t spread = due * 0x0101010101010101ull;
    const unsigned char* marks = due_.data();
    n = std::min(n, due_.size());
    while (i + 8 <= n) {
        std::uint64_t word;
        std::memcpy(&word, marks + i, sizeof word);
        // Nonzero if any of the eight bytes has one of the wanted bits, whatever the byte order;
        // the loop below then finds which one.
        if (word & spread) break;
        i += 8;
    }
    while (i < n && !(marks[i] & due)) ++i;
    return i;
}

void World::run_each(unsigned char due, unsigned char idle, void (Component::*callback)()) {
    // The count is fixed here, so components attached by a callback wait for a later pass.
    const size_t n = components_.size();
    for (size_t i = next_due(0, n, due); i < n; i = next_due(i + 1, n, due)) {
        Component* c = components_[i];
        if (!c || !c->started_ || !c->enable_called_ || (c->idle_ & idle)) {
            // Not started or not enabled: activate_component and the start loop mark it again.
            due_[i] &= ~due;
            continue;
        }
        (c->*callback)();
        // The engine's empty version marks the class idle; the component may be gone by now.
        if (i < components_.size() && components_[i] == c && (c->idle_ & idle)) due_[i] &= ~due;
    }
}

void World::run_physics_steps() {
    float frame_dt = Time::deltaTime;
    adopt(Time::fixedTime, Time::fixedTimeAsDouble);
    if (!(Time::fixedDeltaTime >= kMinFixedDeltaTime)) Time::fixedDeltaTime = kMinFixedDeltaTime;
    const double step = Time::fixedDeltaTime;
    // At most a maximum frame's worth of steps; time beyond that is dropped, as a slow frame's is.
    const int max_steps = std::max(1, int(std::ceil(Time::maximumDeltaTime / Time::fixedDeltaTime - 1e-4)));
    int steps = 0;
    // The fixed clock chases game time: from 0 to 0.05 at 0.02 per step it runs two steps, and the
    // remaining 0.01 carries over to the next frame.
    while (Time::fixedTimeAsDouble + step <= Time::timeAsDouble + 1e-5) {
        if (steps++ == max_steps) {
            Time::fixedTimeAsDouble += step * std::floor((Time::timeAsDouble + 1e-5 - Time::fixedTimeAsDouble) / step);
            break;
        }
        Time::fixedTimeAsDouble += step;
        Time::fixedTime = float(Time::fixedTimeAsDouble);
        // Callbacks inside the step see the fixed step as deltaTime; the frame's own value is put
        // back afterwards for Update.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        run_each(kDueFixedUpdate, Component::kIdleFixedUpdate, &Component::FixedUpdate);
        run_hooks(FramePhase::PhysicsStep);
        Time::inFixedTimeStep = false;
        Time::deltaTime = frame_dt;
    }
    Time::fixedTime = float(Time::fixedTimeAsDouble);
}

void World::frame(float real_dt) {
    Time::frameCount++;
    adopt(Time::time, Time::timeAsDouble);
    adopt(Time::unscaledTime, Time::unscaledTimeAsDouble);
    adopt(Time::realtimeSinceStartup, Time::realtimeSinceStartupAsDouble);
    adopt(Time::timeSinceLevelLoad, Time::timeSinceLevelLoadAsDouble);
    // Written as a negation so that NaN becomes 0 as well as negative input.
    if (!(real_dt >= 0)) real_dt = 0;
    Time::setTimeScale(Time::timeScale);
    Time::unscaledDeltaTime = real_dt;
    Time::unscaledTimeAsDouble += real_dt;
    Time::realtimeSinceStartupAsDouble += real_dt;
    // Only game time is capped: a real second at scale 2 advances it by 2/3 s, while the unscaled
    // clocks take the full second.
    float dt = std::min(real_dt, Time::maximumDeltaTime) * Time::timeScale;
    Time::deltaTime = dt;
    Time::timeAsDouble += dt;
    Time::timeSinceLevelLoadAsDouble += dt;
    Time::unscaledTime = float(Time::unscaledTimeAsDouble);
    Time::realtimeSinceStartup = float(Time::realtimeSinceStartupAsDouble);
    Time::time = float(Time::timeAsDouble);
    Time::timeSinceLevelLoad = float(Time::timeSinceLevelLoadAsDouble);

    run_hooks(FramePhase::Input);
    run_physics_steps();

    size_t n = components_.size();
    for (size_t i = next_due(0, n, kDueStart); i < n; i = next_due(i + 1, n, kDueStart)) {
        // Whatever keeps it from starting now either lasts or ends in activate_component, which looks again.
        due_[i] &= ~kDueStart;
        Component* c = components_[i];
        if (c && !c->started_ && c->awoken_ && c->enable_called_ && !c->destroying_) {
            // Set before the call, along with the per-frame marks, so the component gets its first
            // Update in this same frame. Physics has already run, so its first FixedUpdate comes
            // in a later frame at the earliest.
            c->started_ = true;
            due_[i] |= kDueEachFrame;
            c->Start();
        }
    }
    run_each(kDueUpdate, Component::kIdleUpdate, &Component::Update);

    run_invokes();
    run_sequences();
    run_hooks(FramePhase::Animation);

    run_each(kDueLateUpdate, Component::kIdleLateUpdate, &Component::LateUpdate);

    // Objects destroyed during the frame are gone before the scene step, and a second flush
    // removes what that step destroyed before anything is drawn.
    flush_destroyed();
    if (scene_step) scene_step();
    flush_destroyed();
    run_hooks(FramePhase::Draw);
}

} // namespace engine
