/*
 * Moves analytics events from the calling thread to disk through one locked queue. Append and
 * Flush only touch the queue and counters and wake the worker; Run swaps the queue out, writes it
 * without the lock, flushes, and then announces the finished ticket. The first failure is recorded
 * by the worker, stops further writing and is logged later from the calling side. The destructor
 * lets the worker drain the queue before joining it.
 */
#include "game/services/sdk/AnalyticsWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/core/Log.h"

namespace game {

namespace fs = std::filesystem;

namespace {

std::string Rotated(const std::string& folder, const std::string& service, int n) {
    return folder + "/" + service + "." + std::to_string(n) + ".jsonl";
}

}  // namespace

AnalyticsWriter::AnalyticsWriter(std::string folder) : folder_(std::move(folder)) {
    // An empty folder starts no thread, and Append and Flush return at once.
    if (!folder_.empty()) worker_ = std::thread([this] { Run(); });
}

AnalyticsWriter::~AnalyticsWriter() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
    // Reports a failure from the final batch, which no later Append or Flush could.
    WarnOnce();
}

std::string AnalyticsWriter::FilePath(const std::string& service) const {
    return folder_ + "/" + service + ".jsonl";
}

void AnalyticsWriter::Append(const char* service, double t, std::string name, nlohmann::ordered_json params) {
    if (folder_.empty()) return;
    if (failed_.load(std::memory_order_relaxed)) {
        WarnOnce();
        return;
    }
    // The result is carried out of the lock so that logging does not hold up the worker.
    bool overflow = false;
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= kMaxQueued)
            overflow = true;
        else
            queue_.push_back(Entry{service, t, std::move(name), std::move(params)});
    }
    if (overflow) {
        if (!overflowWarned_) engine::Log::Warning("Analytics: the writer is behind; events are dropped");
        overflowWarned_ = true;
        return;
    }
    wake_.notify_one();
}

void AnalyticsWriter::Flush(bool wait) {
    if (folder_.empty()) return;
    {
        std::unique_lock lock(mutex_);
        // Each call takes a new ticket and waits until done_ reaches it. Stopping also ends the
        // wait.
        const std::size_t ticket = ++requested_;
        wake_.notify_one();
        if (wait) written_.wait(lock, [&] { return done_ >= ticket || stop_; });
    }
    WarnOnce();
}

void AnalyticsWriter::WarnOnce() {
    if (warned_ || !failed_.load()) return;
    warned_ = true;
    std::string why;
    {
        std::lock_guard lock(mutex_);
        why = failure_;
    }
    engine::Log::Warning("Analytics: cannot write to {0} ({1}); events are not kept", folder_, why);
}

void AnalyticsWriter::ReportFailure(const std::string& why) {
    {
        std::lock_guard lock(mutex_);
        // Only the first reason is kept, and it is stored before failed_ is set, so WarnOnce finds
        // it filled in.
        if (failure_.empty()) failure_ = why;
    }
    failed_.store(true);
}

void AnalyticsWriter::Run() {
    std::vector<Entry> batch;
    for (;;) {
        std::size_t ticket = 0;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !queue_.empty() || requested_ > done_; });
            // The swap empties the queue in constant time, so callers are not blocked during disk
            // work. The ticket is read under the same lock and so covers exactly the events taken
            // here.
            batch.swap(queue_);
            ticket = requested_;
            stopping = stop_;
        }
        Write(batch);
        batch.clear();
        // Each batch goes to the disk at once: a crash or a kill loses at most one frame's events.
        FlushFiles(stopping);
        {
            std::lock_guard lock(mutex_);
            // A Flush arriving during the write is not released early: if 3 was read above and it
            // took 4, done_ becomes 3 and the loop runs again. Done advances after a failed write
            // too, so a waiting Flush still returns.
            done_ = ticket;
        }
        written_.notify_all();
        if (stopping) break;  // Append never runs once the destructor has begun
    }
}

void AnalyticsWriter::FlushFiles(bool close) {
    for (auto& [service, f] : files_) {
        if (!f.file) continue;
        if (std::fflush(f.file) != 0 || std::ferror(f.file)) ReportFailure(std::strerror(errno));
        if (close) {
            std::fclose(f.file);
            f.file = nullptr;
        }
    }
}

void AnalyticsWriter::Write(std::vector<Entry>& batch) {
    if (batch.empty() || failed_.load()) return;
    if (!folderReady_) {
        std::error_code ec;
        fs::create_directories(folder_, ec);
        if (ec) return ReportFailure(ec.message());
        folderReady_ = true;
    }
    for (Entry& e : batch) {
        OpenFile& f = files_[e.service];
        const std::string path = FilePath(e.service);
        if (!f.file) {
            f.file = std::fopen(path.c_str(), "ab");
            if (!f.file) return ReportFailure(std::strerror(errno));
            // Appending continues a file from an earlier run, so its present size has to count
            // towards the limit.
            std::fseek(f.file, 0, SEEK_END);
            f.size = static_cast<std::size_t>(std::max(0L, std::ftell(f.file)));
        }
        nlohmann::ordered_json line;
        line["t"] = std::round(e.t * 1000.0) / 1000.0;  // milliseconds are plenty
        line["name"] = std::move(e.name);
        // Parameters that are not an object are replaced by an empty one, so each line has the
        // same shape.
        line["params"] = e.params.is_object() ? std::move(e.params) : nlohmann::ordered_json::object();
        // Invalid UTF-8 is replaced; the default handler would throw on the worker thread.
        std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        text.push_back('\n');
        // An empty file never rotates, so a single line above the limit is still written whole.
        if (f.size > 0 && f.size + text.size() > kMaxFileBytes) {
            // Rotate: the live file becomes .1, the oldest kept one is dropped.
            std::fclose(f.file);
            f.file = nullptr;
            std::error_code ec;
            // With five kept files, .4 is removed, then .3 becomes .4, .2 becomes .3 and .1
            // becomes .2. Going from the oldest down keeps a rename from overwriting a file not
            // yet moved. Errors are ignored, as early on some of these do not exist.
            fs::remove(Rotated(folder_, e.service, kKeptFiles - 1), ec);
            for (int n = kKeptFiles - 2; n >= 1; --n)
                fs::rename(Rotated(folder_, e.service, n), Rotated(folder_, e.service, n + 1), ec);
            fs::rename(path, Rotated(folder_, e.service, 1), ec);
            f.file = std::fopen(path.c_str(), "ab");
            if (!f.file) return ReportFailure(std::strerror(errno));
            f.size = 0;
        }
        if (std::fwrite(text.data(), 1, text.size(), f.file) != text.size())
            return ReportFailure(std::strerror(errno));
        f.size += text.size();
    }
}

}  // namespace game
