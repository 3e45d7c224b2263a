// The animator's step: behaviours told of earlier switches, layers advanced (events, transitions, cross-fades),
// behaviours updated, the pose written to the bones, root motion, then the IK pass.
#include "engine/anim/Animator.h"

#include "engine/anim/Rig.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

using PT = AnimatorControllerParameterType;

// Rounds of behaviour notices per step: a behaviour that switches states from its callback is heard, a loop
// of them is cut.
constexpr int kNoticeRounds = 8;

// The lower of two adjacent blend motions and the weight of the upper one, for a parameter value.
int blend_pair(const AnimatorState& s, float v, float& w) {
    // The list must not be empty and its thresholds must ascend. With thresholds 0, 2 and 6, a
    // value of 3 gives index 1 and w = (3 - 2) / 4 = 0.25. A single motion gives index 0 with no
    // motion above it, so callers check the size before reading index + 1.
    const auto& m = s.blend;
    w = 0;
    if (m.size() == 1 || v <= m.front().threshold) return 0;
    // At or past the top the pair is still the last two motions, with all the weight on the upper,
    // so index + 1 stays in range.
    if (v >= m.back().threshold) {
        w = 1;
        return int(m.size()) - 2;
    }
    for (size_t i = 0; i + 1 < m.size(); ++i)
        if (v < m[i + 1].threshold) {
            float span = m[i + 1].threshold - m[i].threshold;
            w = span > 0 ? (v - m[i].threshold) / span : 1;
            return int(i);
        }
    // Reached only when the comparisons fail, as with NaN; w is still 0 here.
    return int(m.size()) - 2;
}

template <class P>
bool holds(const AnimatorCondition& c, const P& p) {
    // Integers are compared as floats, so very large neighbouring values can count as equal.
    float v = p.type == PT::Int ? float(p.i) : p.f;
    switch (c.mode) {
    case AnimatorConditionMode::If: return p.b;
    case AnimatorConditionMode::IfNot: return !p.b;
    case AnimatorConditionMode::Greater: return v > c.threshold;
    case AnimatorConditionMode::Less: return v < c.threshold;
    case AnimatorConditionMode::Equals: return v == c.threshold;
    case AnimatorConditionMode::NotEqual: return v != c.threshold;
    }
    return false;
}

// A time of 2.25 cycles is phase 0.25 when looping and 1 when not.
float phase_of(float time, bool loop) { return loop ? time - std::floor(time) : Mathf::Clamp01(time); }

// Whether an event at `e` lies in [from, to) of a state's normalized time.
bool crosses(float e, float from, float to, bool loop) {
    // The range is half-open so that an event on the border of two steps fires in one of them, not
    // both. Time that stands still or runs backwards fires nothing.
    if (!(to > from)) return false;
    // Counts the repeats of `e` in the range. For e = 0.25 and a step from 0.9 to 1.3: ceil(1.05)
    // - ceil(0.65) = 2 - 1, so it fires. A step over several cycles still gives a single yes.
    if (loop) return std::ceil(to - e) - std::ceil(from - e) > 0;
    // Without looping, an event at 1 or later belongs to the end and fires in the step that
    // reaches it, even when that step stops exactly at 1.
    if (e >= 1) return from < 1 && to >= 1;
    return from <= e && e < to;
}

} // namespace

// ---- lifecycle ----

void Animator::Awake() {
    // One hook serves every animator, so only the first Awake adds it; a second would step them
    // all twice a frame.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        World::get().add_hook(FramePhase::Animation, [] { UpdateAll(); });
    }
    all_.emplace_back(this);
    bind_controller();
    binding_.Bind(*transform());
}

void Animator::OnEnable() {
    if (binding_.isHuman()) binding_.ResetToRest();
}

void Animator::OnDestroy() {
    // Dead references are dropped in the same sweep.
    std::erase_if(all_, [this](const Ref<Animator>& a) { return !a || a.get() == this; });
}

void Animator::UpdateAll() {
    std::erase_if(all_, [](const Ref<Animator>& a) { return !a; });
    // A step may create or destroy animators: run those alive at the start. The copy's buffer is kept from
    // frame to frame (taken out while in use, should a step ever run this again).
    std::vector<Ref<Animator>> animators = std::move(running_);
    // Animators created during this pass are not in the copy and wait for the next one.
    animators.assign(all_.begin(), all_.end());
    // Each reference is looked up again just before its step, since an earlier animator's
    // callbacks may have destroyed or disabled it.
    for (const Ref<Animator>& a : animators)
        if (Animator* an = a.get(); an && an->isActiveAndEnabled()) an->Update(Time::deltaTime);
    running_ = std::move(animators);
}

void Animator::bind_controller() {
    // Remembering the controller, even a null one, is what lets Update notice a swap by comparing
    // the two.
    bound_ = runtimeAnimatorController;
    params_.clear();
    layers_.clear();
    // Queued notices hold layer and state indices of the old controller, which would be wrong in
    // the new layers.
    pending_.clear();
    if (!bound_) return;
    for (const auto& p : bound_->parameters) params_.push_back({p.nameHash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool, 0});
    for (size_t l = 0; l < bound_->layers.size(); ++l) {
        const auto& def = bound_->layers[l];
        Layer L;
        // The layer points into the controller's own list, so that list must not be resized while
        // it is bound.
        L.def = &def;
        L.weight = l == 0 ? 1 : def.defaultWeight;
        for (const auto& s : def.states) {
            // Each animator makes its own behaviour objects. A state without any still gets an
            // empty list, because `behaviours` is indexed by state.
            std::vector<std::unique_ptr<StateMachineBehaviour>> made;
            for (const auto& make : s.behaviours) made.push_back(make());
            L.behaviours.push_back(std::move(made));
        }
        layers_.push_back(std::move(L));
    }
    table_.Build(*bound_, params_.size());
    // Comes last because entering the default states looks into the layers and behaviours built
    // above.
    reset_state();
}

void Animator::Rebind() {
    binding_.Bind(*transform());
    binding_.ResetToRest();
    // A new controller is bound from scratch. The same one keeps its layers and behaviour objects;
    // only the table is rebuilt and the state reset.
    if (runtimeAnimatorController != bound_) {
        bind_controller();
    } else {
        if (bound_) table_.Build(*bound_, params_.size());
        reset_state();
    }
}

void Animator::reset_state() {
    if (!bound_) return;
    // `params_` runs parallel to the controller's parameters, so one index serves both.
    for (size_t i = 0; i < params_.size(); ++i) {
        const auto& p = bound_->parameters[i];
        params_[i] = {p.nameHash, p.type, p.defaultFloat, p.defaultInt, p.defaultBool, 0};
    }
    pending_.clear();
    for (int l = 0; l < layerCount(); ++l) {
        const auto& def = layer_def(l);
        Layer& L = layers_[size_t(l)];
        // A default outside the list is pulled in: 7 with three states becomes 2. A layer without
        // states gets -1, which the other methods test for before indexing.
        L.state = def.states.empty() ? -1 : std::clamp(def.defaultState, 0, int(def.states.size()) - 1);
        L.time = 0;
        L.next = -1;
        L.weight = l == 0 ? 1 : def.defaultWeight;
        // This only queues the notice; behaviours hear it in the next Update. States that were
        // playing before the reset get no exit notice.
        if (L.state >= 0) notify(Notice::Enter, l, L.state, info(l, L.state, 0));
    }
    deltaPosition_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
}

// ---- parameters ----

Animator::Param* Animator::find(int hash) {
    // A linear search by hash. An unknown hash gives null, which setters ignore and getters turn
    // into 0 or false.
    for (Param& p : params_)
        if (p.hash == hash) return &p;
    warn_unknown(hash);
    return nullptr;
}

const Animator::Param* Animator::find(int hash) const {
    for (const Param& p : params_)
        if (p.hash == hash) return &p;
    warn_unknown(hash);
    return nullptr;
}

void Animator::warn_unknown(int hash) const {
    // Each unknown hash is logged once per animator, since lookups may repeat every frame.
    if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
    warned_.push_back(hash);
    Log::warning("animator on " + gameObject()->name + " has no parameter with hash " + std::to_string(hash));
}

void Animator::SetFloat(int hash, float v) {
    if (Param* p = find(hash)) {
        // The value goes into the field that the parameter's type is read from. An integer
        // parameter drops the fraction, so 2.9 is stored as 2.
        if (p->type == PT::Int) p->i = int(v);
        else p->f = v;
    }
}

void Animator::SetFloat(int hash, float v, float dampTime, float deltaTime) {
    Param* p = find(hash);
    if (!p) return;
    if (dampTime <= 0) {
        p->f = v;
        return;
    }
    // The smoothing velocity lives in the parameter between calls, so the value approaches its
    // target over repeated calls; a single call moves it only part of the way.
    p->f = Mathf::SmoothDamp(p->f, v, p->velocity, dampTime, Mathf::Infinity, deltaTime);
}

float Animator::GetFloat(int hash) const {
    const Param* p = find(hash);
    return !p ? 0 : p->type == PT::Int ? float(p->i) : p->f;
}

void Animator::SetInteger(int hash, int v) {
    if (Param* p = find(hash)) {
        // The counterpart of SetFloat: a float parameter takes the integer into `f`, where the
        // getters look for it.
        if (p->type == PT::Float) p->f = float(v);
        else p->i = v;
    }
}

int Animator::GetInteger(int hash) const {
    const Param* p = find(hash);
    return !p ? 0 : p->type == PT::Float ? int(p->f) : p->i;
}

void Animator::SetBool(int hash, bool v) {
    if (Param* p = find(hash)) p->b = v;
}

bool Animator::GetBool(int hash) const {
    const Param* p = find(hash);
    return p && p->b;
}

// A trigger is a flag like a bool; the difference is that consume_triggers clears it when a
// transition that tests it starts.
void Animator::SetTrigger(int hash) { SetBool(hash, true); }
void Animator::ResetTrigger(int hash) { SetBool(hash, false); }

// ---- states ----

const AnimatorControllerLayer& Animator::layer_def(int l) const { return *layers_[size_t(l)].def; }

float Animator::blend_input(int layer, int state) const {
    const AnimatorState& s = layer_def(layer).states[size_t(state)];
    const int i = table_.blendParam(layer, state);
    // The table's index is a shortcut, used only while the hash at that index still matches the
    // state's parameter. Otherwise the value is looked up by hash.
    if (i < 0 || params_[size_t(i)].hash != s.blendParameterHash) return GetFloat(s.blendParameterHash);
    const Param& p = params_[size_t(i)];
    return p.type == PT::Int ? float(p.i) : p.f;
}

float Animator::state_length(int layer, int state) const {
    const AnimatorState& s = layer_def(layer).states[size_t(state)];
    if (s.clip) return s.clip->length;
    // A length of 0 makes advance_layer leave the state's time where it is.
    if (s.blend.empty()) return 0;
    float w = 0;
    int i = blend_pair(s, blend_input(layer, state), w);
    if (s.blend.size() == 1) return s.blend[0].clip ? s.blend[0].clip->length : 0;
    auto len = [&](size_t k) { return s.blend[k].clip ? s.blend[k].clip->length : 0.0f; };
    // The length follows the blend: clips of 1 and 0.6 seconds at w = 0.25 give 0.75 + 0.15 = 0.9
    // seconds. A missing clip counts as 0.
    return len(size_t(i)) * (1 - w) + len(size_t(i) + 1) * w;
}

AnimatorStateInfo Animator::info(int layer, int state, float time) const {
    AnimatorStateInfo out;
    // Callers may pass a layer's -1 state straight in and get default info.
    if (!bound_ || state < 0) return out;
    const AnimatorState& s = layer_def(layer).states[size_t(state)];
    out.shortNameHash = s.nameHash;
    out.fullPathHash = s.fullPathHash;
    out.tagHash = s.tagHash;
    out.normalizedTime = time;
    out.length = state_length(layer, state);
    out.speed = s.speed;
    out.loop = s.loops();
    return out;
}

void Animator::sample_state(int layer, int state, float time, HumanPose& out) {
    const AnimatorState& s = layer_def(layer).states[size_t(state)];
    // Both motions of a blend are sampled at this one phase, so clips of different lengths stay in
    // step.
    float phase = phase_of(time, s.loops());
    if (s.clip) {
        s.clip->Sample(phase, out);
        return;
    }
    if (s.blend.empty()) {
        out = HumanPose();
        return;
    }
    float w = 0;
    int i = s.blend.size() == 1 ? 0 : blend_pair(s, blend_input(layer, state), w);
    const AnimationClipPtr& a = s.blend[size_t(i)].clip;
    if (a) a->Sample(phase, out);
    else out = HumanPose();
    // When the upper motion has no clip, the lower one is left at full strength. `motionPose_` is
    // scratch space, so `out` must be a different pose.
    if (w > 0 && size_t(i) + 1 < s.blend.size() && s.blend[size_t(i) + 1].clip) {
        s.blend[size_t(i) + 1].clip->Sample(phase, motionPose_);
        out.blend(motionPose_, w);
    }
}

Vector3 Animator::state_root_velocity(int layer, int state, float& turn) const {
    const AnimatorState& s = layer_def(layer).states[size_t(state)];
    turn = 0;
    if (s.clip) {
        turn = s.clip->rootTurnSpeed;
        return s.clip->rootVelocity;
    }
    if (s.blend.empty()) return Vector3::zero();
    float w = 0;
    int i = s.blend.size() == 1 ? 0 : blend_pair(s, blend_input(layer, state), w);
    Vector3 v;
    // A single motion ends the loop after the first round with weight 1. A motion without a clip
    // adds nothing, which slows the total by its share.
    for (int k = 0; k < 2 && size_t(i + k) < s.blend.size(); ++k) {
        float wk = k == 0 ? 1 - w : w;
        if (const AnimationClipPtr& c = s.blend[size_t(i + k)].clip) {
            v += c->rootVelocity * wk;
            turn += c->rootTurnSpeed * wk;
        }
    }
    return v;
}

bool Animator::conditions_hold(const AnimatorStateTransition& t) const {
    // All conditions must hold; an empty list passes, and an unknown parameter fails the
    // transition.
    for (const AnimatorCondition& c : t.conditions) {
        const Param* p = find(c.parameterHash);
        if (!p || !holds(c, *p)) return false;
    }
    return true;
}

bool Animator::conditions_hold(const TransitionTable::Route& r) const {
    const AnimatorStateTransition& t = *r.transition;
    // A different count means the transition has changed since the table was built, so its stored
    // indices no longer line up and the slower check by hash is used.
    if (t.conditions.size() != r.conditionCount) return conditions_hold(t);
    const TransitionTable::Condition* found = table_.conditions(r);
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        const int i = found[k].param;
        // Even with equal counts, a stored index is used only if its hash is still the condition's
        // own.
        const Param* p = i >= 0 && found[k].hash == c.parameterHash ? &params_[size_t(i)] : find(c.parameterHash);
        if (!p || !holds(c, *p)) return false;
    }
    return true;
}

void Animator::consume_triggers(const AnimatorStateTransition& t) {
    // Runs only once a transition is taken, so a trigger stays set while other conditions hold the
    // transition back. Plain bools keep their value.
    for (const AnimatorCondition& c : t.conditions)
        if (Param* p = find(c.parameterHash); p && p->type == PT::Trigger) p->b = false;
}

const TransitionTable::Route* Animator::pick_transition(int layer, float prev, float now) {
    const auto& def = layer_def(layer);
    const Layer& L = layers_[size_t(layer)];
    const AnimatorState& cur = def.states[size_t(L.state)];
    auto exit_ok = [&](const AnimatorStateTransition& t) {
        if (!t.hasExitTime) return true;
        // In a looping state an exit time below 1 opens once per cycle. With 0.75, a step from 0.7
        // to 0.8 passes, but one from 0.8 to 0.9 must wait for the next cycle. Other exit times
        // stay open once reached.
        if (cur.loops() && t.exitTime < 1) return crosses(t.exitTime, prev, now, true);
        return now >= t.exitTime;
    };
    // The table is brought up to date before any route is read. The returned pointer leads into
    // it, so it must be used before the next rebuild.
    if (!table_.matches(def, layer, L.state)) table_.Build(*bound_, params_.size());
    auto dest = [&](const TransitionTable::Route& r) { return TransitionTable::destination(def, r); };
    // Any-state routes come first and win over the state's own; their exit time is not looked at.
    for (const TransitionTable::Route& r : table_.anyState(layer)) {
        int d = dest(r);
        // A negative destination is one not found in this layer. The self check keeps a lasting
        // condition from restarting the state every step.
        if (d < 0 || (d == L.state && !r.transition->canTransitionToSelf)) continue;
        if (conditions_hold(r)) return &r;
    }
    size_t n = 0;
    const TransitionTable::Route* from = table_.fromState(layer, L.state, n);
    // The order of the routes is their priority: the first that passes is taken.
    for (size_t k = 0; k < n; ++k)
        if (dest(from[k]) >= 0 && exit_ok(*from[k].transition) && conditions_hold(from[k])) return &from[k];
    return nullptr;
}

void Animator::start_transition(int layer, const AnimatorStateTransition& t, int dest) {
    consume_triggers(t);
    Layer& L = layers_[size_t(layer)];
    // Without a duration the switch is a cut: exit and enter are queued together. The exit info is
    // taken before the state and time are overwritten.
    if (t.duration <= 0) {
        notify(Notice::Exit, layer, L.state, info(layer, L.state, L.time));
        L.state = dest;
        L.time = t.offset;
        L.next = -1;
        notify(Notice::Enter, layer, dest, info(layer, dest, t.offset));
        return;
    }
    // A fade keeps the old state current and runs the new one beside it. Enter is queued now; the
    // old state's exit follows when advance_layer ends the fade.
    L.next = dest;
    L.nextTime = t.offset;
    L.fadeElapsed = 0;
    L.fadeDuration = t.duration;
    notify(Notice::Enter, layer, dest, info(layer, dest, t.offset));
}

void Animator::fire_events(int layer, int state, float from, float to) {
    const AnimatorState& s = layer_def(layer).states[size_t(state)];
    const AnimationClip* clip = s.clip.get();
    if (!clip && !s.blend.empty()) {
        // A blend raises the events of the motion that weighs most.
        float w = 0;
        int i = s.blend.size() == 1 ? 0 : blend_pair(s, blend_input(layer, state), w);
        // At exactly 0.5 the lower motion is the one heard.
        clip = s.blend[size_t(w > 0.5f ? i + 1 : i)].clip.get();
    }
    if (!clip || clip->events.empty()) return;
    bool loop = s.loops();
    for (const AnimationEvent& e : clip->events)
        if (crosses(e.normalizedTime, from, to, loop)) SendAnimationEvent(*gameObject(), e);
}

void Animator::advance_layer(int layer, float dt) {
    Layer& L = layers_[size_t(layer)];
    if (L.state < 0) return;
    const auto& def = layer_def(layer);
    const int state = L.state;
    const AnimatorState& s = def.states[size_t(state)];
    float len = state_length(layer, state);
    float prev = L.time;
    // Time is counted in cycles: 0.1 seconds at speed 1 in a 2 second clip adds 0.05.
    L.time += len > 0 ? dt * s.speed / len : 0;
    float now = L.time;
    fire_events(layer, state, prev, now);
    // Comparing the time as well catches a handler that restarts the same state at another point.
    // Going on would judge transitions with values that no longer apply.
    if (L.state != state || L.time != now) return;   // an event switched the state
    // During a fade both states advance and fire their events, and no new transition is looked for
    // until it is over.
    if (L.next >= 0) {
        const int next = L.next;
        const AnimatorState& n = def.states[size_t(next)];
        float nlen = state_length(layer, next);
        float nprev = L.nextTime;
        L.nextTime += nlen > 0 ? dt * n.speed / nlen : 0;
        fire_events(layer, next, nprev, L.nextTime);
        if (L.state != state || L.next != next) return;
        L.fadeElapsed += dt;
        // The incoming state takes over with the time it has already run, so the motion does not
        // jump. Its enter notice went out when the fade began, so only the exit is left.
        if (L.fadeElapsed >= L.fadeDuration) {
            notify(Notice::Exit, layer, L.state, info(layer, L.state, L.time));
            L.state = L.next;
            L.time = L.nextTime;
            L.next = -1;
        }
        return;
    }
    if (const TransitionTable::Route* r = pick_transition(layer, prev, now))
        start_transition(layer, *r->transition, TransitionTable::destination(def, *r));
}

void Animator::notify(Notice kind, int layer, int state, const AnimatorStateInfo& i) {
    if (layers_[size_t(layer)].behaviours[size_t(state)].empty()) return;
    // The info is a snapshot from the moment of the switch; by delivery the layer may have moved
    // on.
    pending_.push_back({kind, layer, state, i});
}

void Animator::deliver_pending() {
    for (int round = 0; round < kNoticeRounds && !pending_.empty(); ++round) {
        // The queue is taken out first because callbacks may switch states and queue more; those
        // notices form the next round.
        auto batch = std::move(pending_);
        pending_.clear();
        for (const PendingNotice& n : batch)
            for (auto& b : layers_[size_t(n.layer)].behaviours[size_t(n.state)]) {
                if (n.kind == Notice::Enter) b->OnStateEnter(*this, n.info, n.layer);
                else b->OnStateExit(*this, n.info, n.layer);
            }
    }
    // Whatever is left after the last round is dropped, not carried into the next step.
    pending_.clear();
}

void Animator::update_behaviours(int layer) {
    const Layer& L = layers_[size_t(layer)];
    // States and times are copied first, since a callback may switch the layer. During a fade both
    // the outgoing and the incoming state are updated.
    const int states[2] = {L.state, L.next};
    const float times[2] = {L.time, L.nextTime};
    for (int k = 0; k < 2; ++k) {
        if (states[k] < 0 || L.behaviours[size_t(states[k])].empty()) continue;
        AnimatorStateInfo i = info(layer, states[k], times[k]);
        for (auto& b : layers_[size_t(layer)].behaviours[size_t(states[k])]) b->OnStateUpdate(*this, i, layer);
    }
}

// ---- the step ----

void Animator::Update(float dt) {
    if (runtimeAnimatorController != bound_) bind_controller();
    if (!bound_) return;
    dt *= speed;
    // Three deliveries keep the order: first switches made since the last step, then those from
    // advancing the layers, so a state hears its enter before its update, and last those made by
    // the updates.
    deliver_pending();
    for (int l = 0; l < layerCount(); ++l) advance_layer(l, dt);
    deliver_pending();
    for (int l = 0; l < layerCount(); ++l) update_behaviours(l);
    deliver_pending();
    // The order matters from here: the pose overwrites the bones, IK corrects that result, and
    // rigs solve on top of both.
    apply_pose();
    apply_root_motion(dt);
    run_ik();
    solve_rigs();
}

void Animator::solve_rigs() {
    // The child search is kept until the flag is cleared. Whether a rig is active is tested every
    // step, so toggling one needs no new search.
    if (!rigs_found_) {
        rigs_.clear();
        for (Rig* r : GetComponentsInChildren<Rig>(true)) rigs_.emplace_back(r);
        rigs_found_ = true;
    }
    for (const Ref<Component>& c : rigs_)
        if (c && c->isActiveAndEnabled()) static_cast<Rig*>(c.get())->Solve();
}

void Animator::apply_pose() {
    if (!binding_.isHuman()) return;
    bool any = false;
    for (int l = 0; l < layerCount(); ++l) {
        const Layer& L = layers_[size_t(l)];
        float w = l == 0 ? 1 : L.weight;
        // A layer at zero weight is not sampled, but its states, events and transitions still ran
        // in advance_layer.
        if (L.state < 0 || w <= 0) continue;
        const auto& def = layer_def(l);
        // The first layer that weighs in is the pose; later ones blend over it.
        HumanPose& layerPose = any ? layerPose_ : pose_;
        sample_state(l, L.state, L.time, layerPose);
        if (L.next >= 0) {
            sample_state(l, L.next, L.nextTime, fadePose_);
            // The incoming state's share grows evenly: 0.1 seconds into a 0.25 second fade it is
            // 0.4.
            layerPose.blend(fadePose_, L.fadeDuration > 0 ? Mathf::Clamp01(L.fadeElapsed / L.fadeDuration) : 1);
        }
        // Weight and mask apply only when blending over an earlier layer; the first one is taken
        // whole.
        if (!any) any = true;
        else pose_.blend(layerPose_, w, def.mask ? &*def.mask : nullptr);
    }
    // With no layer playing, the bones are left as they are.
    if (any) binding_.Apply(pose_);
}

void Animator::apply_root_motion(float dt) {
    Transform* t = transform();
    Vector3 v{};
    float turn = 0;
    // Root motion comes from the first layer alone, blended across a fade just as the pose is.
    if (layerCount() > 0 && layers_[0].state >= 0) {
        const Layer& L = layers_[0];
        v = state_root_velocity(0, L.state, turn);
        if (L.next >= 0) {
            float nt = 0;
            Vector3 nv = state_root_velocity(0, L.next, nt);
            float f = L.fadeDuration > 0 ? Mathf::Clamp01(L.fadeElapsed / L.fadeDuration) : 1;
            v = Vector3::LerpUnclamped(v, nv, f);
            turn += (nt - turn) * f;
        }
    }
    // Clip velocity is in the character's space, so it is turned by the current rotation to get a
    // step in the world.
    deltaPosition_ = t->rotation() * (v * dt);
    deltaRotation_ = Quaternion::AngleAxis(turn * dt, Vector3::up());
    rootPosition_ = t->position() + deltaPosition_;
    rootRotation_ = t->rotation() * deltaRotation_;
    // The deltas and target are worked out even when not applied, so OnAnimatorMove handlers can
    // use them. `moveRoot`, when set, receives the deltas in place of the direct write.
    if (applyRootMotion) {
        if (moveRoot) {
            moveRoot(deltaPosition_, deltaRotation_);
        } else {
            t->set_position(rootPosition_);
            t->set_rotation(rootRotation_);
        }
    }
    GameObject* go = gameObject();
    // Indexed, with the size read each round, because a callback may add or remove components and
    // break an iterator.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c != this && !c->destroying() && c->isActiveAndEnabled()) c->OnAnimatorMove();
    }
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
    lookWeight_ = weight;
    lookBodyWeight_ = bodyWeight;
    lookHeadWeight_ = headWeight;
    lookEyesWeight_ = eyesWeight;
    // Only the clamp is limited here, as it sets an angle in run_ik; the other weights are limited
    // where they are multiplied.
    lookClampWeight_ = Mathf::Clamp01(clampWeight);
}

Vector3 Animator::GetIKPosition(AvatarIKGoal g) const {
    // The order must follow the values of AvatarIKGoal, which index both this list and `ik_`.
    static constexpr HumanBodyBones ends[] = {HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot,
                                              HumanBodyBones::LeftHand, HumanBodyBones::RightHand};
    // A goal without weight reports where the animated bone is, so a handler can start from the
    // current pose. Without the bone, the object's own position is given.
    if (ik_[size_t(g)].positionWeight > 0) return ik_[size_t(g)].position;
    Transform* b = GetBoneTransform(ends[size_t(g)]);
    return b ? b->position() : transform()->position();
}

Quaternion Animator::GetIKRotation(AvatarIKGoal g) const {
    static constexpr HumanBodyBones ends[] = {HumanBodyBones::LeftFoot, HumanBodyBones::RightFoot,
                                              HumanBodyBones::LeftHand, HumanBodyBones::RightHand};
    if (ik_[size_t(g)].rotationWeight > 0) return ik_[size_t(g)].rotation;
    Transform* b = GetBoneTransform(ends[size_t(g)]);
    return b ? b->rotation() : transform()->rotation();
}

void Animator::run_ik() {
    bool pass = false;
    for (int l = 0; l < layerCount(); ++l) pass = pass || layer_def(l).iKPass;
    if (!pass) return;
    // Weights last for one pass: handlers must set them again every step, or the limb goes back to
    // the animation.
    for (Goal& g : ik_) g.positionWeight = g.rotationWeight = 0;
    lookWeight_ = 0;
    GameObject* go = gameObject();
    // Every layer with the pass calls the handlers before anything is solved, so when two set the
    // same goal, the later one counts.
    for (int l = 0; l < layerCount(); ++l) {
        if (!layer_def(l).iKPass) continue;
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c != this && !c->destroying() && c->isActiveAndEnabled()) c->OnAnimatorIK(l);
        }
    }
    if (!isHuman()) return;
    using B = HumanBodyBones;
    struct Limb {
        B upper, lower, end;
        bool leg;
    };
    // In the same order as the goals, since `g` picks both the goal and the limb.
    static constexpr Limb limbs[kIKGoalCount] = {{B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot, true},
                                                 {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot, true},
                                                 {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand, false},
                                                 {B::RightUpperArm, B::RightLowerArm, B::RightHand, false}};
    for (int g = 0; g < kIKGoalCount; ++g) {
        const Goal& goal = ik_[size_t(g)];
        if (!(goal.positionWeight > 0) && !(goal.rotationWeight > 0)) continue;
        const Limb& limb = limbs[g];
        Transform *a = GetBoneTransform(limb.upper), *b = GetBoneTransform(limb.lower), *c = GetBoneTransform(limb.end);
        // A limb with a missing bone is skipped; the others are still solved.
        if (!a || !b || !c) continue;
        // Knees bend forward, elbows back.
        if (goal.positionWeight > 0) {
            const Vector3 fwd = transform()->forward();
            SolveTwoBoneIK(*a, *b, *c, goal.position, Mathf::Clamp01(goal.positionWeight), limb.leg ? fwd : -fwd);
        }
        // Set after the limb is solved, because bending the joints above would turn the hand or
        // foot away again.
        if (goal.rotationWeight > 0)
            c->set_rotation(Quaternion::Slerp(c->rotation(), goal.rotation, Mathf::Clamp01(goal.rotationWeight)));
    }
    if (lookWeight_ > 0) {
        // The chest turns before the head, so the head's angle is measured from where the chest
        // has left it. A look weight of 1 and a body weight of 0.6 turn it by 0.3.
        if (Transform* chest = GetBoneTransform(B::Chest); chest && lookBodyWeight_ > 0)
            TurnToward(*chest, lookAt_, Mathf::Clamp01(lookWeight_ * lookBodyWeight_) * 0.5f);
        if (Transform* head = GetBoneTransform(B::Head)) {
            // The clamp keeps a target far to the side from wringing the neck: the head turns only part way.
            const float off = Vector3::Angle(head->forward(), lookAt_ - head->position());
            // A clamp of 0.5 allows 90 degrees. A target 120 degrees off then gets 90 / 120 = 0.75
            // of the turn. A clamp of 1 keeps the head still.
            const float limit = 180 * (1 - lookClampWeight_);
            const float part = off > limit && off > 1e-3f ? limit / off : 1;
            TurnToward(*head, lookAt_, Mathf::Clamp01(lookWeight_ * lookHeadWeight_) * part);
        }
    }
}

// ---- switching by code ----

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!bound_) return;
    // A negative layer means the first layer that has the state; a given layer is the only one
    // searched.
    for (int l = layer < 0 ? 0 : layer; l < layerCount(); ++l) {
        int idx = layer_def(l).StateIndex(stateHash);
        if (idx >= 0) {
            Layer& L = layers_[size_t(l)];
            // With kKeepTime the current state carries on from its time, and another state starts
            // at 0.
            float t = normalizedTime == kKeepTime ? (idx == L.state ? L.time : 0) : normalizedTime;
            // Play also ends a running fade, so the incoming state is told it was left. If it is
            // the state being played, it hears exit and then enter. Restarting the current state
            // queues neither for it.
            if (L.next >= 0) notify(Notice::Exit, l, L.next, info(l, L.next, L.nextTime));
            if (idx != L.state) {
                if (L.state >= 0) notify(Notice::Exit, l, L.state, info(l, L.state, L.time));
                notify(Notice::Enter, l, idx, info(l, idx, t));
            }
            L.state = idx;
            L.time = t;
            L.next = -1;
            return;
        }
        if (layer >= 0) break;
    }
    Log::warning("animator on " + gameObject()->name + " has no state with hash " + std::to_string(stateHash));
}

void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    if (!bound_) return;
    int hash = StringToHash(state);
    for (int l = layer < 0 ? 0 : layer; l < layerCount(); ++l) {
        int idx = layer_def(l).StateIndex(hash);
        if (idx >= 0) {
            // A transition made on the spot, without conditions, so no trigger is used up.
            // start_transition copies what it needs, so it may be a local.
            AnimatorStateTransition t;
            t.destinationHash = hash;
            t.duration = duration;
            t.offset = normalizedTime;
            Layer& L = layers_[size_t(l)];
            // A layer holds two states at most, so a fade still running is first cut to its
            // destination, and the new one starts from there.
            if (L.next >= 0) {
                L.state = L.next;
                L.time = L.nextTime;
                L.next = -1;
            }
            start_transition(l, t, idx);
            return;
        }
        if (layer >= 0) break;
    }
    Log::warning("animator on " + gameObject()->name + " has no state " + std::string(state));
}

// ---- reading ----

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& L = layers_[size_t(layer)];
    return info(layer, L.state, L.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& L = layers_[size_t(layer)];
    // Outside a fade there is no next state, and the info is the default one.
    return L.next < 0 ? AnimatorStateInfo{} : info(layer, L.next, L.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[size_t(layer)].next >= 0;
}

std::string_view Animator::GetLayerName(int layer) const {
    // The view refers to the controller's own string and is valid only as long as that is.
    return layer >= 0 && layer < layerCount() ? std::string_view(layer_def(layer).name) : std::string_view();
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int l = 0; l < layerCount(); ++l)
        if (layer_def(l).name == name) return l;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? (layer == 0 ? 1 : layers_[size_t(layer)].weight) : 0;
}

void Animator::SetLayerWeight(int layer, float w) {
    // The first layer is the base and counts as 1, so setting its weight does nothing.
    if (layer > 0 && layer < layerCount()) layers_[size_t(layer)].weight = Mathf::Clamp01(w);
}

std::string_view Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount() || layers_[size_t(layer)].state < 0) return {};
    return layer_def(layer).states[size_t(layers_[size_t(layer)].state)].name;
}

void Animator::reflect(Reflect& r) {
    r.field("applyRootMotion", applyRootMotion);
    r.field("speed", speed);
    r.property("state", [this] { return std::string(currentStateName(0)); });
    r.property("normalizedTime", [this] { return GetCurrentAnimatorStateInfo(0).normalizedTime; });
    // Before a controller is bound there are no parameters to list.
    if (!bound_) return;
    // Each parameter by its own name.
    for (const auto& p : bound_->parameters) {
        // The hash is copied into each getter, so it does not depend on the loop variable, and
        // each read gives the current value.
        int h = p.nameHash;
        switch (p.type) {
        case PT::Float: r.property(p.name, [this, h] { return GetFloat(h); }); break;
        case PT::Int: r.property(p.name, [this, h] { return GetInteger(h); }); break;
        // Bools and triggers both read as a flag.
        default: r.property(p.name, [this, h] { return GetBool(h); }); break;
        }
    }
}

} // namespace engine
