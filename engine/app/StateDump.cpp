#include "engine/app/StateDump.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace engine {

namespace {
nlohmann::json value_json(const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<long long>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return nullptr;
}

nlohmann::json members_json(const ReflectNode& node) {
    ReflectLister l;
    node.members(l);
    nlohmann::json j = nlohmann::json::object();
    for (auto& [name, child] : l.members)
        if (child->kind() != ReflectNode::Kind::Method) j[name] = dump_node_json(*child);
    return j;
}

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
        if (c.get() == o.transform()) continue;
        comps.push_back(dump_component_json(*c));
    }
    j["components"] = comps;
    nlohmann::json children = nlohmann::json::array();
    for (Transform* t : o.transform()->children()) children.push_back(object_json(*t->gameObject()));
    if (!children.empty()) j["children"] = children;
    return j;
}
} // namespace

nlohmann::json dump_node_json(const ReflectNode& node) {
    switch (node.kind()) {
    case ReflectNode::Kind::Scalar: return value_json(node.get());
    case ReflectNode::Kind::Record: return members_json(node);
    case ReflectNode::Kind::Array: {
        nlohmann::json a = nlohmann::json::array();
        for (size_t i = 0; i < node.size(); ++i)
            if (auto e = node.element(i)) a.push_back(dump_node_json(*e));
        return a;
    }
    case ReflectNode::Kind::Method: return nullptr;
    }
    return nullptr;
}

nlohmann::json dump_component_json(Component& c) {
    nlohmann::json j;
    j["type"] = c.type_name();
    j["enabled"] = bool(c.enabled);
    ReflectLister l;
    l.walk(c);
    nlohmann::json fields = nlohmann::json::object();
    for (auto& [name, child] : l.members)
        if (child->kind() != ReflectNode::Kind::Method) fields[name] = dump_node_json(*child);
    j["fields"] = fields;
    return j;
}

nlohmann::json dump_world_json() {
    nlohmann::json j;
    j["scenes"] = SceneManager::LoadedNames();
    j["activeScene"] = SceneManager::GetActiveScene().buildIndex;
    std::map<int, std::string> scene_names;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        Scene s = SceneManager::GetSceneAt(i);
        scene_names[s.handle] = s.name;
    }
    nlohmann::json objs = nlohmann::json::array();
    for (auto& o : World::get().objects()) {
        if (o->transform()->parent() || o->destroying()) continue;
        nlohmann::json oj = object_json(*o);
        int h = o->scene_handle();
        oj["scene"] = h == World::kDontDestroyOnLoadScene ? "DontDestroyOnLoad" : scene_names[h];
        objs.push_back(oj);
    }
    j["objects"] = objs;
    return j;
}

} // namespace engine
