// The built program in a Wayland session without X: Qt's Wayland platform
// opens and the welcome window is shown on the compositor's output.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>

#include "support/ChildProgram.h"
#include "support/WaylandCompositor.h"

namespace {

TEST(WaylandSession, TheProgramShowsItsWelcomeWindow) {
    testsupport::WaylandCompositor compositor;
    ASSERT_FALSE(compositor.Socket().empty()) << "weston (Debian's weston package) did not start";
    testsupport::ChildProgram program(
        DOVRELLE_PROGRAM, {},
        testsupport::DisplaylessEnvironment({"XDG_RUNTIME_DIR=" + compositor.RuntimeDir(),
                                             "WAYLAND_DISPLAY=" + compositor.Socket()}));

    bool shown = compositor.WaitForWindow(
        "Dovrelle - Hello!", std::chrono::steady_clock::now() + std::chrono::seconds(60),
        [&] { return program.IsRunning(); });
    program.Stop();
    auto outcome = program.Wait();
    EXPECT_TRUE(shown) << outcome.errors;
    // Up until it was told to end: neither the one line and exit 2, nor an abort.
    EXPECT_EQ(outcome.signal, SIGTERM) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("no display to open windows on"), std::string::npos)
        << outcome.errors;
}

} // namespace
