#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

/// Writes one line per frame of where its time went, to find the frames that stall:
/// "frame wall_ms loop_ms begin_ms load_ms fixed_ms update_ms render_ms ui_ms". Wall time runs
/// from one frame's start to the next, so it includes the swap and anything between frames.
/// Off unless the engine is made with a frame log file.
class FrameLog : public FrameHooks {
public:
    FrameLog() = default;
    ~FrameLog() override;
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    /// Starts writing to `path` (replacing it); false with a reason when it cannot be opened.
    bool Open(const std::string& path, std::string* error);

    void BeginFrame() override;
    /// First of all hooks, so the wall time covers every other hook.
    int Order() const override { return -1000000; }

private:
    void Close();
    void WriteLast(std::uint64_t now);

    std::FILE* file_ = nullptr;
    std::uint64_t lastStartNs_ = 0;
    int frame_ = 0;
};

}  // namespace engine
