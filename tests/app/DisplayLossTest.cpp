// The built program losing its X display: it ends with status 1 as Qt's X
// platform decides, not by a signal, with its serial port closed and the
// port's lock file gone, and without a sanitizer report.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>

#include <simreader/PtyPair.h>

#include "ProgramOnPty.h"
#include "XDisplay.h"
#include "support/ChildProgram.h"
#include "support/QtLockFile.h"
#include "support/XServer.h"

namespace {

using testsupport::ChildProgram;

constexpr auto kDeadline = std::chrono::seconds(60);

std::vector<std::string> EnvironmentOn(const std::string& display) {
    return testsupport::DisplaylessEnvironment({"DISPLAY=" + display});
}

void ExpectEndedInOrder(const ChildProgram::Outcome& outcome) {
    EXPECT_EQ(outcome.signal, 0) << outcome.errors;
    EXPECT_EQ(outcome.status, 1) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("Sanitizer"), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("runtime error"), std::string::npos) << outcome.errors;
}

TEST(DisplayLoss, AtTheWelcomeWindowEndsWithOne) {
    testsupport::XServer server;
    ASSERT_FALSE(server.Display().empty());
    xclick::XDisplay watcher(server.Display().c_str());
    ASSERT_TRUE(watcher.IsOpen());
    ChildProgram program(DOVRELLE_PROGRAM, {}, EnvironmentOn(server.Display()));
    auto window =
        watcher.WaitForWindow("Dovrelle - Hello!", std::chrono::steady_clock::now() + kDeadline,
                              [&] { return program.IsRunning(); });
    ASSERT_TRUE(window.has_value()) << program.Wait().errors;

    server.Stop();
    ExpectEndedInOrder(program.Wait());
}

TEST(DisplayLoss, WhileTheWorkerWaitsClosesThePortAndEndsWithOne) {
    testsupport::XServer server;
    ASSERT_FALSE(server.Display().empty());
    // Nothing answers on the far end: the worker waits for its first reply.
    simreader::PtyPair pty(true);
    const std::string lockFile = testsupport::QtLockFileOf(pty.SlavePath());
    ChildProgram program(ON_PTY_PROGRAM, {pty.SlavePath()}, EnvironmentOn(server.Display()));
    ASSERT_TRUE(BytesArrive(pty.MasterFd())) << program.Wait().errors;
    ASSERT_EQ(access(lockFile.c_str(), F_OK), 0) << lockFile << " while the port is open";

    server.Stop();
    ExpectEndedInOrder(program.Wait());
    EXPECT_NE(access(lockFile.c_str(), F_OK), 0) << lockFile << " is left behind";
}

} // namespace
