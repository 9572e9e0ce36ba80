/*
 * Keeps component types in one map by name, with a second map from C++ type to the same entries.
 * Registration adds an entry, fills its tables, then calls settle, which pulls in what an already
 * described base offers and pushes the result down to variants that came earlier. Either
 * registration order therefore ends with the same inherited entries.
 */
#include "platform/registry.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace zb {

namespace {

std::string readableTypeName(std::type_index type) {
    int status = 0;
    // The demangled name is malloc'd, so it is copied before the free; on failure the pointer is
    // null, which free accepts.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

}  // namespace

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::refuseOtherType(const std::string& name, std::type_index type) const {
    auto it = types_.find(name);
    if (it == types_.end() || it->second.type == type) return;
    throw DuplicateComponent("component '" + name + "' is registered twice, by " +
                             readableTypeName(it->second.type) + " and by " +
                             readableTypeName(type));
}

void failRegistration(const DuplicateComponent& e) {
    // The logger may not exist yet: static initialisers run in no fixed order.
    std::fprintf(stderr, "zolbar: %s\n", e.what());
    std::fflush(stderr);
    // _Exit skips static destructors and need not flush stdio, hence the flush above.
    std::_Exit(EXIT_FAILURE);
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

namespace {

void inheritInto(ComponentType& variant, const ComponentType& base) {
    // Map insert leaves existing keys alone, which is how a variant's own entries win.
    variant.fields.insert(base.fields.begin(), base.fields.end());
    variant.describers.insert(base.describers.begin(), base.describers.end());
    variant.messages.insert(base.messages.begin(), base.messages.end());
}

}  // namespace

void ComponentRegistry::settle(const std::string& name) {
    auto it = types_.find(name);
    if (it == types_.end()) return;
    ComponentType& t = it->second;
    t.described = true;
    if (t.base)
        if (auto b = byType_.find(*t.base); b != byType_.end() && b->second->described)
            inheritInto(t, *b->second);
    propagate(t);
}

void ComponentRegistry::propagate(const ComponentType& from) {
    for (auto& [name, t] : types_) {
        // A variant not yet described is skipped because its own settle will pull from the base.
        if (!t.base || *t.base != from.type || !t.described) continue;
        inheritInto(t, from);
        // Recursion carries entries down a chain: with C based on B and B on A, registered C, B,
        // A, settling A fills B, then C.
        propagate(t);
    }
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, t] : types_) out.push_back(name);
    return out;
}

}  // namespace zb
