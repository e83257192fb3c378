// Start-up of the built program on the offscreen platform: from the process's
// start until its welcome window is shown, and its peak resident memory.
//
// The offscreen platform notes on standard error each time a window is raised,
// which the utility does as it shows a window; that line marks "shown".

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchUtil.h"

namespace {

struct Run {
    double shownMs = -1;
    double peakMiB = 0;
};

Run StartOnce(const char* program) {
    int errPipe[2];
    if (pipe(errPipe) != 0) {
        return {};
    }
    auto start = bench::Clock::now();
    pid_t child = fork();
    if (child == 0) {
        dup2(errPipe[1], STDERR_FILENO);
        close(errPipe[0]);
        close(errPipe[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errPipe[1]);
    Run run;
    std::string seen;
    char buffer[4096];
    pollfd fd{errPipe[0], POLLIN, 0};
    while (run.shownMs < 0 && poll(&fd, 1, 20000) > 0) {
        ssize_t n = read(errPipe[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find("does not support raise()") != std::string::npos) {
            run.shownMs = bench::Milliseconds(bench::Clock::now() - start);
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    close(errPipe[0]);
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    const char* program = argc > 1 ? argv[1] : DOVRELLE_PROGRAM;
    int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    std::vector<double> shown;
    std::vector<double> peak;
    for (int i = 0; i < runs; ++i) {
        Run run = StartOnce(program);
        if (run.shownMs < 0) {
            std::fprintf(stderr, "run %d: the welcome window was never shown\n", i);
            return 1;
        }
        shown.push_back(run.shownMs);
        peak.push_back(run.peakMiB);
    }
    auto s = bench::Summarise(shown);
    auto m = bench::Summarise(peak);
    char value[160];
    std::snprintf(value, sizeof value, "median %.1f ms (min %.1f, max %.1f, n=%d)", s.median, s.min,
                  s.max, runs);
    bench::Row("start to welcome window shown", value, "(measured)", true);
    std::snprintf(value, sizeof value, "median %.1f MiB (min %.1f, max %.1f)", m.median, m.min,
                  m.max);
    bench::Row("peak resident memory", value, "(measured)", true);
    return 0;
}
