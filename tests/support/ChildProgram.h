#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// This process's environment without its choice of display (DISPLAY,
// WAYLAND_DISPLAY, QT_QPA_PLATFORM, XAUTHORITY) and without the variables that
// `added` sets, then `added` ("NAME=value" each).
std::vector<std::string> DisplaylessEnvironment(const std::vector<std::string>& added = {});

// A program run as a child process, its standard error kept. A path without a
// slash is looked up on PATH.
class ChildProgram {
public:
    ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    struct Outcome {
        int status = -1; // exit status, or -1 if it did not exit by itself
        int signal = 0;  // the signal that ended it, if one did
        std::string errors;
    };
    // Waits until the program has ended. The deadline only stops a broken run:
    // a program still up then is killed, and its status is -1.
    Outcome Wait(std::chrono::seconds deadline = std::chrono::seconds(60));
    // Asks it to end (SIGTERM).
    void Stop();
    // Whether it is still running.
    bool IsRunning();

private:
    pid_t m_pid = -1;
    int m_errors = -1;
    bool m_reaped = false;
    int m_waitStatus = 0;
};

} // namespace testsupport
