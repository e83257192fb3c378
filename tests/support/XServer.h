#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A display number no X server has, kept from any server that would start on
// it (by a lock file with this process's number, as X servers write) for as
// long as this lives.
class ReservedDisplay {
public:
    ReservedDisplay();
    ~ReservedDisplay();
    ReservedDisplay(const ReservedDisplay&) = delete;
    ReservedDisplay& operator=(const ReservedDisplay&) = delete;

    // ":n", or empty when none could be reserved.
    const std::string& Display() const { return m_display; }
    int Number() const { return m_number; }

private:
    std::string m_lockPath;
    std::string m_display;
    int m_number = -1;
};

// An Xvfb of the test's own, on a display number reserved for it (X servers
// don't lock reliably against each other when started at once). Up once the
// constructor returns, unless Display() is empty.
class XServer {
public:
    // Arguments for Xvfb after the display and screen, e.g. {"-auth", file}.
    explicit XServer(const std::vector<std::string>& arguments = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":n", or empty when no server could be started.
    const std::string& Display() const;
    // Ends the server and waits for it to be gone; its clients lose the display.
    void Stop();

private:
    bool StartOn(int number, const std::vector<std::string>& arguments);

    std::unique_ptr<ReservedDisplay> m_reserved; // set once the server is up on it
    pid_t m_pid = -1;
};

} // namespace testsupport
