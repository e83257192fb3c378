// The built program started where no window can be shown: one line that names
// the display and what to do, and exit status 2, not Qt's abort.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/NamedCase.h"

extern char** environ;

namespace {

struct Outcome {
    int status = -1; // exit status, or -1 if it did not exit by itself
    std::string errors;
};

// Runs the program with this process's environment less every display
// variable, plus DISPLAY when given.
Outcome RunWithDisplay(const std::optional<std::string>& display) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            text.rfind("QT_QPA_PLATFORM=", 0) != 0) {
            environment.push_back(text);
        }
    }
    if (display) {
        environment.push_back("DISPLAY=" + *display);
    }
    std::vector<char*> envp;
    for (auto& text : environment) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);

    int errPipe[2];
    if (pipe(errPipe) != 0) {
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(errPipe[1], STDERR_FILENO);
        close(errPipe[0]);
        close(errPipe[1]);
        char* argv[] = {const_cast<char*>(DOVRELLE_PROGRAM), nullptr};
        execve(DOVRELLE_PROGRAM, argv, envp.data());
        _exit(127);
    }
    close(errPipe[1]);
    Outcome outcome;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool ended = false; // standard error closed: the program is exiting
    char buffer[4096];
    pollfd fd{errPipe[0], POLLIN, 0};
    while (!ended && std::chrono::steady_clock::now() < deadline && poll(&fd, 1, 1000) >= 0) {
        if (fd.revents == 0) {
            continue;
        }
        ssize_t n = read(errPipe[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = true;
        } else {
            outcome.errors.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(errPipe[0]);
    if (!ended) {
        kill(child, SIGKILL); // a program that stays up here has found a display after all
    }
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

struct DisplayCase : testsupport::NamedCase {
    std::optional<std::string> display;
    std::string named; // how the line names the display
};

class WithoutAUsableDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(WithoutAUsableDisplay, TheProgramSaysWhichAndWhatToDoAndExitsWithTwo) {
    Outcome outcome = RunWithDisplay(GetParam().display);
    EXPECT_EQ(outcome.status, 2) << outcome.errors;
    ASSERT_FALSE(outcome.errors.empty());
    EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << outcome.errors;
    EXPECT_NE(outcome.errors.find(GetParam().named), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("xvfb-run"), std::string::npos) << outcome.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Program, WithoutAUsableDisplay,
    ::testing::Values(DisplayCase{"Unset", std::nullopt, "DISPLAY is not set"},
                      DisplayCase{"Empty", std::string(), "DISPLAY is empty"},
                      DisplayCase{"NoServer", std::string(":199"), "DISPLAY=\":199\""},
                      DisplayCase{"Malformed", std::string("garbage"), "DISPLAY=\"garbage\""}),
    testsupport::CaseName());

} // namespace
