#pragma once

#include <poll.h>

#include <chrono>

// Waits for the first bytes a program sends down the line to the pty's master:
// the program is up and its worker has started.
inline bool BytesArrive(int master) {
    pollfd fd{master, POLLIN, 0};
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        if (poll(&fd, 1, 1000) > 0 && (fd.revents & POLLIN)) {
            return true;
        }
    }
    return false;
}
