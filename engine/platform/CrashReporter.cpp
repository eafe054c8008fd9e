/*
 * Records why the process died and manages the resulting report files. Install prepares fixed
 * global buffers, then hooks the fatal signals, the terminate handler and the log. From then on
 * log lines go into a ring, and a crash writes them to a new file with the cause, build id and
 * backtrace. Signals and uncaught exceptions both end in WriteReport, with atomic flags deciding
 * which one gets to write. On a later start, PendingReports finds the files and MarkSent moves
 * them aside with readable names.
 */
#include "engine/platform/CrashReporter.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define CONFETTO_HAS_BACKTRACE 1
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>
#include <typeinfo>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Everything the handler touches is here, fixed in size and filled before any crash.
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr std::size_t kLineBytes = 256;
constexpr std::size_t kPathBytes = 4096;

// The counter holds the number of lines ever taken and is reduced only when a slot is picked.
// After 205 lines the slots 0 to 4 have been overwritten, and the oldest line is in slot 5.
struct LogRing {
    char text[CrashReporter::kLogLines][kLineBytes];
    std::atomic<unsigned> next{0};
};

LogRing g_ring;
char g_folder[kPathBytes];
char g_buildId[80] = "unknown";
char g_reason[1024];
// Indexed like kSignals, so Uninstall can restore each signal's own earlier action.
struct sigaction g_previous[kSignalCount];
std::terminate_handler g_previousTerminate = nullptr;
std::atomic<bool> g_installed{false};
std::atomic<bool> g_handling{false};
// Set once OnTerminate has written its report, so the SIGABRT from its abort call does not write a
// second one.
std::atomic<bool> g_written{false};
alignas(16) char g_altStack[64 * 1024];

void Tap(LogLevel level, std::string_view message) {
    const unsigned slot = g_ring.next.fetch_add(1, std::memory_order_relaxed) % CrashReporter::kLogLines;
    char* line = g_ring.text[slot];
    const char* tag = level == LogLevel::Error     ? "[error] "
                      : level == LogLevel::Warning ? "[warning] "
                                                   : "[info] ";
    const std::size_t tagLength = std::strlen(tag);
    // Longer messages are cut to leave room for the tag and terminator: after "[error] " 247 bytes
    // remain.
    const std::size_t n = std::min(message.size(), kLineBytes - tagLength - 1);
    std::memcpy(line, tag, tagLength);
    std::memcpy(line + tagLength, message.data(), n);
    line[tagLength + n] = '\0';
}

// --- async-signal-safe helpers: no allocation, no locks, no stdio ---

void Put(int fd, const char* text, std::size_t n) {
    while (n > 0) {
        // write may take only part of the text, so the loop goes on from there. An error ends it
        // quietly, as a crash handler has nobody to tell.
        const ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<std::size_t>(w);
    }
}

void Put(int fd, const char* text) {
    Put(fd, text, std::strlen(text));
}

// Decimal text of v into buf (at least 21 bytes); returns buf.
char* Decimal(unsigned long long v, char* buf) {
    char tmp[21];
    int n = 0;
    // Digits come out lowest first and are reversed below. The do loop makes 0 give "0", and 20
    // digits are enough for any 64-bit value.
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && n < 20);
    for (int i = 0; i < n; ++i) buf[i] = tmp[n - 1 - i];
    buf[n] = '\0';
    return buf;
}

// "0x" and the hex digits of v into buf (at least 19 bytes); returns buf.
char* Hex(unsigned long long v, char* buf) {
    static const char* digits = "0123456789abcdef";
    char tmp[16];
    int n = 0;
    // One digit per four bits, lowest first: 26 yields 'a' then '1', which is reversed into
    // "0x1a".
    do {
        tmp[n++] = digits[v & 15];
        v >>= 4;
    } while (v && n < 16);
    buf[0] = '0';
    buf[1] = 'x';
    for (int i = 0; i < n; ++i) buf[2 + i] = tmp[n - 1 - i];
    buf[2 + n] = '\0';
    return buf;
}

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGFPE:
            return "SIGFPE";
        case SIGBUS:
            return "SIGBUS";
        case SIGILL:
            return "SIGILL";
        default:
            return "signal";
    }
}

void WriteReport(int sig, const siginfo_t* info, const char* reason) {
    // An empty folder means Install has not set one, or Uninstall has cleared it.
    if (!g_folder[0]) return;
    char path[kPathBytes + 64];
    char num[24];
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::size_t len = std::strlen(g_folder);
    std::memcpy(path, g_folder, len);
    auto append = [&](const char* s) {
        const std::size_t n = std::strlen(s);
        // A piece that does not fit is left out whole, and a byte stays free for the terminator.
        // The 64 bytes beyond kPathBytes cover the file name, which needs at most 52.
        if (len + n < sizeof(path) - 1) {
            std::memcpy(path + len, s, n);
            len += n;
        }
    };
    append("/crash-");
    append(Decimal(static_cast<unsigned long long>(now.tv_sec), num));
    append("-");
    append(Decimal(static_cast<unsigned long long>(::getpid()), num));
    append(".txt");
    path[len] = '\0';
    // O_EXCL refuses an existing name, so an earlier report is never overwritten.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return;
    Put(fd, "Confetto crash report\nsignal: ");
    Put(fd, SignalName(sig));
    Put(fd, " (");
    Put(fd, Decimal(static_cast<unsigned long long>(sig), num));
    Put(fd, ")\n");
    // For these two signals si_addr holds the faulting address. OnTerminate has no siginfo and
    // passes null.
    if (info && (sig == SIGSEGV || sig == SIGBUS)) {
        Put(fd, "address: ");
        Put(fd, Hex(reinterpret_cast<unsigned long long>(info->si_addr), num));
        Put(fd, "\n");
    }
    if (reason) {
        Put(fd, "reason: ");
        Put(fd, reason);
        Put(fd, "\n");
    }
    Put(fd, "build: ");
    Put(fd, g_buildId);
    Put(fd, "\npid: ");
    Put(fd, Decimal(static_cast<unsigned long long>(::getpid()), num));
    Put(fd, "\ntime: ");
    Put(fd, Decimal(static_cast<unsigned long long>(now.tv_sec), num));
    Put(fd, "\n\nbacktrace:\n");
#ifdef CONFETTO_HAS_BACKTRACE
    void* frames[64];
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, fd);
#else
    Put(fd, "(not available on this platform)\n");
#endif
    Put(fd, "\nlast log lines:\n");
    const unsigned end = g_ring.next.load(std::memory_order_relaxed);
    const unsigned count = std::min<unsigned>(end, CrashReporter::kLogLines);
    // Runs from the oldest kept line to the newest. With 205 lines taken, i goes from 5 to 204;
    // with 3, from 0 to 2.
    for (unsigned i = end - count; i != end; ++i) {
        const char* line = g_ring.text[i % CrashReporter::kLogLines];
        // The bound keeps the read inside the slot even if the crash interrupted Tap before it
        // wrote the terminator.
        Put(fd, line, ::strnlen(line, kLineBytes));
        Put(fd, "\n");
    }
    ::fsync(fd);
    ::close(fd);
}

// The signal stays blocked while its handler runs, so the raise at the end takes effect when the
// handler returns.
void OnSignal(int sig, siginfo_t* info, void*) {
    // A second crash while writing (or in another thread) goes straight to the default action.
    if (!g_handling.exchange(true) && !g_written.load()) WriteReport(sig, info, nullptr);
    // SA_RESETHAND put the default action back: re-raised, the process ends by this signal.
    ::raise(sig);
}

// Runs as ordinary code rather than in a signal handler, so it may allocate while it rethrows the
// active exception to learn its type and message. If a report is already being written, it goes
// straight to abort.
void OnTerminate() {
    if (!g_handling.exchange(true)) {
        std::string what = "terminate called without an active exception";
        if (std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                what = std::string("uncaught exception ") + typeid(x).name() + ": " + x.what();
            } catch (...) {
                what = "uncaught exception of an unknown type";
            }
        }
        // Copying one byte less than the size leaves the last byte of the zero-initialised buffer
        // as terminator.
        std::strncpy(g_reason, what.c_str(), sizeof(g_reason) - 1);
        WriteReport(SIGABRT, nullptr, g_reason);
        // Has to come before g_handling is released, or a signal arriving in between could start
        // another report.
        g_written = true;
        g_handling = false;
    }
    std::abort();
}

int ReadBuildId(dl_phdr_info* info, size_t, void*) {
    // The first object is the executable itself.
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const char* name = p + sizeof(ElfW(Nhdr));
            // Name and descriptor are each padded to a multiple of four: a size of 5 takes up 8
            // bytes.
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            // The name size of 4 includes the terminating zero, which memcmp compares too.
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                static const char* hex = "0123456789abcdef";
                std::size_t k = 0;
                // Stops while two digits and the terminator still fit: a 20-byte id gives 40
                // digits, and anything past 39 bytes is cut.
                for (unsigned j = 0; j < note->n_descsz && k + 2 < sizeof(g_buildId); ++j) {
                    const auto b = static_cast<unsigned char>(desc[j]);
                    g_buildId[k++] = hex[b >> 4];
                    g_buildId[k++] = hex[b & 15];
                }
                g_buildId[k] = '\0';
                return 1;
            }
            p = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    // A nonzero result ends the walk, so the libraries that follow are not searched and the id
    // stays "unknown".
    return 1;
}

// Only the captured symbol is replaced; the text around it is copied unchanged.
// "app(_Z3foov+0x1f)" becomes "app(foo()+0x1f)".
std::string Demangled(const std::string& text) {
    // backtrace_symbols writes "binary(_ZN...+0x1f) [0x...]".
    static const std::regex mangled(R"(\((_Z[A-Za-z0-9_.$]+)\+)");
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), mangled);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        const auto& m = *it;
        int status = 0;
        char* plain = abi::__cxa_demangle(m[1].str().c_str(), nullptr, nullptr, &status);
        out.append(text, last, static_cast<std::size_t>(m.position(1)) - last);
        // A name that cannot be demangled stays as it was.
        out += status == 0 && plain ? plain : m[1].str();
        // __cxa_demangle allocates its result with malloc, and free accepts the null of a failure.
        std::free(plain);
        last = static_cast<std::size_t>(m.position(1) + m.length(1));
    }
    out.append(text, last, std::string::npos);
    return out;
}

}  // namespace

bool CrashReporter::Install(const std::string& folder, std::string* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || ::access(folder.c_str(), W_OK) != 0) {
        if (error) *error = "cannot write crash reports to " + folder + (ec ? ": " + ec.message() : "");
        return false;
    }
    if (folder.size() >= kPathBytes) {
        if (error) *error = "crash folder path is too long";
        return false;
    }
    // The folder and build id are in place before any handler is hooked, because the handler reads
    // them without preparing anything itself.
    std::memcpy(g_folder, folder.c_str(), folder.size() + 1);
    dl_iterate_phdr(ReadBuildId, nullptr);
#ifdef CONFETTO_HAS_BACKTRACE
    // The first backtrace loads the unwinder, which allocates: do it now, not in the handler.
    void* warm[4];
    ::backtrace(warm, 4);
#endif
    // A repeated call only changes the folder. Hooking again would save our own handlers as the
    // previous ones, and Uninstall could no longer restore the real ones.
    if (g_installed.exchange(true)) return true;
    // An alternate stack belongs to a single thread, so this one serves the thread that calls
    // Install.
    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof(g_altStack);
    ::sigaltstack(&alt, nullptr);  // a stack overflow still gets its report
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction sa {};
        sa.sa_sigaction = OnSignal;
        // SA_SIGINFO selects the three-argument handler, which receives the fault address, and
        // SA_ONSTACK moves it to g_altStack.
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        ::sigaction(kSignals[i], &sa, &g_previous[i]);
    }
    g_previousTerminate = std::set_terminate(OnTerminate);
    Log::SetLineTap(Tap);
    return true;
}

void CrashReporter::Uninstall() {
    // Without a matching Install there is nothing saved to restore, so the call does nothing.
    if (!g_installed.exchange(false)) return;
    Log::SetLineTap(nullptr);
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    std::set_terminate(g_previousTerminate);
    g_folder[0] = '\0';
}

bool CrashReporter::installed() {
    return g_installed.load();
}

std::string CrashReporter::BuildId() {
    // Lets the id be read without Install; once found, it is not looked up again.
    if (std::strcmp(g_buildId, "unknown") == 0) dl_iterate_phdr(ReadBuildId, nullptr);
    return g_buildId;
}

std::vector<std::string> CrashReporter::PendingReports(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder sets ec and yields an empty list instead of throwing.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.rfind("crash-", 0) == 0 && it->path().extension() == ".txt")
            names.push_back(name);
    }
    // Names begin with the time in seconds, so text order is time order while the numbers have
    // equally many digits.
    std::sort(names.begin(), names.end());
    return names;
}

int CrashReporter::MarkSent(const std::string& folder, const std::vector<std::string>& names) {
    const fs::path sent = fs::path(folder) / "sent";
    std::error_code ec;
    fs::create_directories(sent, ec);
    if (ec) return 0;
    int moved = 0;
    for (const std::string& name : names) {
        const fs::path from = fs::path(folder) / name;
        std::ifstream in(from, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::ofstream out(sent / name, std::ios::binary | std::ios::trunc);
        out << Demangled(text.str());
        // Closing first flushes the buffered text, so the check below also sees a write that
        // failed at the last moment, and the original is removed only after a complete copy.
        out.close();
        if (!out) continue;  // keep the original for the next start
        fs::remove(from, ec);
        ++moved;
    }
    return moved;
}

// UBSan would stop the sanitizer build at the null store, before the signal the reporter catches.
[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void CrashReporter::CrashOnPurpose() {
    volatile int* volatile target = nullptr;  // volatile both ways, or the store is dropped as dead
    *target = 42;
    std::abort();  // not reached
}

}  // namespace engine
