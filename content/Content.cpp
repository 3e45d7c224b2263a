#include "content/Content.h"

#include "engine/app/App.h"
#include "engine/core/SceneManager.h"

namespace content {

void register_scenes() {}

void install(engine::App& app) {
    app.registerContent = [] { register_scenes(); };
}

} // namespace content
