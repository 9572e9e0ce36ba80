/*
 * Holds the one advertising service of the application and the fallback used when none is
 * installed. Callers reach it through service(), and results travel back through the registered
 * listeners.
 */
#include "platform/advertising.hpp"

#include <algorithm>

#include "platform/log.hpp"

namespace zb::ads {

namespace {

std::shared_ptr<Service>& installed() {
    static std::shared_ptr<Service> s = std::make_shared<UnavailableService>();
    return s;
}

}  // namespace

void Service::AddListener(const std::shared_ptr<Listener>& listener) {
    // Dropping expired entries here keeps the list from growing as listeners come and go.
    std::erase_if(listeners_, [](const std::weak_ptr<Listener>& w) { return w.expired(); });
    for (const auto& w : listeners_)
        if (w.lock() == listener) return;
    listeners_.push_back(listener);
}

void UnavailableService::Initialize(const std::string&, bool) {}

void UnavailableService::Show(const std::string& placementId) {
    log::info("Advertisement {} is not available on this device", placementId);
    notify([](Listener& l) { l.OnError("Advertisements are not available on this device"); });
    notify([&](Listener& l) { l.OnFinished(placementId, ShowResult::Failed); });
}

Service& service() { return *installed(); }

void install(std::shared_ptr<Service> s) {
    // The slot is never left null, because service() dereferences it without a test.
    installed() = s ? std::move(s) : std::make_shared<UnavailableService>();
}

}  // namespace zb::ads
