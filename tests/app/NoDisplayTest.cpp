// The built program started where Qt can open no platform: one line that names
// what was tried, why it failed and what to do, and exit status 2, not Qt's
// abort. Where a platform does open, the program starts.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <simreader/PtyPair.h>

#include "ProgramOnPty.h"
#include "support/ChildProgram.h"
#include "support/NamedCase.h"
#include "support/XServer.h"

namespace {

// An authority file with one MIT-MAGIC-COOKIE-1: each field is a big-endian
// 16-bit length and its bytes, after the address family.
void WriteCookieFile(const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    auto field = [&file](const std::string& bytes) {
        file.put(static_cast<char>(bytes.size() >> 8)).put(static_cast<char>(bytes.size() & 0xFF));
        file << bytes;
    };
    file.put(0x01).put(0x00); // FamilyLocal
    field("localhost");
    field("0");
    field("MIT-MAGIC-COOKIE-1");
    field("0123456789abcdef");
}

// Two X servers of the tests' own, started on first use: one anyone may use,
// one that wants a cookie the program is not given.
struct Servers {
    Servers() { WriteCookieFile(cookieFile); }
    std::string cookieFile = ::testing::TempDir() + "dovrelle-display-test-auth";
    testsupport::XServer open;
    testsupport::XServer refusing{{"-auth", cookieFile}};
};

Servers& TheServers() {
    static Servers servers;
    return servers;
}

// "{free}" stands for a display no server has or may take meanwhile, "{open}" and
// "{refusing}" for the suite's servers.
std::string Substitute(std::string text) {
    auto replace = [&text](const std::string& token, const std::string& by) {
        if (auto at = text.find(token); at != std::string::npos) {
            text.replace(at, token.size(), by);
        }
    };
    if (text.find("{free}") != std::string::npos) {
        static testsupport::ReservedDisplay reserved;
        replace("{free}", reserved.Display());
    }
    if (text.find("{open}") != std::string::npos || text.find("{refusing}") != std::string::npos) {
        replace("{open}", TheServers().open.Display());
        replace("{refusing}", TheServers().refusing.Display());
    }
    return text;
}

// This process's environment less every display variable, plus these.
std::vector<std::string> EnvironmentWith(std::vector<std::string> variables) {
    for (auto& variable : variables) {
        variable = Substitute(variable);
    }
    return testsupport::DisplaylessEnvironment(variables);
}

struct DisplayCase : testsupport::NamedCase {
    std::vector<std::string> environment;
    std::string cause; // how the line names what failed
};

class WithoutAUsableDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(WithoutAUsableDisplay, TheProgramSaysWhatFailedAndWhatToDoAndExitsWithTwo) {
    auto outcome =
        testsupport::ChildProgram(DOVRELLE_PROGRAM, {}, EnvironmentWith(GetParam().environment))
            .Wait();
    EXPECT_EQ(outcome.status, 2) << outcome.errors;
    ASSERT_FALSE(outcome.errors.empty());
    EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << outcome.errors;
    EXPECT_EQ(outcome.errors.rfind("dovrelle: no display to open windows on (", 0), 0)
        << outcome.errors;
    EXPECT_NE(outcome.errors.find(GetParam().cause), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("xvfb-run"), std::string::npos) << outcome.errors;
    EXPECT_EQ(outcome.errors.find("Reinstalling"), std::string::npos) << outcome.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Program, WithoutAUsableDisplay,
    ::testing::Values(
        DisplayCase{"Unset", {}, "(DISPLAY is not set)"},
        DisplayCase{"Empty", {"DISPLAY="}, "(DISPLAY is empty)"},
        DisplayCase{"Malformed", {"DISPLAY=garbage"}, "DISPLAY=\"garbage\" is not a display name"},
        DisplayCase{"NoServer", {"DISPLAY={free}"}, "no X server answers at DISPLAY=\":"},
        DisplayCase{"NoSuchScreen", {"DISPLAY={open}.5"}, ".5\" has no such screen"},
        DisplayCase{"AuthorisationRefused",
                    {"DISPLAY={refusing}", "XAUTHORITY=/nonexistent"},
                    "refused authorisation"},
        DisplayCase{"XChosenWithoutDisplay", {"QT_QPA_PLATFORM=xcb"}, "(DISPLAY is not set)"},
        DisplayCase{"WaylandWithoutCompositor",
                    {"WAYLAND_DISPLAY=nonexistent"},
                    "(no Wayland compositor answers at WAYLAND_DISPLAY=\"nonexistent\"; DISPLAY "
                    "is not set)"}),
    testsupport::CaseName());

struct StartCase : testsupport::NamedCase {
    std::vector<std::string> environment;
    // A message of Qt's, held while it opened and given out once it had; none
    // where Qt says nothing.
    std::optional<std::string> told;
};

class WhereAPlatformOpens : public ::testing::TestWithParam<StartCase> {};

// The program that starts up for real and then sends to its serial port: the
// bytes on the line show that it is up.
TEST_P(WhereAPlatformOpens, TheProgramStartsAndGivesOutWhatQtSaid) {
    simreader::PtyPair pty(true);
    testsupport::ChildProgram program(ON_PTY_PROGRAM, {pty.SlavePath()},
                                      EnvironmentWith(GetParam().environment));
    bool up = BytesArrive(pty.MasterFd());
    program.Stop();
    auto outcome = program.Wait();
    EXPECT_TRUE(up) << outcome.errors;
    if (GetParam().told) {
        EXPECT_NE(outcome.errors.find(*GetParam().told), std::string::npos) << outcome.errors;
    }
    EXPECT_EQ(outcome.errors.find("dovrelle: no display"), std::string::npos) << outcome.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Program, WhereAPlatformOpens,
    ::testing::Values(
        // Chosen on purpose, it wins over a Wayland display that isn't there.
        StartCase{"Offscreen", {"QT_QPA_PLATFORM=offscreen", "WAYLAND_DISPLAY=nonexistent"}, {}},
        // Qt tries Wayland first and then X, and says so.
        StartCase{"XAfterWayland", {"DISPLAY={open}", "WAYLAND_DISPLAY=nonexistent"}, "wayland"}),
    testsupport::CaseName());

} // namespace
