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

// What the pass keeps of each watched renderer, side by side: a frame's walk then reads of the renderer, its
// object and its transform only the few fields that may change without notice. Watched renderers are enabled
// on active objects (they leave the list as either changes), so neither is read again here.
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

// Never freed: renderers may still go during static destruction at exit.
std::vector<Watched>& watched() {
    static auto* v = new std::vector<Watched>;
    return *v;
}

// Left the watched list since the last pass while marked visible.
std::vector<Ref<MeshRenderer>>& left() {
    static auto* v = new std::vector<Ref<MeshRenderer>>;
    return *v;
}

// How far ahead the walk asks for the objects it will read: they lie all over the heap.
constexpr size_t kPrefetchAhead = 8;

} // namespace

void VisibilityPass::Watch(MeshRenderer* r) {
    if (r->watchIndex_ != MeshRenderer::kNotWatched) return;
    r->watchIndex_ = watched().size();
    Watched w{r, r->gameObject(), r->transform()};
    w.visible = r->visible_;
    watched().push_back(std::move(w));
}

void VisibilityPass::Unwatch(MeshRenderer* r) {
    const size_t i = r->watchIndex_;
    if (i == MeshRenderer::kNotWatched) return;
    auto& v = watched();
    v[i] = std::move(v.back());
    v[i].renderer->watchIndex_ = i;
    v.pop_back();
    r->watchIndex_ = MeshRenderer::kNotWatched;
    if (r->visible_) left().emplace_back(r);
}

void VisibilityPass::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::get().add_hook(FramePhase::Draw, [] { Run(); });
    World::get().add_reset_hook([] {
        RenderSettings::Reset();
        left().clear();
    });
}

void VisibilityPass::Run() {
    struct View {
        Frustum frustum;
        const Camera* camera;
    };
    std::vector<View> views;
    for (Camera* c : Camera::allCameras())
        if (c->pixelRect().width > 0 && c->pixelRect().height > 0)
            views.push_back({Frustum::fromCamera(c->renderCamera(), Screen::width, Screen::height), c});
    for (const Ref<MeshRenderer>& gone : left())
        if (MeshRenderer* r = gone.get())
            if (r->watchIndex_ == MeshRenderer::kNotWatched && !r->destroying()) r->visible_ = false;
    left().clear();
    std::vector<Watched>& list = watched();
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
        if (r->mesh != w.mesh) {
            // A shared mesh never changes: read its triangles and box once per mesh.
            w.mesh = r->mesh;
            w.hasTriangles = w.mesh && !w.mesh->indices.empty();
            if (w.hasTriangles) w.local = w.mesh->bounds();
            w.pose = 0;
        }
        bool seen = false;
        if (w.hasTriangles) {
            if (const unsigned long long pose = w.transform->worldVersion(); pose != w.pose) {
                w.box = w.local.transformed(toGlm(w.transform->localToWorldMatrix()));
                w.pose = pose;
            }
            const int layer = w.object->layer;
            for (const View& v : views)
                if (v.camera->drawsLayer(layer) && v.frustum.intersects(w.box)) {
                    seen = true;
                    break;
                }
        }
        if (seen != w.visible) r->visible_ = w.visible = seen;
    }
}

} // namespace engine
