/*
 * Keeps one table from type name to factory, filled by static initialisers and read when a
 * component is created by name.
 */
#include "engine/ComponentRegistry.h"

namespace engine {

std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::table() {
    // Built on first use, because registrations in other source files may run before this file's
    // own statics are initialised.
    static std::map<std::string, Factory> t;
    return t;
}

bool ComponentRegistry::Register(const std::string& name, Factory factory) {
    table()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return table().count(name) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

} // namespace engine
