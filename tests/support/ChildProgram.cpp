/*
 * Starts a program with its standard error on a pipe, collects that output and works out how the
 * program ended. Wait reads the pipe to its end before it reaps the child, so a child with much to
 * say can't block on a full pipe. IsRunning may reap the child first; m_reaped and m_waitStatus
 * carry the result over, so the pid is waited for successfully just once.
 */
#include "ChildProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

std::vector<std::string> DisplaylessEnvironment(const std::vector<std::string>& added) {
    std::vector<std::string> dropped = {
        "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "XAUTHORITY="};
    for (const auto& variable : added) {
        // The '=' stays in the prefix, so adding "A=1" drops "A=0" but leaves "AB=0".
        dropped.push_back(variable.substr(0, variable.find('=') + 1));
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        bool drop = false;
        for (const auto& prefix : dropped) {
            drop = drop || text.rfind(prefix, 0) == 0;
        }
        if (!drop) {
            environment.push_back(text);
        }
    }
    environment.insert(environment.end(), added.begin(), added.end());
    return environment;
}

ChildProgram::ChildProgram(const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment) {
    std::vector<std::string> words = {path};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = environment;
    std::vector<char*> argv;
    // The pointers lead into words and variables, so neither vector may change before the exec.
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    int errors[2];
    // Both ends close on exec, but the copy dup2 makes on standard error stays open in the new
    // program.
    if (pipe2(errors, O_CLOEXEC) != 0) {
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        dup2(errors[1], STDERR_FILENO);
        execvpe(path.c_str(), argv.data(), envp.data());
        // Reached when the exec fails, so a program that isn't found shows up as status 127. _exit
        // skips the exit handlers and buffers copied from the parent.
        _exit(127);
    }
    // While the parent held a write end, reading would never come to the end of the pipe.
    close(errors[1]);
    m_errors = errors[0];
}

ChildProgram::~ChildProgram() {
    if (m_pid > 0 && IsRunning()) {
        kill(m_pid, SIGKILL);
        Wait();
    }
    if (m_errors >= 0) {
        close(m_errors);
    }
}

void ChildProgram::Stop() {
    // A child not yet reaped keeps its pid, so the signal can't hit an unrelated process.
    if (IsRunning()) {
        kill(m_pid, SIGTERM);
    }
}

bool ChildProgram::IsRunning() {
    if (m_pid > 0 && !m_reaped && waitpid(m_pid, &m_waitStatus, WNOHANG) == m_pid) {
        m_reaped = true;
    }
    return m_pid > 0 && !m_reaped;
}

ChildProgram::Outcome ChildProgram::Wait(std::chrono::seconds deadline) {
    Outcome outcome;
    if (m_pid <= 0) {
        return outcome; // it never started
    }
    auto until = std::chrono::steady_clock::now() + deadline;
    // Standard error closes when the program has ended (or handed it on).
    bool closed = m_errors < 0;
    char buffer[4096];
    pollfd fd{m_errors, POLLIN, 0};
    while (!closed && std::chrono::steady_clock::now() < until && poll(&fd, 1, 1000) >= 0) {
        if (fd.revents == 0) {
            continue;
        }
        ssize_t n = read(m_errors, buffer, sizeof buffer);
        if (n <= 0) {
            closed = true;
        } else {
            outcome.errors.append(buffer, static_cast<std::size_t>(n));
        }
    }
    bool killed = false;
    if (!closed && IsRunning()) {
        kill(m_pid, SIGKILL);
        killed = true;
    }
    if (m_pid > 0 && !m_reaped) {
        waitpid(m_pid, &m_waitStatus, 0);
        m_reaped = true;
    }
    // A child that exits with 3 gives status 3 and signal 0; one ended by SIGTERM gives status -1
    // and signal 15.
    if (!killed && WIFEXITED(m_waitStatus)) {
        outcome.status = WEXITSTATUS(m_waitStatus);
    }
    if (WIFSIGNALED(m_waitStatus)) {
        outcome.signal = WTERMSIG(m_waitStatus);
    }
    return outcome;
}

} // namespace testsupport
