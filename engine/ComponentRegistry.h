#pragma once
// Maps the type names used in scene files to factories. Each component class registers itself with
// ENGINE_REGISTER_COMPONENT in its source file.
#include "engine/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& name, Factory factory);
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();

private:
    static std::map<std::string, Factory>& table();
};

#define ENGINE_REGISTER_COMPONENT(ClassName)                                                                 \
    static const bool ClassName##_registered = ::engine::ComponentRegistry::Register(                       \
        ClassName::kTypeName, [] { return std::unique_ptr<::engine::Component>(new ClassName()); })

} // namespace engine
