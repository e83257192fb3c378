// The program's whole life in-process: start-up, the event loop, shut-down.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <app/MenuBar1.h>
#include <app/Startup.h>
#include <framework/Application.h>
#include <framework/Window.h>
#include <framework/testing/Windows.h>

#include "support/WindowActions.h"

namespace {

std::vector<std::string> VisibleWindows() {
    std::vector<std::string> names;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow()) {
            names.push_back(widget->objectName().toStdString());
        }
    }
    return names;
}

struct Seen {
    std::vector<std::string> classes;
    std::vector<std::string> windows;
    bool menuBarIsTheApplications = false;
};

// Once the loop runs, notes what start-up left behind, then presses Close.
void CloseFromTheWelcomeWindow(Seen& seen) {
    QTimer::singleShot(0, [&seen] {
        seen.classes = framework::KnownClasses();
        seen.windows = VisibleWindows();
        seen.menuBarIsTheApplications =
            framework::TheApplication() &&
            framework::TheApplication()->MenuBar() == MenuBar1::Instance();
        if (!testsupport::Click("Dovrelle", "Close2")) {
            framework::Quit(3); // a broken start-up must still end
        }
    });
}

TEST(StartupTest, StartsOnTheWelcomeWindowAloneAndQuitsWithZero) {
    Seen seen;
    CloseFromTheWelcomeWindow(seen);
    EXPECT_EQ(RunProgram(), 0);

    EXPECT_EQ(seen.windows, std::vector<std::string>{"Dovrelle"});
    EXPECT_TRUE(seen.menuBarIsTheApplications);
    // The framework's own classes first, then the utility's in this order.
    const std::vector<std::string> ours = {"App",     "Dovrelle", "MenuBar1",      "SelectPort",
                                           "Execute", "Serial1",  "UpdateScanner", "CheckUpdate"};
    ASSERT_GE(seen.classes.size(), ours.size());
    EXPECT_EQ(std::vector<std::string>(seen.classes.end() - static_cast<long>(ours.size()),
                                       seen.classes.end()),
              ours);
    EXPECT_EQ(seen.classes.front(), "Application");
    // Shut-down let go of the windows and the menu bar.
    EXPECT_TRUE(VisibleWindows().empty());
    EXPECT_FALSE(MenuBar1::HasInstance());
}

// No welcome window to be had: the error reaches the report, the event loop
// never runs, and shut-down still lets go of everything in order.
TEST(StartupTest, AnExceptionBeforeTheEventLoopIsReportedThenShutsDownInOrder) {
    bool loopRan = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&loopRan] {
        loopRan = true;
        framework::Quit(3);
    });
    guard.start(0);
    framework::testing::RefuseWindows("Dovrelle");

    ::testing::internal::CaptureStderr();
    int status = RunProgram();
    const std::string report = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(loopRan);
    EXPECT_EQ(framework::ReportedExceptionCount(), 1);
    EXPECT_EQ(report.rfind("dovrelle: unhandled exception: ", 0), 0) << report;
    EXPECT_NE(report.find("window Dovrelle is missing"), std::string::npos) << report;
    EXPECT_EQ(status, 1) << "the utility's status after a report";
    EXPECT_TRUE(VisibleWindows().empty());
    EXPECT_FALSE(MenuBar1::HasInstance());
}

TEST(StartupTest, TheQuitCodeBecomesTheExitStatus) {
    QTimer::singleShot(0, [] { framework::Quit(7); });
    EXPECT_EQ(RunProgram(), 7);
    EXPECT_EQ(framework::ReportedExceptionCount(), 0);
}

} // namespace
