/*
 * Runs a headless weston in a temporary directory of its own and tells from its protocol log when
 * a window is on screen. WaitUntil is the common wait: it tests a condition, then sleeps until
 * inotify reports a change in that directory. The constructor uses it to wait for the socket, and
 * WaitForWindow to feed new log lines to a ShownWindow. Stop must come before the directory is
 * removed, as weston keeps its socket and log there.
 */
#include "WaylandCompositor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <utility>
#include <vector>

#include "UnixSocket.h"

namespace testsupport {

namespace {

using namespace std::chrono_literals;

const std::string kSocket = "wayland-test";

// Follows weston's protocol log from a toplevel's title to its wl_surface, and
// on to that surface entering an output, which weston sends once it has put
// the window on screen. Object ids are each client's own.
class ShownWindow {
public:
    // The log prints string arguments in quotes, so the title is kept quoted to match a whole
    // argument.
    explicit ShownWindow(const std::string& title) : m_title("\"" + title + "\"") {}

    bool Shown() const { return m_shown; }

    // A line such as `client 0x55c0 rq xdg_toplevel@14.set_title("...")`.
    void Read(const std::string& line) {
        static const std::regex message(R"(client (\S+) (rq|ev) (\w+)@(\d+)\.(\w+)\((.*)\)$)");
        static const std::regex newXdgSurface(R"(xdg_surface@(\d+), wl_surface@(\d+))");
        static const std::regex newToplevel(R"(xdg_toplevel@(\d+))");
        std::smatch m;
        if (!std::regex_search(line, m, message)) {
            return;
        }
        const std::string client = m[1];
        const std::string object = m[4];
        const std::string call = m[3].str() + "." + m[5].str();
        const std::string arguments = m[6];
        std::smatch a;
        // For one client, get_xdg_surface with "xdg_surface@12, wl_surface@10" maps 12 to 10;
        // get_toplevel on 12 with "xdg_toplevel@14" maps 14 to 10. A matching set_title on 14 then
        // marks surface 10, and an enter event on wl_surface@10 means shown. An id used again
        // simply overwrites its old entry.
        if (call == "xdg_wm_base.get_xdg_surface" &&
            std::regex_search(arguments, a, newXdgSurface)) {
            m_surfaceOfXdgSurface[{client, a[1]}] = a[2];
        } else if (call == "xdg_surface.get_toplevel" &&
                   std::regex_search(arguments, a, newToplevel)) {
            m_surfaceOfToplevel[{client, a[1]}] = m_surfaceOfXdgSurface[{client, object}];
        } else if (call == "xdg_toplevel.set_title" && arguments == m_title) {
            m_titled = {client, m_surfaceOfToplevel[{client, object}]};
        } else if (m[2] == "ev" && call == "wl_surface.enter") {
            // Until a title has matched, m_titled is empty and equals no pair. Once true, m_shown
            // stays true.
            m_shown = m_shown || m_titled == std::pair(client, object);
        }
    }

private:
    using ObjectIds = std::map<std::pair<std::string, std::string>, std::string>;

    std::string m_title;
    ObjectIds m_surfaceOfXdgSurface;
    ObjectIds m_surfaceOfToplevel;
    std::optional<std::pair<std::string, std::string>> m_titled;
    bool m_shown = false;
};

} // namespace

WaylandCompositor::WaylandCompositor() {
    char directory[] = "/tmp/dovrelle-wayland-XXXXXX";
    // mkdtemp writes the real name over the X's, so the name has to be a writable array.
    if (!mkdtemp(directory)) {
        return;
    }
    m_runtimeDir = directory;
    m_logPath = m_runtimeDir + "/weston.log";
    // Weston's socket and every line of its log show up as changes here.
    m_changes = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // The watch is set before weston starts, so the creation of its socket can't be missed.
    if (m_changes < 0 || inotify_add_watch(m_changes, directory, IN_CREATE | IN_MODIFY) < 0) {
        return;
    }
    auto environment = DisplaylessEnvironment({"XDG_RUNTIME_DIR=" + m_runtimeDir});
    // No screen, no user's weston.ini, never idle; its protocol log is how
    // windows are seen.
    m_weston = std::make_unique<ChildProgram>(
        "weston",
        std::vector<std::string>{"--backend=headless-backend.so", "--socket=" + kSocket,
                                 "--idle-time=0", "--no-config", "--log=" + m_logPath,
                                 "--logger-scopes=log,proto"},
        environment);
    // Only stops a broken run: weston on a loaded machine may take a while.
    const std::string socket = m_runtimeDir + "/" + kSocket;
    // m_socket is set only once something accepts a connection, not as soon as the socket file
    // exists. The last argument adds no condition, as WaitUntil gives up by itself when weston
    // ends.
    if (WaitUntil([&socket] { return UnixSocketAnswers(socket); },
                  std::chrono::steady_clock::now() + 60s, [] { return true; })) {
        m_socket = kSocket;
    }
}

WaylandCompositor::~WaylandCompositor() {
    Stop();
    if (m_changes >= 0) {
        close(m_changes);
    }
    if (!m_runtimeDir.empty()) {
        std::error_code ignored;
        // With an error_code, remove_all reports failure there and doesn't throw an exception out
        // of the destructor for it.
        std::filesystem::remove_all(m_runtimeDir, ignored);
    }
}

bool WaylandCompositor::WaitUntil(const std::function<bool()>& done,
                                  std::chrono::steady_clock::time_point deadline,
                                  const std::function<bool()>& stillUp) {
    // The condition comes first, so it can succeed even at a deadline already past. A change made
    // between the test and the poll stays queued and wakes the poll at once.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline || !stillUp() || !m_weston ||
            !m_weston->IsRunning()) {
            return false;
        }
        pollfd fd{m_changes, POLLIN, 0};
        // The limit of one second lets the deadline, stillUp and weston's end be noticed even if
        // nothing changes in the directory.
        if (poll(&fd, 1, 1000) > 0) {
            char events[4096];
            // The events themselves don't matter, but left unread they would make each later poll
            // return at once. The descriptor is non-blocking, so the loop ends when the queue is
            // empty.
            while (read(m_changes, events, sizeof events) > 0) {
            }
        }
    }
    return true;
}

bool WaylandCompositor::WaitForWindow(const std::string& title,
                                      std::chrono::steady_clock::time_point deadline,
                                      const std::function<bool()>& stillUp) {
    // The log is read from its start on each call, so a window shown earlier counts too, even if
    // it has closed since.
    int log = open(m_logPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (log < 0) {
        return false;
    }
    ShownWindow window(title);
    std::string unread;
    bool shown = WaitUntil(
        [&] {
            char buffer[4096];
            for (ssize_t n; (n = read(log, buffer, sizeof buffer)) > 0;) {
                unread.append(buffer, static_cast<std::size_t>(n));
            }
            // A line weston is still writing is read whole on a later turn.
            for (std::size_t end; !window.Shown() && (end = unread.find('\n')) != std::string::npos;
                 unread.erase(0, end + 1)) {
                window.Read(unread.substr(0, end));
            }
            return window.Shown();
        },
        deadline, stillUp);
    close(log);
    return shown;
}

void WaylandCompositor::Stop() {
    if (m_weston) {
        m_weston->Stop();
        m_weston->Wait();
        // With the pointer cleared, a second Stop, such as the destructor's, does nothing, and
        // WaitUntil fails unless its condition already holds.
        m_weston.reset();
    }
}

} // namespace testsupport
