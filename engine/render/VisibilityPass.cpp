#include "engine/render/VisibilityPass.h"

#include <cassert>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MathConvert.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

// What the pass keeps of each tracked, enabled renderer, side by side: a frame's walk then reads of the
// renderer, its object and its transform only the few fields that may change without notice. Listed renderers
// are enabled on active objects (they leave the list as either changes), so neither is read again here.
struct Watched {
    MeshRenderer* renderer;
    GameObject* object;
    Transform* transform;
    unsigned long long pose = 0;  // the transform's world version `box` is for; versions start at 1
    // The mesh `hasTriangles` and the boxes are for; held, so that its address cannot come back as another mesh.
    std::shared_ptr<const MeshData> mesh{};
    Bounds box{};    // in world space, as MeshRenderer::worldBounds gives it
    Bounds local{};  // the mesh's own
    bool hasTriangles = false;
    bool visible = false;  // the renderer's flag, written there only when it changes
};

// A camera's view as the last pass saw it. The mask is kept rather than the camera, which may go before a
// renderer is first asked about.
struct View {
    Frustum frustum;
    int cullingMask;
};

struct PassState {
    std::vector<Watched> watched;
    std::vector<Ref<MeshRenderer>> left;  // left the list since the last pass while marked visible
    std::vector<View> views;              // the last pass's
    unsigned long long passes = 0;
};

// Never freed: renderers may still go during static destruction at exit.
PassState& state() {
    static auto* s = new PassState;
    return *s;
}

// How far ahead the walk asks for the objects it will read: they lie all over the heap.
constexpr size_t kPrefetchAhead = 8;

// Whether any of `views` sees the renderer now, bringing the entry's mesh and box up to date first.
bool seen(Watched& w, const std::vector<View>& views) {
    MeshRenderer* r = w.renderer;
    if (r->mesh != w.mesh) {
        // A shared mesh never changes: read its triangles and box once per mesh.
        w.mesh = r->mesh;
        w.hasTriangles = w.mesh && !w.mesh->indices.empty();
        if (w.hasTriangles) w.local = w.mesh->bounds();
        w.pose = 0;
    }
    if (!w.hasTriangles) return false;
    if (const unsigned long long pose = w.transform->worldVersion(); pose != w.pose) {
        w.box = w.local.transformed(toGlm(w.transform->localToWorldMatrix()));
        w.pose = pose;
    }
    const int layer = w.object->layer;
    for (const View& v : views)
        if (Camera::maskDrawsLayer(v.cullingMask, layer) && v.frustum.intersects(w.box)) return true;
    return false;
}

} // namespace

void VisibilityPass::List(MeshRenderer* r) {
    std::vector<Watched>& v = state().watched;
    r->watchIndex_ = v.size();
    Watched w{r, r->gameObject(), r->transform()};
    w.visible = r->visible_;
    v.push_back(std::move(w));
}

void VisibilityPass::Watch(MeshRenderer* r) {
    if (r->watched_) return;
    r->watched_ = true;
    r->watchedFrom_ = state().passes;
    if (r->tracked_) List(r);
}

void VisibilityPass::Unwatch(MeshRenderer* r) {
    if (!r->watched_) return;
    r->watched_ = false;
    if (const size_t i = r->watchIndex_; i != MeshRenderer::kNotWatched) {
        auto& v = state().watched;
        v[i] = std::move(v.back());
        v[i].renderer->watchIndex_ = i;
        v.pop_back();
        r->watchIndex_ = MeshRenderer::kNotWatched;
    }
    if (r->visible_) state().left.emplace_back(r);
}

void VisibilityPass::Track(const MeshRenderer* asked) {
    // Tracking changes no answer, only when the pass works it out.
    auto* r = const_cast<MeshRenderer*>(asked);
    if (r->tracked_) return;
    r->tracked_ = true;
    if (!r->watched_) return;
    List(r);
    PassState& s = state();
    if (r->watchedFrom_ < s.passes && !r->destroying()) {
        Watched& w = s.watched.back();
        r->visible_ = w.visible = seen(w, s.views);
    }
}

void VisibilityPass::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::get().add_hook(FramePhase::Draw, [] { Run(); });
    World::get().add_reset_hook([] {
        RenderSettings::Reset();
        state().left.clear();
        state().views.clear();
    });
}

void VisibilityPass::Run() {
    PassState& s = state();
    ++s.passes;
    s.views.clear();
    for (Camera* c : Camera::allCameras())
        if (c->pixelRect().width > 0 && c->pixelRect().height > 0)
            s.views.push_back({Frustum::fromCamera(c->renderCamera(), Screen::width, Screen::height), c->cullingMask});
    for (const Ref<MeshRenderer>& gone : s.left)
        if (MeshRenderer* r = gone.get())
            if (!r->watched_ && !r->destroying()) r->visible_ = false;
    s.left.clear();
    std::vector<Watched>& list = s.watched;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) {
            const Watched& next = list[i + kPrefetchAhead];
            __builtin_prefetch(next.renderer);
            __builtin_prefetch(next.object);
            __builtin_prefetch(next.transform);
        }
        Watched& w = list[i];
        MeshRenderer* r = w.renderer;
        if (r->destroying()) continue;
        assert(r->isActiveAndEnabled());
        const bool now = seen(w, s.views);
        if (now != w.visible) r->visible_ = w.visible = now;
    }
}

} // namespace engine
