/*
 * Puts the level in front of each message and hands the line to the sinks of one shared logger:
 * standard error, plus any live Capture, which keeps lines in memory for later checks. One mutex
 * guards the sink list, both while writing and while a capture is added or removed; each capture
 * has a second lock for its own lines.
 */
#include "platform/log.hpp"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>

namespace zb::log {

namespace {

spdlog::level::level_enum toSpd(Level l) {
    switch (l) {
        case Level::Info: return spdlog::level::info;
        case Level::Warning: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

// The first call builds the logger; the language makes other threads wait until that is done.
std::shared_ptr<spdlog::logger> logger() {
    static std::shared_ptr<spdlog::logger> instance = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("zolbar", sink);
        // "%^" colours nothing in a plain sink; the level names are ours, below.
        l->set_pattern("%v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return instance;
}

std::atomic<bool>& stderrEnabled() {
    static std::atomic<bool> enabled = true;
    return enabled;
}

// Guards the sink list: the HTTP worker may log while a test adds or removes a capture.
std::mutex& sinksMutex() {
    static std::mutex m;
    return m;
}

const char* levelName(Level l) {
    switch (l) {
        case Level::Info: return "INFO";
        case Level::Warning: return "WARNING";
        case Level::Error: return "ERROR";
    }
    return "INFO";
}

}  // namespace

struct Capture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
    // Copies under the mutex that base_sink holds while it calls sink_it_, so the list cannot
    // change midway.
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex_);
        return lines;
    }
    void reset() {
        std::lock_guard lock(mutex_);
        lines.clear();
    }
};

void write(Level level, std::string_view message) {
    std::string line = fmt::format("{} {}", levelName(level), message);
    auto& l = *logger();
    std::lock_guard lock(sinksMutex());
    for (auto& s : l.sinks()) {
        // Sinks are called one by one here, not through the logger, so that turning standard error
        // off leaves captures working.
        bool isCapture = dynamic_cast<Capture::Sink*>(s.get()) != nullptr;
        if (!isCapture && !stderrEnabled()) continue;
        spdlog::details::log_msg msg("zolbar", toSpd(level), line);
        s->log(msg);
    }
}

void setStderrEnabled(bool enabled) { stderrEnabled() = enabled; }

Capture::Capture() : sink_(std::make_shared<Sink>()) {
    sink_->set_pattern("%v");
    std::lock_guard lock(sinksMutex());
    logger()->sinks().push_back(sink_);
}

Capture::~Capture() {
    std::lock_guard lock(sinksMutex());
    auto& sinks = logger()->sinks();
    std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(sink_));
}

std::vector<std::string> Capture::lines() const { return sink_->snapshot(); }

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds 1, and an empty text matches
// every line.
size_t Capture::count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : lines())
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

void Capture::clear() { sink_->reset(); }

}  // namespace zb::log
