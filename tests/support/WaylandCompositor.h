#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ChildProgram.h"

namespace testsupport {

// A headless weston of the test's own, in a runtime directory of its own (mode
// 0700, as Wayland clients want it), so its socket is no other session's. Up
// once the constructor returns, unless Socket() is empty.
class WaylandCompositor {
public:
    WaylandCompositor();
    ~WaylandCompositor();
    WaylandCompositor(const WaylandCompositor&) = delete;
    WaylandCompositor& operator=(const WaylandCompositor&) = delete;

    // For a client's XDG_RUNTIME_DIR and WAYLAND_DISPLAY; the socket is empty
    // when no compositor could be started.
    const std::string& RuntimeDir() const { return m_runtimeDir; }
    const std::string& Socket() const { return m_socket; }

    // Waits until a client's toplevel with this title is shown on an output, as
    // weston's protocol log tells; gives up at the deadline or once stillUp()
    // is false.
    bool WaitForWindow(const std::string& title, std::chrono::steady_clock::time_point deadline,
                       const std::function<bool()>& stillUp);

    // Ends weston and waits for it to be gone.
    void Stop();

private:
    bool WaitUntil(const std::function<bool()>& done,
                   std::chrono::steady_clock::time_point deadline,
                   const std::function<bool()>& stillUp);

    std::string m_runtimeDir;
    std::string m_socket;
    std::string m_logPath;
    int m_changes = -1;
    std::unique_ptr<ChildProgram> m_weston;
};

} // namespace testsupport
