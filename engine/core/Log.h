#pragma once
#include <fmt/format.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct EngineOptions;

enum class LogLevel { Info, Warning, Error };

/// One line kept by the in-memory sink: the formatted message without time or level prefix.
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

/// The game's log: spdlog underneath, `{0}`-style placeholders through fmt.
/// Each Engine has its own logger (an in-memory ring of the last lines, stderr when
/// `logToConsole`, a file when `logFile`). Without an Engine, lines go to stderr.
class Log {
public:
    /// Number of lines the in-memory sink keeps.
    static constexpr std::size_t kRingCapacity = 1000;

    /// Logs `format` with its arguments; with no arguments the text is logged as it is.
    /// A format that does not match its arguments logs the raw format text instead.
    template <class... Args>
    static void Info(std::string_view format, const Args&... args) {
        Write(LogLevel::Info, Format(format, args...));
    }
    template <class... Args>
    static void Warning(std::string_view format, const Args&... args) {
        Write(LogLevel::Warning, Format(format, args...));
    }
    template <class... Args>
    static void Error(std::string_view format, const Args&... args) {
        Write(LogLevel::Error, Format(format, args...));
    }

    /// Logs an already formatted message.
    static void Write(LogLevel level, std::string_view message);

    /// Sets up the current engine's logger from its options (called by the Engine constructor,
    /// first, so the log outlives every other service).
    static void Configure(const EngineOptions& options);

    /// The last `n` lines (oldest first), at most kRingCapacity.
    static std::vector<std::string> LastLines(std::size_t n);
    /// The last `n` lines with their levels (oldest first).
    static std::vector<LogLine> LastEntries(std::size_t n);
    /// True when a kept line contains `text`.
    static bool Contains(std::string_view text);
    /// Number of kept lines that contain `text`.
    static std::size_t CountContaining(std::string_view text);
    /// Forgets the kept lines.
    static void Clear();
    /// Flushes the file and console sinks.
    static void Flush();

    /// Also hands every line to `tap` (process-wide; nullptr removes it). The crash reporter
    /// keeps its own copy of the last lines this way, readable from a signal handler.
    using LineTap = void (*)(LogLevel level, std::string_view message);
    static void SetLineTap(LineTap tap);

private:
    template <class... Args>
    static std::string Format(std::string_view format, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return std::string(format);
        } else {
            try {
                return fmt::vformat(fmt::string_view(format.data(), format.size()),
                                    fmt::make_format_args(args...));
            } catch (...) {
                return std::string(format);
            }
        }
    }
};

/// Engine service behind Log: the logger of one Engine and its in-memory ring.
class LogState {
public:
    LogState();
    ~LogState();
    LogState(const LogState&) = delete;
    LogState& operator=(const LogState&) = delete;

    /// Replaces the console and file sinks according to `options`.
    void Configure(const EngineOptions& options);
    void Write(LogLevel level, std::string_view message);

    std::vector<LogLine> LastEntries(std::size_t n) const;
    std::size_t CountContaining(std::string_view text) const;
    void Clear();
    void Flush();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
