// The one component registry: each component type's name, factory, editor fields and
// messages (methods callable by name from sendNamed, buttons and animation events).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/field_codec.hpp"
#include "platform/object.hpp"

namespace zb {

using FieldReader = std::function<void(Component&, const nlohmann::json&, LoadContext&)>;
using MessageFn = std::function<void(Component&, const nlohmann::json&)>;
// A field's current value on a component, as the level editor shows it
// (platform/field_description.hpp has FieldShape).
class FieldDescriber {
public:
    using Fn = std::function<void(const Component&, FieldShape&)>;
    FieldDescriber() = default;
    explicit FieldDescriber(Fn fn) : fn_(std::move(fn)) {}
    FieldShape operator()(const Component& c) const;

private:
    Fn fn_;
};

// The per-frame callbacks a component type has of its own (see framePhasesOf).
namespace FramePhases {
enum : unsigned { Step = 1, Frame = 2, AfterFrame = 4, All = 7 };
}

// Which of onStep, onFrame and onAfterFrame T (or a class between it and Component)
// overrides: the frame need not call the others, which do nothing.
template <class T>
constexpr unsigned framePhasesOf() {
    using None = void (Component::*)();
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onStep), None>) m |= FramePhases::Step;
    if constexpr (!std::is_same_v<decltype(&T::onFrame), None>) m |= FramePhases::Frame;
    if constexpr (!std::is_same_v<decltype(&T::onAfterFrame), None>) m |= FramePhases::AfterFrame;
    return m;
}

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldReader, std::less<>> fields;
    std::map<std::string, FieldDescriber, std::less<>> describers;
    std::map<std::string, MessageFn, std::less<>> messages;
    // A variant of another component takes over that component's fields and messages (its own
    // entries win), whichever of the two registers first.
    std::optional<std::type_index> base;
    bool described = false;
    unsigned framePhases = FramePhases::All;
};

template <class T>
class FieldTable {
public:
    explicit FieldTable(ComponentType& t) : type_(t) {}

    // `member` may be one T inherits.
    template <class M, class B>
    requires std::is_base_of_v<B, T> FieldTable& field(const std::string& name, M B::*member) {
        type_.fields[name] = [member, name](Component& c, const nlohmann::json& v,
                                            LoadContext& ctx) {
            FieldContext fc(ctx, name);
            FieldCodec<M>::read(v, static_cast<T&>(c).*member, fc);
        };
        type_.describers[name] = FieldDescriber([member](const Component& c, FieldShape& out) {
            const M& value = static_cast<const T&>(c).*member;
            if constexpr (CommonDescription<M>::common)
                CommonDescription<M>::describe(value, out);
            else
                out = FieldDescription<M>::describe(value);  // needs field_description.hpp
        });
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
            if constexpr (std::is_same_v<Arg, nlohmann::json>)
                (static_cast<T&>(c).*method)(arg);
            else
                (static_cast<T&>(c).*method)(MessageArg<Arg>::get(arg));
        };
        return *this;
    }

    // T is a variant of B: data files set B's fields and send B's messages to T as well.
    template <class B>
    FieldTable& inherits() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        type_.base = std::type_index(typeid(B));
        return *this;
    }

private:
    ComponentType& type_;
};

// Two component types under one name: data files could not say which one they mean.
class DuplicateComponent : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ComponentRegistry {
public:
    // The registry every engine shares; game folders add their types once at start-up.
    static ComponentRegistry& global();

    // Adding a type again under its own name describes it anew; another type under a taken
    // name throws DuplicateComponent.
    template <class T>
    FieldTable<T> add(const std::string& name) {
        refuseOtherType(name, typeid(T));
        auto& t = types_[name];
        t.name = name;
        t.type = typeid(T);
        t.create = [] { return std::make_unique<T>(); };
        t.framePhases = framePhasesOf<T>();
        byType_[typeid(T)] = &t;
        return FieldTable<T>(t);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    std::vector<std::string> names() const;
    // The type under `name` is fully described: it and its variants take what they inherit.
    void settle(const std::string& name);

private:
    void propagate(const ComponentType& from);

    void refuseOtherType(const std::string& name, std::type_index type) const;

    std::map<std::string, ComponentType, std::less<>> types_;
    std::map<std::type_index, ComponentType*> byType_;
};

// Registration runs before main: a clash ends the program there with one line naming it.
[[noreturn]] void failRegistration(const DuplicateComponent& e);

// Registers a component type from a static initialiser in its own .cpp:
//   ZB_COMPONENT(PlayerController, f.field("speed", &PlayerController::speed));
template <class T, class Fn>
bool registerComponent(const std::string& spelled, Fn&& describe) {
    // Data files name a type without its namespace: "zb::GuiResize" registers "GuiResize".
    auto colons = spelled.rfind("::");
    std::string name = colons == std::string::npos ? spelled : spelled.substr(colons + 2);
    try {
        auto table = ComponentRegistry::global().add<T>(name);
        describe(table);
        ComponentRegistry::global().settle(name);
    } catch (const DuplicateComponent& e) {
        failRegistration(e);
    }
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
