#include "XServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace testsupport {

namespace {

// Only stops a broken run: Xvfb on a loaded machine may take a while.
constexpr int kStartDeadlineMs = 30000;

bool AbstractSocketAnswers(const std::string& name) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte and is not terminated.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return answers;
}

} // namespace

bool IsDisplayNumberFree(int n) {
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(n);
    const std::string lockPath = "/tmp/.X" + std::to_string(n) + "-lock";
    return access(socketPath.c_str(), F_OK) != 0 && access(lockPath.c_str(), F_OK) != 0 &&
           !AbstractSocketAnswers(socketPath);
}

int FreeDisplayNumber(int from) {
    int n = from;
    while (!IsDisplayNumberFree(n)) {
        ++n;
    }
    return n;
}

XServer::XServer(const std::vector<std::string>& arguments) {
    // Another server may take a free number before ours does: then the next.
    for (int number = FreeDisplayNumber(), tries = 0; tries < 20;
         number = FreeDisplayNumber(number + 1), ++tries) {
        if (StartOn(number, arguments)) {
            return;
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
            "Xvfb",         display,     "-displayfd", std::to_string(ready[1]), "-screen", "0",
            "1280x1024x24", "-nolisten", "tcp"};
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
    m_display = display;
    return true;
}

XServer::~XServer() { Stop(); }

void XServer::Stop() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

} // namespace testsupport
