#include "XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "UnixSocket.h"

namespace testsupport {

namespace {

// Only stops a broken run: Xvfb on a loaded machine may take a while.
constexpr int kStartDeadlineMs = 30000;

std::string SocketPath(int n) { return "/tmp/.X11-unix/X" + std::to_string(n); }
std::string LockPath(int n) { return "/tmp/.X" + std::to_string(n) + "-lock"; }

bool HasSocket(int n) {
    return access(SocketPath(n).c_str(), F_OK) == 0 ||
           UnixSocketAnswers(std::string(1, '\0') + SocketPath(n));
}

// No socket (in the file system or the abstract namespace, where the X
// library looks first) and no lock file.
bool IsDisplayNumberFree(int n) { return !HasSocket(n) && access(LockPath(n).c_str(), F_OK) != 0; }

// The first free display number from `from` on.
int FreeDisplayNumber(int from = 100) {
    int n = from;
    while (!IsDisplayNumberFree(n)) {
        ++n;
    }
    return n;
}

} // namespace

ReservedDisplay::ReservedDisplay() {
    // Written whole before it is put in place, as X servers do: a server that
    // found it empty would take it for a stale lock and remove it.
    const std::string written = "/tmp/.tX-reserve-" + std::to_string(getpid());
    char pid[16];
    int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
    int fd = open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0444);
    bool ready = fd >= 0 && write(fd, pid, static_cast<std::size_t>(length)) == length;
    if (fd >= 0) {
        close(fd);
    }
    for (int n = FreeDisplayNumber(); ready; n = FreeDisplayNumber(n + 1)) {
        // Linked only if there is no lock: a server starting now has its own.
        if (link(written.c_str(), LockPath(n).c_str()) != 0) {
            continue;
        }
        if (!HasSocket(n)) {
            m_lockPath = LockPath(n);
            m_display = ":" + std::to_string(n);
            m_number = n;
            break;
        }
        unlink(LockPath(n).c_str());
    }
    unlink(written.c_str());
}

ReservedDisplay::~ReservedDisplay() {
    if (!m_lockPath.empty()) {
        unlink(m_lockPath.c_str());
    }
}

XServer::XServer(const std::vector<std::string>& arguments) {
    for (int tries = 0; tries < 20 && !m_reserved; ++tries) {
        auto reserved = std::make_unique<ReservedDisplay>();
        if (reserved->Number() >= 0 && StartOn(reserved->Number(), arguments)) {
            m_reserved = std::move(reserved);
        }
    }
}

bool XServer::StartOn(int number, const std::vector<std::string>& arguments) {
    int ready[2];
    if (pipe(ready) != 0) {
        return false;
    }
    const std::string display = ":" + std::to_string(number);
    pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<std::string> words = {
            "Xvfb",    display,  "-displayfd",   std::to_string(ready[1]),
            "-screen", "0",      "1280x1024x24", "-nolisten",
            "tcp",     "-nolock"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(ready[1]);
    // Xvfb writes its display number once it takes connections; a server that
    // can't have this number ends without writing it.
    std::string written;
    pollfd fd{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&fd, 1, kStartDeadlineMs) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
        written += c;
    }
    close(ready[0]);
    if (pid < 0) {
        return false;
    }
    if (written != std::to_string(number)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return false;
    }
    m_pid = pid;
    return true;
}

XServer::~XServer() { Stop(); }

const std::string& XServer::Display() const {
    static const std::string kNone;
    return m_reserved ? m_reserved->Display() : kNone;
}

void XServer::Stop() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

} // namespace testsupport
