// The one component registry: each component type's name, factory, editor fields and
// messages (methods callable by name from SendMessage, buttons and animation events).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/field_codec.hpp"
#include "platform/field_description.hpp"
#include "platform/object.hpp"

namespace zb {

using FieldReader = std::function<void(Component&, const nlohmann::json&, LoadContext&)>;
using MessageFn = std::function<void(Component&, const nlohmann::json&)>;
// A field's current value on a component, as the level editor shows it.
using FieldDescriber = std::function<FieldShape(const Component&)>;

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldReader, std::less<>> fields;
    std::map<std::string, FieldDescriber, std::less<>> describers;
    std::map<std::string, MessageFn, std::less<>> messages;
};

template <class T>
class FieldTable {
public:
    explicit FieldTable(ComponentType& t) : type_(t) {}

    template <class M>
    FieldTable& field(const std::string& name, M T::*member) {
        type_.fields[name] = [member, name](Component& c, const nlohmann::json& v,
                                            LoadContext& ctx) {
            FieldContext fc(ctx, name);
            FieldCodec<M>::read(v, static_cast<T&>(c).*member, fc);
        };
        type_.describers[name] = [member](const Component& c) {
            return FieldDescription<M>::describe(static_cast<const T&>(c).*member);
        };
        return *this;
    }
    FieldTable& message(const std::string& name, void (T::*method)()) {
        type_.messages[name] = [method](Component& c, const nlohmann::json&) {
            (static_cast<T&>(c).*method)();
        };
        return *this;
    }
    template <class A>
    FieldTable& message(const std::string& name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        type_.messages[name] = [method](Component& c, const nlohmann::json& arg) {
            (static_cast<T&>(c).*method)(arg.is_null() ? Arg{} : arg.get<Arg>());
        };
        return *this;
    }

private:
    ComponentType& type_;
};

class ComponentRegistry {
public:
    // The registry every engine shares; game folders add their types once at start-up.
    static ComponentRegistry& global();

    template <class T>
    FieldTable<T> add(const std::string& name) {
        auto& t = types_[name];
        t.name = name;
        t.type = typeid(T);
        t.create = [] { return std::make_unique<T>(); };
        byType_[typeid(T)] = &t;
        return FieldTable<T>(t);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
    std::map<std::type_index, ComponentType*> byType_;
};

// Registers a component type from a static initialiser in its own .cpp:
//   ZB_COMPONENT(PlayerController, f.field("speed", &PlayerController::speed));
template <class T, class Fn>
bool registerComponent(const std::string& spelled, Fn&& describe) {
    // Data files name a type without its namespace: "zb::GuiResize" registers "GuiResize".
    auto colons = spelled.rfind("::");
    std::string name = colons == std::string::npos ? spelled : spelled.substr(colons + 2);
    auto table = ComponentRegistry::global().add<T>(name);
    describe(table);
    return true;
}

}  // namespace zb

#define ZB_COMPONENT_CONCAT2(a, b) a##b
#define ZB_COMPONENT_CONCAT(a, b) ZB_COMPONENT_CONCAT2(a, b)
#define ZB_COMPONENT(Type, ...)                                                         \
    namespace {                                                                         \
    [[maybe_unused]] const bool ZB_COMPONENT_CONCAT(registered_, __LINE__) =           \
        ::zb::registerComponent<Type>(#Type, [](::zb::FieldTable<Type>& f) {            \
            (void)f;                                                                    \
            __VA_ARGS__;                                                                \
        });                                                                             \
    }
