// The engine's debug log: one plain line per event, "LEVEL message", at info, warning or error.
#pragma once

#include <spdlog/fmt/fmt.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zb::log {

enum class Level { Info, Warning, Error };

void write(Level level, std::string_view message);

template <class... Args>
void info(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void warning(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

// Silences standard error (tests and benchmarks keep only their captures).
void setStderrEnabled(bool enabled);

// Collects every line written while it lives; tests read the lines back.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> lines() const;  // "LEVEL message"
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear();

    struct Sink;

private:
    std::shared_ptr<Sink> sink_;
};

}  // namespace zb::log
