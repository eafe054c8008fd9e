/*
 * Routes each log line to an optional process-wide tap and then to the current Engine's LogState,
 * or to stderr when no Engine exists. LogState owns an spdlog logger whose first sink is an
 * in-memory ring; console and file sinks are added when Configure rebuilds the logger. Queries
 * such as LastEntries and CountContaining read the ring, so they see only recent lines, and give
 * empty results without an Engine.
 */
#include "engine/core/Log.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/core/Engine.h"

namespace engine {
namespace {

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

LogLevel FromSpd(spdlog::level::level_enum level) {
    // Levels above err, such as critical, also fold into Error.
    if (level >= spdlog::level::err) return LogLevel::Error;
    if (level == spdlog::level::warn) return LogLevel::Warning;
    return LogLevel::Info;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

/// Keeps the payloads of the last kRingCapacity messages.
class RingSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<LogLine> Last(std::size_t n) {
        // This is the base_sink mutex, which spdlog also holds while it calls sink_it_, so a
        // reader never sees the deque halfway through a change.
        std::lock_guard<std::mutex> lock(mutex_);
        // Clamping keeps the start iterator inside the deque when more lines are requested than
        // are kept.
        n = std::min(n, lines_.size());
        return std::vector<LogLine>(lines_.end() - static_cast<std::ptrdiff_t>(n), lines_.end());
    }
    std::size_t Count(std::string_view text) {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t count = 0;
        for (const LogLine& line : lines_)
            if (line.text.find(text) != std::string::npos) ++count;
        return count;
    }
    void ClearLines() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

protected:
    // Called with mutex_ already held. Calling Last, Count or ClearLines from here would deadlock,
    // since std::mutex is not recursive.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines_.push_back(LogLine{FromSpd(msg.level), std::string(msg.payload.data(), msg.payload.size())});
        // One line is added per call, so dropping one from the front is enough to restore the
        // limit.
        if (lines_.size() > Log::kRingCapacity) lines_.pop_front();
    }
    void flush_() override {}

private:
    std::deque<LogLine> lines_;
};

std::atomic<int> g_loggerCount{0};
std::atomic<Log::LineTap> g_tap{nullptr};

constexpr const char* kPattern = "[%Y-%m-%d %H:%M:%S.%e] [%l] %v";

LogState* CurrentState() {
    if (!Engine::Exists()) return nullptr;
    return &Engine::Current().Get<LogState>();
}

}  // namespace

struct LogState::Impl {
    std::shared_ptr<RingSink> ring = std::make_shared<RingSink>();
    std::shared_ptr<spdlog::logger> logger;
    // fetch_add returns the old value, so the first logger in the process is number 1.
    std::string name = "confetto-" + std::to_string(g_loggerCount.fetch_add(1) + 1);

    void Rebuild(std::vector<spdlog::sink_ptr> extra) {
        // The same ring goes into every rebuilt logger, so lines logged before Configure stay
        // readable afterwards.
        std::vector<spdlog::sink_ptr> sinks{ring};
        for (auto& sink : extra) {
            // Only the extra sinks get the pattern; the ring stores the bare payload and the
            // level.
            sink->set_pattern(kPattern);
            sinks.push_back(std::move(sink));
        }
        // Not registered in spdlog's global registry: each Engine owns its logger.
        logger = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
        // Trace is the lowest level, so the logger filters nothing out. Using it for flush_on as
        // well flushes the sinks after every message, at the cost of speed.
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::trace);
    }
};

LogState::LogState() : impl_(std::make_unique<Impl>()) {
    // Starts with the ring alone, so Write has a logger to use before Configure is called.
    impl_->Rebuild({});
}

LogState::~LogState() {
    if (impl_->logger) impl_->logger->flush();
}

void LogState::Configure(const EngineOptions& options) {
    std::vector<spdlog::sink_ptr> extra;
    if (options.logToConsole) extra.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    std::string fileError;
    if (!options.logFile.empty()) {
        try {
            // The true argument truncates an existing file. The constructor throws when the file
            // cannot be opened; catching that leaves the ring and console working, and the text is
            // kept for later.
            extra.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(options.logFile, true));
        } catch (const std::exception& e) {
            fileError = e.what();
        }
    }
    // Must come before the error is reported, so that the message reaches the new console sink as
    // well as the ring.
    impl_->Rebuild(std::move(extra));
    if (!fileError.empty()) {
        // With the console off, the failure would otherwise show up only in the ring.
        if (!options.logToConsole)
            std::fprintf(stderr, "[error] Log: cannot open log file '%s': %s\n", options.logFile.c_str(),
                         fileError.c_str());
        Write(LogLevel::Error, fmt::format("Log: cannot open log file '{}': {}", options.logFile, fileError));
    }
}

void LogState::Write(LogLevel level, std::string_view message) {
    try {
        // Passing a string view rather than a format string logs the text as it is, so braces in a
        // message are not taken as placeholders.
        impl_->logger->log(ToSpd(level), spdlog::string_view_t(message.data(), message.size()));
    } catch (...) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
}

std::vector<LogLine> LogState::LastEntries(std::size_t n) const {
    return impl_->ring->Last(n);
}
std::size_t LogState::CountContaining(std::string_view text) const {
    return impl_->ring->Count(text);
}
void LogState::Clear() {
    impl_->ring->ClearLines();
}
void LogState::Flush() {
    impl_->logger->flush();
}

void Log::SetLineTap(LineTap tap) {
    g_tap.store(tap);
}

void Log::Write(LogLevel level, std::string_view message) {
    // The tap runs first, on the calling thread, and receives lines even when there is no Engine.
    if (LineTap tap = g_tap.load(std::memory_order_relaxed)) tap(level, message);
    if (LogState* state = CurrentState()) {
        state->Write(level, message);
        return;
    }
    // A string_view need not end in a null character, so the precision argument bounds the print.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
}

void Log::Configure(const EngineOptions& options) {
    // Unlike the other calls, this one does not test Engine::Exists first, so it belongs after an
    // Engine has become current.
    Engine::Current().Get<LogState>().Configure(options);
}

std::vector<std::string> Log::LastLines(std::size_t n) {
    std::vector<std::string> out;
    // LastEntries returns copies, so moving the text out leaves the ring intact.
    for (LogLine& line : LastEntries(n)) out.push_back(std::move(line.text));
    return out;
}

std::vector<LogLine> Log::LastEntries(std::size_t n) {
    LogState* state = CurrentState();
    return state ? state->LastEntries(n) : std::vector<LogLine>{};
}

bool Log::Contains(std::string_view text) {
    return CountContaining(text) > 0;
}

std::size_t Log::CountContaining(std::string_view text) {
    LogState* state = CurrentState();
    return state ? state->CountContaining(text) : 0;
}

void Log::Clear() {
    if (LogState* state = CurrentState()) state->Clear();
}

void Log::Flush() {
    if (LogState* state = CurrentState()) state->Flush();
}

}  // namespace engine
