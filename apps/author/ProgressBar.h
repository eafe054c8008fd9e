#pragma once
#include <unistd.h>

#include <cstdio>
#include <string>

namespace author {

/// A one-line progress bar on stderr for long runs; silent when stderr is not a terminal.
class ProgressBar {
public:
    ProgressBar(std::string label, int total)
        : label_(std::move(label)), total_(total), tty_(isatty(2) != 0) {}
    ~ProgressBar() { Done(); }

    /// Shows `done` of the total.
    void Update(int done) {
        if (!tty_ || total_ <= 0) return;
        const int width = 30;
        const int filled = done * width / total_;
        if (filled == lastFilled_ && done != total_) return;
        lastFilled_ = filled;
        std::fprintf(stderr, "\r%s [%s%s] %d/%d", label_.c_str(),
                     std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(width - filled), '.').c_str(), done, total_);
        std::fflush(stderr);
        shown_ = true;
    }
    /// Ends the line.
    void Done() {
        if (shown_) std::fputc('\n', stderr);
        shown_ = false;
    }

private:
    std::string label_;
    int total_;
    bool tty_;
    bool shown_ = false;
    int lastFilled_ = -1;
};

}  // namespace author
