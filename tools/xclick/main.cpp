// dovrelle-xclick: starts a program on the X display ($DISPLAY), waits for its
// window of a title to come up, clicks at a point of it, and exits with the
// program's own status once it has ended. The point is given from the window's
// bottom edge, where the content stands whatever height a menu bar above it takes.
//
//   dovrelle-xclick TITLE X Y-FROM-BOTTOM -- PROGRAM [ARGUMENTS...]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "XDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// Only stops a broken run; a slow machine just takes longer to get there.
constexpr auto kDeadline = std::chrono::seconds(120);
// A click given before the window took input is lost: give it again.
constexpr auto kClickAgainAfter = std::chrono::seconds(5);

int Fail(const char* what) {
    std::fprintf(stderr, "dovrelle-xclick: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::string(argv[4]) != "--") {
        return Fail("usage: dovrelle-xclick TITLE X Y-FROM-BOTTOM -- PROGRAM [ARGUMENTS...]");
    }
    const std::string title = argv[1];
    const int x = std::atoi(argv[2]);
    const int fromBottom = std::atoi(argv[3]);

    // Watching before the program starts, so its window can't come up unseen.
    xclick::XDisplay display;
    if (!display.IsOpen()) {
        return Fail("cannot open the display");
    }
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    int status = 0;
    bool ended = false;
    auto stillUp = [&] {
        ended = ended || waitpid(child, &status, WNOHANG) == child;
        return !ended;
    };

    const auto deadline = Clock::now() + kDeadline;
    auto window = display.WaitForWindow(title, deadline, stillUp);
    if (window) {
        auto clickedAt = Clock::now() - kClickAgainAfter;
        while (stillUp() && Clock::now() < deadline) {
            if (Clock::now() - clickedAt >= kClickAgainAfter) {
                display.Click(window->window, x, window->height - fromBottom);
                clickedAt = Clock::now();
            }
            // Nothing more to look for: this only waits until the click is due
            // again, or until a second after the program has ended.
            display.WaitForWindow(title, clickedAt + kClickAgainAfter, stillUp);
        }
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return Fail(window ? "the program did not end after the click"
                           : "the window never came up");
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return WEXITSTATUS(status);
}
