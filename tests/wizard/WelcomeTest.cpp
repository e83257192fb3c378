/*
 * Tests the welcome window: its version line, the step to the port window, and the close buttons
 * of the wizard's windows. The version is read both from the framework's control and from the Qt
 * label. Closing the welcome window must destroy it, while a close button must request a quit with
 * code 0.
 */
#include <QLabel>
#include <QPointer>

#include <app/App.h>
#include <framework/StaticText.h>
#include <framework/testing/Version.h>

#include <functional>
#include <string>

#include "UtilityFixture.h"
#include "support/NamedCase.h"

using framework::Instance;
using testsupport::WaitFor;

using WelcomeTest = UtilityTest;

TEST_F(WelcomeTest, VersionLineShowsTheApplicationsVersionNumbers) {
    // What the build was told, written out by the build itself.
    const std::string expected = EXPECTED_VERSION_LINE;

    // The framework's text and the label's are checked separately, since one could be right while
    // the user sees something else.
    EXPECT_EQ(Instance<Dovrelle>()->Get<framework::StaticText>("StaticText2")->Text(), expected);
    QWidget* top = testsupport::ShownWindow("Dovrelle");
    ASSERT_NE(top, nullptr);
    auto* label = top->findChild<QLabel*>("StaticText2");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), expected) << "the user never sees \"Untitled\"";
}

// Distinct numbers of several digits, so none can stand in for another.
class WelcomeWithVersion : public UtilityTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which brings up the welcome window with its version
        // line.
        framework::testing::UseVersion(12, 3, 45, 678);
        UtilityTest::SetUp();
    }
};

TEST_F(WelcomeWithVersion, VersionLineShowsEachNumberInItsPlace) {
    // The first three numbers are joined by dots and the fourth is the build: 12, 3, 45 and 678.
    // Swapping two of them would change the text.
    EXPECT_EQ(Instance<Dovrelle>()->Get<framework::StaticText>("StaticText2")->Text(),
              "Version: 12.3.45  Build: 678");
}

TEST_F(WelcomeTest, NextBringsUpThePortWindowAndClosesTheWelcomeWindowForGood) {
    framework::Ref<Dovrelle> welcome = Instance<Dovrelle>();
    // QPointer becomes null when its widget is destroyed, so it can be tested after the window is
    // gone, where a plain pointer would dangle.
    QPointer<QWidget> welcomeWidget = testsupport::ShownWindow("Dovrelle");
    ASSERT_FALSE(welcomeWidget.isNull());

    ASSERT_TRUE(driver::GoToPortWindow());

    EXPECT_TRUE(welcome.IsNil());
    EXPECT_EQ(framework::detail::LiveWindow(typeid(Dovrelle)), nullptr);
    // Waited for, because Qt widgets may be deleted only when later events are processed; the
    // framework's own window must be gone already.
    EXPECT_TRUE(WaitFor([&] { return welcomeWidget.isNull(); })) << "its widgets are deleted";
    EXPECT_TRUE(framework::detail::LiveWindow(typeid(SelectPort))->IsVisible());
    EXPECT_FALSE(framework::QuitRequested());
}

namespace {

// A window, the object name of its close button, and the step that brings the window up.
struct CloseCase : testsupport::NamedCase {
    const char* window;
    const char* button;
    // Brings the window up the way the wizard does, or through the framework
    // for the windows that a worker brings up.
    std::function<bool()> reach;
};

class CloseButtonTest : public UtilityTest, public ::testing::WithParamInterface<CloseCase> {};

// The welcome window's button has a name of its own; the other three share one, so the window's
// class tells them apart.
const CloseCase kCloseCases[] = {
    {"Welcome", "Dovrelle", "Close2", [] { return true; }},
    {"PortWindowBeforeAPortIsChosen", "SelectPort", "PushButton1",
     [] { return driver::GoToPortWindow(); }},
    {"UpdateWindow", "Execute", "PushButton1",
     [] { return !framework::Instance<Execute>().IsNil(); }},
    {"CheckWindow", "CheckUpdate", "PushButton1",
     [] { return !framework::Instance<CheckUpdate>().IsNil(); }},
};

} // namespace

// The buttons are captioned Close but end the whole utility, with status 0.
TEST_P(CloseButtonTest, QuitsTheUtilityWithCodeZero) {
    ASSERT_TRUE(GetParam().reach());
    // Rules out a quit requested while reaching the window, which would let the check after the
    // click pass wrongly.
    ASSERT_FALSE(framework::QuitRequested());

    ASSERT_TRUE(testsupport::Click(GetParam().window, GetParam().button));

    EXPECT_TRUE(framework::QuitRequested());
    EXPECT_EQ(framework::QuitCode(), 0);
    EXPECT_EQ(framework::ReportedExceptionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseButtonTest, ::testing::ValuesIn(kCloseCases),
                         testsupport::CaseName());
