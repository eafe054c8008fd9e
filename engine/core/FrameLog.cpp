/*
 * Logs frame timings from a begin-frame hook, one frame late: each BeginFrame writes the line of
 * the frame before it, and Close writes the one still pending. Opening again closes the earlier
 * log first and restarts the numbering.
 */
#include "engine/core/FrameLog.h"

#include <cerrno>
#include <cstring>

#include "engine/core/FrameLoop.h"

namespace engine {

FrameLog::~FrameLog() {
    Close();
}

bool FrameLog::Open(const std::string& path, std::string* error) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        if (error) *error = "cannot write the frame log " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fputs("frame wall_ms loop_ms begin_ms load_ms fixed_ms update_ms render_ms ui_ms\n", file_);
    Engine::Current().AddHooks(this);
    lastStartNs_ = 0;
    frame_ = 0;
    return true;
}

void FrameLog::Close() {
    if (!file_) return;
    if (Engine::Exists()) {
        // No later BeginFrame will write the last frame, so its wall time ends here. This needs a
        // live engine, which holds the stats.
        WriteLast(NowNs());
        Engine::Current().RemoveHooks(this);
    }
    std::fclose(file_);
    file_ = nullptr;
}

void FrameLog::WriteLast(std::uint64_t now) {
    // Zero means no frame has begun since Open, so there is nothing to write.
    if (lastStartNs_ == 0) return;
    const FrameStats& s = Engine::Current().loop().lastFrame();
    std::fprintf(file_, "%d %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", frame_, (now - lastStartNs_) * 1e-6,
                 s.frameMs, s.beginMs, s.loadMs, s.fixedStepMs, s.updateMs, s.renderMs, s.uiMs);
    ++frame_;
}

void FrameLog::BeginFrame() {
    // The line of the frame before this one: only now is its wall time known.
    const std::uint64_t now = NowNs();
    WriteLast(now);
    lastStartNs_ = now;
}

}  // namespace engine
