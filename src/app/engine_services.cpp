#include "app/engine_services.hpp"

namespace zb::app {

void installEngineServices(Engine& engine, const RunOptions& options) {
    (void)engine;
    (void)options;
}

std::optional<Vec2> screenCentreOf(Engine& engine, const std::string& target) {
    (void)engine;
    (void)target;
    return std::nullopt;
}

}  // namespace zb::app
