#include "engine/render/VisibilityPass.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Screen.h"

namespace engine {

void VisibilityPass::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::get().add_hook(FramePhase::Draw, [] { Run(); });
    World::get().add_reset_hook([] { RenderSettings::Reset(); });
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
    World::get().for_each<MeshRenderer>([&views](MeshRenderer* r) {
        r->visible_ = false;
        if (!r->drawable()) return;
        const Bounds box = r->worldBounds();
        for (const View& v : views)
            if (v.camera->drawsLayer(r->gameObject()->layer) && v.frustum.intersects(box)) {
                r->visible_ = true;
                break;
            }
    });
}

} // namespace engine
