/*
 * Builds the world's state as nested JSON. The world dump walks the root objects, each object
 * writes its own components and recurses into its children, and every component ends in the
 * reflected field writer. Nothing is cached, so each call reads the live state.
 */
#include "engine/app/StateDump.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/ReflectedJson.h"

namespace engine {

namespace {
nlohmann::json object_json(GameObject& o) {
    nlohmann::json j;
    j["name"] = o.name;
    j["activeSelf"] = o.activeSelf();
    j["tag"] = o.tag;
    j["layer"] = o.layer;
    Vector3 p = o.transform()->position();
    j["position"] = {p.x, p.y, p.z};
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : o.components()) {
        // The transform is not listed as a component; the object carries its position, and its
        // child links become the nesting.
        if (c.get() == o.transform()) continue;
        comps.push_back(dump_component_json(*c));
    }
    j["components"] = comps;
    nlohmann::json children = nlohmann::json::array();
    for (Transform* t : o.transform()->children()) children.push_back(object_json(*t->gameObject()));
    // A leaf object has no "children" key, whereas "components" is written even when empty.
    if (!children.empty()) j["children"] = children;
    return j;
}
} // namespace

nlohmann::json dump_component_json(Component& c) {
    nlohmann::json j;
    j["type"] = c.type_name();
    j["enabled"] = bool(c.enabled);
    j["fields"] = fields_to_json(c);
    return j;
}

nlohmann::json dump_world_json() {
    nlohmann::json j;
    j["scenes"] = SceneManager::LoadedNames();
    j["activeScene"] = SceneManager::GetActiveScene().buildIndex;
    // Maps scene handles to names, so that each root below can be labelled from the handle it
    // stores.
    std::map<int, std::string> scene_names;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene s = SceneManager::GetSceneAt(i);
        scene_names[s.handle] = s.name;
    }
    nlohmann::json objs = nlohmann::json::array();
    for (auto& o : World::get().objects()) {
        // Children are reached through their parent's recursion; without the parent test they
        // would appear a second time at the top level.
        if (o->transform()->parent() || o->destroying()) continue;
        nlohmann::json oj = object_json(*o);
        int h = o->scene_handle();
        // Only roots get a "scene" key. Objects kept across loads are tested first, as their
        // handle is a special constant.
        oj["scene"] = h == World::kDontDestroyOnLoadScene ? "DontDestroyOnLoad" : scene_names[h];
        objs.push_back(oj);
    }
    j["objects"] = objs;
    return j;
}

} // namespace engine
