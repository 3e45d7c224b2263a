#include "engine/render/VisibilityPass.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Screen.h"

namespace engine {

namespace {

// Never freed: renderers may still go during static destruction at exit.
std::vector<MeshRenderer*>& watched() {
    static auto* v = new std::vector<MeshRenderer*>;
    return *v;
}

// Left the watched list since the last pass while marked visible.
std::vector<Ref<MeshRenderer>>& left() {
    static auto* v = new std::vector<Ref<MeshRenderer>>;
    return *v;
}

} // namespace

void VisibilityPass::Watch(MeshRenderer* r) {
    if (r->watchIndex_ != MeshRenderer::kNotWatched) return;
    r->watchIndex_ = watched().size();
    watched().push_back(r);
}

void VisibilityPass::Unwatch(MeshRenderer* r) {
    const size_t i = r->watchIndex_;
    if (i == MeshRenderer::kNotWatched) return;
    auto& v = watched();
    v[i] = v.back();
    v[i]->watchIndex_ = i;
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
    const std::vector<MeshRenderer*>& list = watched();
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // They lie all over the heap: ask for the next ones and their objects early.
        if (i + 8 < n) __builtin_prefetch(list[i + 8]);
        if (i + 4 < n) __builtin_prefetch(list[i + 4]->gameObject());
        MeshRenderer* r = list[i];
        if (r->destroying()) continue;
        r->visible_ = false;
        if (!r->drawable()) continue;
        const Bounds box = r->worldBounds();
        for (const View& v : views)
            if (v.camera->drawsLayer(r->gameObject()->layer) && v.frustum.intersects(box)) {
                r->visible_ = true;
                break;
            }
    }
}

} // namespace engine
