/*
 * Writes a short report when the process dies of a fatal signal, and on request moves reports left
 * by earlier runs into a subfolder. Install must run first: it copies the folder into static
 * storage, sets up an alternate stack and hooks the signals. The handler then builds its texts in
 * fixed buffers, writes the file and a line on stderr, and raises the signal again.
 * TakeEarlierReports is ordinary code that allocates freely, and it finds reports by the "crash-"
 * and ".txt" that OpenReport puts in their names.
 */
#include "platform/app/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL};
constexpr size_t kMaxFolder = 3072;
constexpr int kMaxFrames = 64;

// A signal handler can reach nothing else: the folder is copied here when the handler is installed,
// and the handler reads it without allocating. The alternate stack lets it run after a stack overflow.
struct HandlerState {
    // An empty text means that no report file is written, only the line on stderr.
    std::array<char, kMaxFolder> folder{};
    // The handler can hold three Buffers of 3328 bytes at once, besides the frame array, so this
    // size must grow with them.
    std::array<char, 64 * 1024> altStack{};
};
HandlerState gState;

const char* SignalName(int signal) {
    switch (signal) {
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

// Text building without allocation, for the handler.
class Buffer {
public:
    // Text that does not fit is cut off. One byte is kept back for the terminator, so Text() can
    // be handed to open at any time.
    void Add(const char* text) {
        while (*text && size_ + 1 < data_.size()) {
            data_[size_++] = *text++;
        }
        data_[size_] = '\0';
    }
    // Digits come out lowest first and are then reversed: 7 with two digits is stored as '7', '0'
    // and added as "07". The do loop makes zero give "0" instead of nothing.
    void AddNumber(unsigned long value, int minDigits = 1, unsigned base = 10) {
        char digits[32];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value > 0 && count < 32);
        while (count < minDigits && count < 32) {
            digits[count++] = '0';
        }
        char text[33];
        for (int i = 0; i < count; ++i) {
            text[i] = digits[count - 1 - i];
        }
        text[count] = '\0';
        Add(text);
    }
    const char* Text() const { return data_.data(); }
    size_t Size() const { return size_; }

private:
    // The 256 bytes beyond the longest folder leave room for the file name, which takes at most 28
    // characters, as in "/crash-20000229-134501-2.txt".
    std::array<char, kMaxFolder + 256> data_{};
    size_t size_ = 0;
};

// write may take only part of the text, so the loop goes on from where it stopped. An error ends
// it, as the handler has nowhere to report one.
void WriteOut(int fd, const Buffer& text) {
    size_t done = 0;
    while (done < text.Size()) {
        ssize_t n = write(fd, text.Text() + done, text.Size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

// UTC "YYYYMMDD-HHMMSS" from seconds since 1970, by arithmetic alone (gmtime is not signal-safe).
void AddUtcTime(Buffer& out, long seconds) {
    long days = seconds / 86400;
    long rest = seconds % 86400;
    // Days to a civil date (Howard Hinnant's algorithm).
    long z = days + 719468;
    // An era is 400 years, or 146097 days, after which the calendar repeats. Years here begin on 1
    // March, which puts the leap day at the very end.
    long era = z / 146097;
    long dayOfEra = z - era * 146097;
    long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    long mp = (5 * dayOfYear + 2) / 153;
    long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 are January and February. They belong to the next
    // calendar year, hence the 1 added below.
    long month = mp < 10 ? mp + 3 : mp - 9;
    long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    out.AddNumber(static_cast<unsigned long>(year), 4);
    out.AddNumber(static_cast<unsigned long>(month), 2);
    out.AddNumber(static_cast<unsigned long>(day), 2);
    out.Add("-");
    out.AddNumber(static_cast<unsigned long>(rest / 3600), 2);
    out.AddNumber(static_cast<unsigned long>(rest / 60 % 60), 2);
    out.AddNumber(static_cast<unsigned long>(rest % 60), 2);
}

// Opens a new report file; a second crash in the same second gets "-2" and so on.
int OpenReport(long now, Buffer& path) {
    for (int attempt = 1; attempt < 10; ++attempt) {
        path = Buffer();
        path.Add(gState.folder.data());
        path.Add("/crash-");
        AddUtcTime(path, now);
        if (attempt > 1) {
            path.Add("-");
            path.AddNumber(static_cast<unsigned long>(attempt));
        }
        path.Add(".txt");
        // O_EXCL makes open fail on an existing name instead of overwriting the report of another
        // crash.
        int fd = open(path.Text(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name is worth another attempt; any other error, such as a missing folder,
        // would meet the next name as well.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

void WriteReport(int fd, int signal, const siginfo_t* info, long now) {
    Buffer head;
    head.Add("Kestrova crash report\nsignal: ");
    head.AddNumber(static_cast<unsigned long>(signal));
    head.Add(" (");
    head.Add(SignalName(signal));
    head.Add(")\naddress: 0x");
    head.AddNumber(reinterpret_cast<unsigned long>(info ? info->si_addr : nullptr), 1, 16);
    head.Add("\nprocess: ");
    head.AddNumber(static_cast<unsigned long>(getpid()));
    head.Add("\ntime (UTC): ");
    AddUtcTime(head, now);
    head.Add("\nstack:\n");
    // Goes out before the stack is walked, so the signal, address and time are on file even if the
    // walk itself faults.
    WriteOut(fd, head);
    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    // Writes straight to the descriptor, whereas backtrace_symbols would allocate its result,
    // which a handler must not do.
    backtrace_symbols_fd(frames, count, fd);
}

void OnFatalSignal(int signal, siginfo_t* info, void*) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    Buffer message;
    message.Add("kestrova: fatal ");
    message.Add(SignalName(signal));
    if (gState.folder[0] != '\0') {
        Buffer path;
        int fd = OpenReport(now.tv_sec, path);
        if (fd >= 0) {
            WriteReport(fd, signal, info, now.tv_sec);
            close(fd);
            message.Add("; report written to ");
            message.Add(path.Text());
        }
    }
    message.Add("\n");
    WriteOut(STDERR_FILENO, message);
    // The handler was reset on entry: the signal now does what it would have done (ends the process,
    // with a core dump where those are kept).
    raise(signal);
}

}  // namespace

void CrashReport::Install(const fs::path& dataDir) {
    const std::string folder = dataDir.string();
    // Clearing first ends the copied text with a zero and removes a longer folder left by an
    // earlier call.
    gState.folder.fill('\0');
    // A folder of 3071 characters still leaves its terminator; a longer one is not copied at all,
    // since a shortened path would point elsewhere.
    if (folder.size() < kMaxFolder) {
        std::copy(folder.begin(), folder.end(), gState.folder.begin());
    }
    // The first backtrace loads libgcc, which allocates: done here rather than in the handler.
    void* frames[1];
    backtrace(frames, 1);
    stack_t current{};
    // An alternate stack that is already in place is kept, and ours is set only when there is
    // none.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t stack{};
        stack.ss_sp = gState.altStack.data();
        stack.ss_size = gState.altStack.size();
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    // SA_RESETHAND restores the default action on entry, and SA_NODEFER leaves the signal
    // unblocked, so the raise at the end of the handler takes effect at once. SA_SIGINFO supplies
    // the fault address.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}

// Collects the reports before moving them, so the folder does not change while it is being listed.
// The listing does not descend, so reports already moved to the subfolder are not found again.
std::vector<fs::path> CrashReport::TakeEarlierReports(const fs::path& dataDir) {
    std::vector<fs::path> found;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.rfind("crash-", 0) == 0 && entry.path().extension() == ".txt") {
            found.push_back(entry.path());
        }
    }
    // The names hold the UTC time, so name order is time order.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> moved;
    if (found.empty()) {
        return moved;
    }
    const fs::path folder = dataDir / kFolderName;
    fs::create_directories(folder, ec);
    for (const fs::path& report : found) {
        fs::path target = folder / report.filename();
        // rename would replace an existing file, so a free name is sought first: if crash-A.txt is
        // taken, crash-A-2.txt is tried next.
        for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) {
            target = folder / (report.stem().string() + "-" + std::to_string(n) + ".txt");
        }
        fs::rename(report, target, ec);
        // A report that could not be moved is left out of the result and stays where it was, to be
        // found by the next call.
        if (!ec) {
            moved.push_back(target);
        }
    }
    return moved;
}

}  // namespace kestrova
