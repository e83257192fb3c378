// Start-up on a real X server: from the process's start to the first painted
// frame of the welcome window, and the process's peak resident memory by then,
// for the utility and for a plain Qt Widgets program showing the same content
// without the framework, run by turns.
//
// The bench starts Xvfb itself, with a black root window, and watches it over
// its own connection. A top-level window titled like the welcome window being
// mapped names the window; the bench then samples the window's bottom row until
// it is no longer black, the first frame drawn. Both programs are watched the
// same way, and neither is told anything.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BenchUtil.h"
#include "XDisplay.h"

namespace {

const char* const kTitle = "Dovrelle - Hello!";
constexpr int kDeadlineMs = 20000;

// An Xvfb of our own, on the first free display.
class XServer {
public:
    XServer() {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            int null = open("/dev/null", O_RDWR);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-br",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // Xvfb writes its display number once it takes connections.
        std::string number;
        pollfd fd{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&fd, 1, kDeadlineMs) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(ready[0]);
        if (!number.empty()) {
            m_display = ":" + number;
        }
    }
    ~XServer() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

struct Run {
    double paintedMs = -1;
    double peakMiB = 0;
};

// Starts the program on the display and waits for its welcome window's first
// painted frame.
Run StartOnce(const char* program, const std::string& display, xclick::XDisplay& watcher) {
    watcher.DiscardEvents();
    auto start = bench::Clock::now();
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    Run run;
    auto deadline = start + std::chrono::milliseconds(kDeadlineMs);
    // Looks without reaping, so that wait4 below still finds the child's usage.
    auto stillUp = [child] {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    };
    auto window = watcher.WaitForWindow(kTitle, deadline, stillUp);
    while (window && run.paintedMs < 0 && bench::Clock::now() < deadline) {
        if (watcher.HasDrawn(window->window)) {
            run.paintedMs = bench::Milliseconds(bench::Clock::now() - start);
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return run;
}

struct Series {
    std::vector<double> paintedMs;
    std::vector<double> peakMiB;
};

bool Record(const char* program, const std::string& display, xclick::XDisplay& watcher,
            Series& into) {
    Run run = StartOnce(program, display, watcher);
    if (run.paintedMs < 0) {
        std::fprintf(stderr, "%s: no painted welcome window\n", program);
        return false;
    }
    into.paintedMs.push_back(run.paintedMs);
    into.peakMiB.push_back(run.peakMiB);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 11;
    XServer server;
    if (server.Display().empty()) {
        bench::Row("start to welcome window's first frame", "Xvfb did not start", "<= 1.1x", false);
        return 1;
    }
    xclick::XDisplay watcher(server.Display().c_str());
    Series utility;
    Series plain;
    bool complete = watcher.IsOpen();
    // One start of each before counting: the first start of a program reads
    // its libraries and fonts from disk.
    complete = complete && Record(DOVRELLE_PROGRAM, server.Display(), watcher, utility) &&
               Record(PLAIN_PROGRAM, server.Display(), watcher, plain);
    utility = {};
    plain = {};
    for (int i = 0; complete && i < runs; ++i) {
        // By turns, each going first every other time.
        bool utilityFirst = i % 2 == 0;
        complete = Record(utilityFirst ? DOVRELLE_PROGRAM : PLAIN_PROGRAM, server.Display(),
                          watcher, utilityFirst ? utility : plain) &&
                   Record(utilityFirst ? PLAIN_PROGRAM : DOVRELLE_PROGRAM, server.Display(),
                          watcher, utilityFirst ? plain : utility);
    }
    if (!complete) {
        bench::Row("start to welcome window's first frame", "incomplete run", "<= 1.1x", false);
        bench::Row("peak resident memory at first frame", "incomplete run", "<= 1.1x", false);
        return 1;
    }
    auto time = bench::Summarise(utility.paintedMs);
    auto timePlain = bench::Summarise(plain.paintedMs);
    auto memory = bench::Summarise(utility.peakMiB);
    auto memoryPlain = bench::Summarise(plain.peakMiB);
    double timeRatio = bench::MedianOfRatios(utility.paintedMs, plain.paintedMs);
    double memoryRatio = bench::MedianOfRatios(utility.peakMiB, plain.peakMiB);
    char value[160];
    std::snprintf(value, sizeof value, "%.3fx (medians %.1f vs plain Qt %.1f ms, n=%d)", timeRatio,
                  time.median, timePlain.median, runs);
    bench::Row("start to welcome window's first frame (X)", value, "<= 1.1x", timeRatio <= 1.1);
    std::snprintf(value, sizeof value, "%.3fx (medians %.1f vs plain Qt %.1f MiB)", memoryRatio,
                  memory.median, memoryPlain.median);
    bench::Row("peak resident memory at first frame (X)", value, "<= 1.1x", memoryRatio <= 1.1);
    return 0;
}
