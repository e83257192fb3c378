// The built program started where no window can be shown: one line that names
// the display and what to do, and exit status 2, not Qt's abort.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/ChildProgram.h"
#include "support/XServer.h"

namespace {

// "{free}" stands for a display on a number no server has.
std::string Substitute(std::string text) {
    const std::string free = "{free}";
    if (auto at = text.find(free); at != std::string::npos) {
        text.replace(at, free.size(), ":" + std::to_string(testsupport::FreeDisplayNumber()));
    }
    return text;
}

// Runs the program with this process's environment less every display
// variable, plus DISPLAY when given.
testsupport::ChildProgram::Outcome RunWithDisplay(const std::optional<std::string>& display) {
    auto environment =
        testsupport::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    if (display) {
        environment.push_back("DISPLAY=" + Substitute(*display));
    }
    return testsupport::ChildProgram(DOVRELLE_PROGRAM, {}, environment).Wait();
}

struct DisplayCase {
    const char* name;
    std::optional<std::string> display;
    std::string named; // how the line names the display
    friend void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.name; }
};

class WithoutAUsableDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(WithoutAUsableDisplay, TheProgramSaysWhichAndWhatToDoAndExitsWithTwo) {
    auto outcome = RunWithDisplay(GetParam().display);
    EXPECT_EQ(outcome.status, 2) << outcome.errors;
    ASSERT_FALSE(outcome.errors.empty());
    EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1) << outcome.errors;
    EXPECT_NE(outcome.errors.find(GetParam().named), std::string::npos) << outcome.errors;
    EXPECT_NE(outcome.errors.find("xvfb-run"), std::string::npos) << outcome.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Program, WithoutAUsableDisplay,
    ::testing::Values(DisplayCase{"Unset", std::nullopt, "DISPLAY is not set"},
                      DisplayCase{"Empty", std::string(), "DISPLAY is empty"},
                      DisplayCase{"NoServer", std::string("{free}"), "no X server answers"},
                      DisplayCase{"Malformed", std::string("garbage"), "DISPLAY=\"garbage\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
