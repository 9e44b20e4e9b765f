#pragma once
// Scene and template files (JSON under assets/). A scene file is {"objects": [object...]}; a template
// file is one object. An object is
//   {"name", "tag", "layer" (name or number), "active", "position", "rotation" (Euler degrees or a
//    quaternion x,y,z,w), "scale", "components": [{"type": "Name", "enabled": bool, fields...}],
//    "children": [object...]}
// or {"template": "name", plus any of name/position/rotation/scale/active} to place a template.
// Reference fields hold the path of the object they point at: from the scene's roots in a scene file
// ("Game/Player"), from the template's own root in a template ("Body/Head", "." for the root). A path
// that starts with '/' is always taken from the scene's roots ("/Game/Player"), so that a template
// placed in a scene can point at objects outside it; such paths are resolved once the whole scene
// is built.
#include "engine/Fields.h"
#include "engine/GameObject.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class World;

struct SceneIOAccess {
    static void SetEnabledBeforeAttach(Component& c, bool enabled);
};

struct LoadResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

class SceneIO {
public:
    // path is absolute or relative to the assets folder.
    static LoadResult LoadScene(World& world, const std::string& path);
    static LoadResult LoadSceneJson(World& world, const nlohmann::json& scene, const std::string& label);
    // Builds a copy of a template; nullptr (and the message in error) when it cannot be built.
    static GameObject* Instantiate(World& world, const TemplateRef& t, GameObject* parent = nullptr,
                                   std::string* error = nullptr);
    static GameObject* InstantiateJson(World& world, const nlohmann::json& object, GameObject* parent,
                                       const std::string& label, std::string* error = nullptr);
    // Copies an object tree with every declared field; references inside the tree point into the copy,
    // references outside it keep pointing where they did.
    static GameObject* Instantiate(World& world, GameObject& original, GameObject* parent = nullptr);
    // Every object and declared field, references as paths: for debugging.
    static nlohmann::json Dump(const GameObject& object);
    static void ClearTemplateCache();
};

} // namespace engine
