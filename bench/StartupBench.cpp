// Start-up on a real X server: from the process's start to the first painted
// frame of the welcome window, and the process's peak resident memory by then,
// for the utility and for a plain Qt Widgets program showing the same content
// without the framework, run by turns.
//
// The bench starts Xvfb itself, with a black root window, and watches it over
// its own connection. A top-level window titled like the welcome window being
// mapped names the window; Qt maps its windows without a background, so their
// pixels stay the root's black until the program has drawn its first frame
// into them. The bench samples the window's bottom row until it is not black.
// Both programs are watched the same way, and neither is told anything.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchUtil.h"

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

class Watcher {
public:
    explicit Watcher(const std::string& display) : m_c(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(m_c)) {
            return;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        m_ok = true;
    }
    ~Watcher() { xcb_disconnect(m_c); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    bool Ok() const { return m_ok; }

    Run StartOnce(const char* program, const std::string& display) {
        Drain();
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
        xcb_window_t window = XCB_NONE;
        auto deadline = start + std::chrono::milliseconds(kDeadlineMs);
        while (run.paintedMs < 0 && bench::Clock::now() < deadline) {
            if (window == XCB_NONE) {
                window = WaitForWelcomeMapped();
            } else if (Painted(window)) {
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

private:
    void Drain() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            std::free(event);
        }
    }

    // A mapped top-level window with the welcome window's title, or none yet.
    xcb_window_t WaitForWelcomeMapped() {
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        poll(&fd, 1, 5);
        xcb_window_t found = XCB_NONE;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (found == XCB_NONE && Title(map->window) == kTitle) {
                    found = map->window;
                }
            }
            std::free(event);
        }
        return found;
    }

    std::string Title(xcb_window_t window) {
        auto cookie =
            xcb_get_property(m_c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_c, cookie, nullptr), &std::free);
        if (!reply) {
            return {};
        }
        return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    }

    // Whether anything but the root's black shows in the window's bottom row.
    bool Painted(xcb_window_t window) {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, window), nullptr), &std::free);
        if (!geometry || geometry->width == 0 || geometry->height == 0) {
            return false;
        }
        auto cookie = xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                    static_cast<int16_t>(geometry->height - 1), geometry->width, 1,
                                    0x00FFFFFF);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(m_c, cookie, nullptr), &std::free);
        if (!image) {
            return false;
        }
        const uint8_t* data = xcb_get_image_data(image.get());
        int length = xcb_get_image_data_length(image.get());
        for (int i = 0; i < length; ++i) {
            if (data[i] != 0) {
                return true;
            }
        }
        return false;
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_NONE;
    bool m_ok = false;
};

struct Series {
    std::vector<double> paintedMs;
    std::vector<double> peakMiB;
};

bool Record(const char* program, const std::string& display, Watcher& watcher, Series& into) {
    Run run = watcher.StartOnce(program, display);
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
    Watcher watcher(server.Display());
    Series utility;
    Series plain;
    bool complete = watcher.Ok();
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
    // Each pair ran back to back, so the median of their ratios holds up when
    // the machine's load changes during the run.
    std::vector<double> timeRatios;
    std::vector<double> memoryRatios;
    for (std::size_t i = 0; i < utility.paintedMs.size(); ++i) {
        timeRatios.push_back(utility.paintedMs[i] / plain.paintedMs[i]);
        memoryRatios.push_back(utility.peakMiB[i] / plain.peakMiB[i]);
    }
    auto time = bench::Summarise(utility.paintedMs);
    auto timePlain = bench::Summarise(plain.paintedMs);
    auto memory = bench::Summarise(utility.peakMiB);
    auto memoryPlain = bench::Summarise(plain.peakMiB);
    double timeRatio = bench::Summarise(timeRatios).median;
    double memoryRatio = bench::Summarise(memoryRatios).median;
    char value[160];
    std::snprintf(value, sizeof value, "%.3fx (medians %.1f vs plain Qt %.1f ms, n=%d)", timeRatio,
                  time.median, timePlain.median, runs);
    bench::Row("start to welcome window's first frame (X)", value, "<= 1.1x", timeRatio <= 1.1);
    std::snprintf(value, sizeof value, "%.3fx (medians %.1f vs plain Qt %.1f MiB)", memoryRatio,
                  memory.median, memoryPlain.median);
    bench::Row("peak resident memory at first frame (X)", value, "<= 1.1x", memoryRatio <= 1.1);
    return 0;
}
