#pragma once
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace author {

/// A one-line progress bar on stderr for long runs; silent when stderr is not a terminal.
class ProgressBar {
public:
    ProgressBar(std::string label, int total)
        : label_(std::move(label)),
          total_(total),
          tty_(isatty(2) != 0),
          start_(std::chrono::steady_clock::now()) {}
    ~ProgressBar() { Done(); }

    /// Shows `done` of the total, with the time left at the pace so far.
    void Update(int done) {
        if (!tty_ || total_ <= 0) return;
        const int width = 30;
        const int filled = done * width / total_;
        if (done == lastDone_) return;
        lastDone_ = done;
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        const int left = done > 0 ? static_cast<int>(spent / done * (total_ - done) + 0.5) : -1;
        char eta[32] = "";
        if (left >= 0 && done < total_) std::snprintf(eta, sizeof eta, "  ETA %d:%02d", left / 60, left % 60);
        std::fprintf(stderr, "\r%s [%s%s] %d/%d%s   ", label_.c_str(),
                     std::string(static_cast<std::size_t>(filled), '#').c_str(),
                     std::string(static_cast<std::size_t>(width - filled), '.').c_str(), done, total_, eta);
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
    int lastDone_ = -1;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace author
