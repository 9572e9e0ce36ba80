// The rewarded-video advertising service: listeners, initialise, show a placement, and the
// ready, started, error and finished notifications. The service and its listeners live as long
// as the application, so an advertisement that ends after a scene change still reports. A
// game session on the desktop shows its own house advertisement (house_advertisement.hpp); with
// no service installed every show answers with an error and a failed finish. A phone build, or
// a test, installs its own service behind the same calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zb::ads {

enum class ShowResult { Failed, Skipped, Finished };

class Listener {
  public:
    virtual ~Listener() = default;
    virtual void OnReady(const std::string& placementId) { (void)placementId; }
    virtual void OnStarted(const std::string& placementId) { (void)placementId; }
    virtual void OnError(const std::string& message) { (void)message; }
    virtual void OnFinished(const std::string& placementId, ShowResult result) = 0;
};

class Service {
  public:
    virtual ~Service() = default;
    // Registering a listener twice keeps one registration; a listener whose last owner let go
    // is never notified.
    void AddListener(const std::shared_ptr<Listener>& listener);
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual void Show(const std::string& placementId) = 0;

  protected:
    // Each live listener once, in registration order.
    template <class F>
    void notify(F&& f) {
        auto copy = listeners_;
        for (auto& weak : copy)
            if (auto l = weak.lock()) f(*l);
    }

  private:
    std::vector<std::weak_ptr<Listener>> listeners_;
};

// No advertisements at all: Show reports an error and a failed finish.
class UnavailableService : public Service {
  public:
    void Initialize(const std::string& gameId, bool testMode) override;
    void Show(const std::string& placementId) override;
};

// The application's service (the unavailable one until another is installed).
Service& service();
// Puts a service in place for the rest of the application (a phone's, or a test double);
// null puts the unavailable one back.
void install(std::shared_ptr<Service> s);

}  // namespace zb::ads
