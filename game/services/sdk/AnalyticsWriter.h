#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace game {

/// Appends analytics events as JSON lines to `<folder>/<service>.jsonl` on a worker thread,
/// so a frame only pays for queueing. Files rotate at kMaxFileBytes; kKeptFiles are kept per
/// service. A folder that cannot be written costs one warning and the events are dropped.
class AnalyticsWriter {
public:
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    /// The live file and its rotated predecessors (`<service>.1.jsonl` is the newest of those).
    static constexpr int kKeptFiles = 5;
    /// Events waiting beyond this are dropped (a stalled disk must not grow memory).
    static constexpr std::size_t kMaxQueued = 20000;

    /// `folder` empty writes nothing (tests with an in-memory store).
    explicit AnalyticsWriter(std::string folder);
    /// Writes what is queued and stops the worker.
    ~AnalyticsWriter();
    AnalyticsWriter(const AnalyticsWriter&) = delete;
    AnalyticsWriter& operator=(const AnalyticsWriter&) = delete;

    /// Queues one event: `t` seconds since start, its name and its parameters (an object).
    void Append(const char* service, double t, std::string name, nlohmann::ordered_json params);
    /// Asks the worker to write everything queued; with `wait`, returns once it is on disk.
    void Flush(bool wait);
    const std::string& folder() const { return folder_; }
    /// Path of a service's live file.
    std::string FilePath(const std::string& service) const;

private:
    struct Entry {
        const char* service;
        double t;
        std::string name;
        nlohmann::ordered_json params;
    };
    struct OpenFile {
        std::FILE* file = nullptr;
        std::size_t size = 0;
    };
    void Run();
    void Write(std::vector<Entry>& batch);
    void FlushFiles(bool close);
    void ReportFailure(const std::string& why);
    void WarnOnce();

    std::string folder_;
    std::mutex mutex_;
    std::condition_variable wake_, written_;
    std::vector<Entry> queue_;
    std::size_t requested_ = 0, done_ = 0;  // flush tickets
    bool stop_ = false;
    std::string failure_;                           // guarded by mutex_
    std::atomic<bool> failed_{false};               // set by the worker, read by the main thread
    bool warned_ = false, overflowWarned_ = false;  // main thread only
    // Worker only.
    std::map<std::string, OpenFile> files_;
    bool folderReady_ = false;
    std::thread worker_;
};

}  // namespace game
