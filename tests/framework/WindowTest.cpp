/*
 * Checks windows from two sides, through the framework's references and through the Qt widgets
 * beneath them: creation, hiding, closing, failed builds, menu bars, geometry, label text and
 * quitting. Instance builds a window on first reference and afterwards gives the live one, so most
 * tests start there and then compare it with the widget that ShownWindow finds. Creation steps are
 * read from a shared Log. Closing turns references nil at once while the widgets are deleted
 * later, so tests that look for leftovers call DeleteClosedWidgets first.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>

#include <framework/Application.h>
#include <framework/Menu.h>
#include <framework/NilObjectError.h>

#include <memory>
#include <string>
#include <vector>

#include "ProbeWindows.h"
#include "support/EventLoop.h"
#include "support/NamedCase.h"
#include "support/TopLevels.h"

using framework::Instance;
using framework::NilObjectError;
using framework::PushButton;
using framework::SettingError;
using framework::StaticText;
using probe::Log;
using probe::OtherProbe;
using probe::ProbeWindow;
using testsupport::ShownWindow;

namespace {

// Widgets of closed windows go from the event loop; a test that looks at the
// widgets that are left lets them go first.
void DeleteClosedWidgets() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A window whose design has a setting windows don't have.
class MisdesignedProbe : public framework::Window {
public:
    static constexpr const char* kClassName = "MisdesignedProbe";

protected:
    // Colour raises SettingError out of Layout, and from there out of the Instance call that was
    // building the window.
    void Layout() override { ApplySettings({{"Width", 100}, {"Colour", 3}}); }
};

// Sets a menu bar during Layout and counts the bars destroyed afterwards, which shows whether
// construction built one only to replace it.
class MenuProbe : public framework::Window {
public:
    static constexpr const char* kClassName = "MenuProbe";

    // Menu bars built while the window was being constructed and deleted again.
    static int& ThrownAway() {
        // Shared by all windows of this class and kept between tests, so a test that reads the
        // count sets it to 0 first.
        static int count = 0;
        return count;
    }

protected:
    void Layout() override {
        auto bar = std::make_shared<framework::MenuBar>();
        auto file = std::make_shared<framework::MenuItem>();
        file->SetName("FileMenu");
        file->SetText("&File");
        bar->Append(file);
        // The bar is in place before Width and Height are applied, so the size has to come out
        // right with a menu already there.
        SetMenuBar(bar);
        ApplySettings({{"Width", probe::kWidth}, {"Height", probe::kHeight}});
    }
    void CreateControls() override {
        // Layout has run by now, so a bar built there can already be watched, and its replacement
        // later in the construction would be counted.
        WatchForThrownAwayMenuBars();
        framework::CreateControlsFromTable(
            *this, {framework::Row<StaticText>(
                       "Greeting",
                       framework::Rect(probe::kGreetingRect.left, probe::kGreetingRect.top,
                                       probe::kGreetingRect.width, probe::kGreetingRect.height))});
    }

private:
    static void WatchForThrownAwayMenuBars() {
        for (QWidget* top : testsupport::TopLevels(kClassName)) {
            for (QMenuBar* bar : top->findChildren<QMenuBar*>()) {
                // An ordinary close destroys the bar too and would be counted, so the number tells
                // something about construction only while the window is still open.
                QObject::connect(bar, &QObject::destroyed, [] { ++ThrownAway(); });
            }
        }
    }
};

// A window whose Open writes a label, then reaches for a control it doesn't have.
class FailingOpenProbe : public framework::Window {
public:
    static constexpr const char* kClassName = "FailingOpenProbe";

protected:
    void Layout() override {
        ApplySettings({{"Width", probe::kWidth}, {"Height", probe::kHeight}});
    }
    void CreateControls() override {
        framework::CreateControlsFromTable(
            *this, {framework::Row<StaticText>("Greeting", framework::Rect(10, 20, 150, 16))});
    }
    void Event_Open() override {
        // This has to come before the failing lookup: the test checks that the text set here
        // survives the exception.
        Get<StaticText>("Greeting")->SetText(probe::kGreetingText);
        // Get itself raises NilObjectError for the unknown name, so SetText is not reached.
        Get<StaticText>("NoSuchLabel")->SetText("unreachable");
    }
};

class WindowTest : public probe::WindowFixture {
protected:
    // MenuProbe is later asked for by its name alone, through WindowInstance, so the classes are
    // made known before any test body runs.
    void SetUp() override {
        WindowFixture::SetUp();
        framework::MakeClassKnown<MisdesignedProbe>();
        framework::MakeClassKnown<MenuProbe>();
        framework::MakeClassKnown<FailingOpenProbe>();
    }
};

} // namespace

TEST_F(WindowTest, FirstReferenceCreatesAndShowsTheOneLiveWindow) {
    auto first = Instance<ProbeWindow>().Lock();
    auto second = Instance<ProbeWindow>().Lock();
    auto byName = framework::WindowInstance(ProbeWindow::kClassName).Lock();
    // Compares the locked pointers, so all three routes must lead to the same object and not
    // merely to windows of the same class.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, byName);
    EXPECT_TRUE(first->IsVisible());
    EXPECT_NE(ShownWindow(ProbeWindow::kClassName), nullptr);
}

TEST_F(WindowTest, CreationRaisesItsEventsInOrder) {
    Instance<ProbeWindow>();
    // The controls' Open events come before the window's own Event_Open, so a window's Event_Open
    // can rely on controls that are already open.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Layout", "CreateControls", "AddMenuHandlers",
                                               "Greeting.Open", "Status.Open", "Event_Open"}));
}

TEST_F(WindowTest, HiddenWindowStaysLiveWithItsControls) {
    Instance<ProbeWindow>()->Get<StaticText>("Status")->SetText("port 2");
    Instance<ProbeWindow>()->Hide();
    auto window = Instance<ProbeWindow>();
    EXPECT_FALSE(window->IsVisible());
    EXPECT_TRUE(window->IsLive());
    EXPECT_EQ(window->Get<StaticText>("Status")->Text(), "port 2");
    // Referring to a hidden window doesn't bring it back up.
    EXPECT_EQ(ShownWindow(ProbeWindow::kClassName), nullptr);
    // Six entries are what one creation logs, from Layout to Event_Open. A rebuild by any of the
    // later references would have added more.
    EXPECT_EQ(Log().size(), 6U);
}

TEST_F(WindowTest, ClosedWindowIsGoneAndTheNextReferenceBuildsItAfresh) {
    auto closed = Instance<ProbeWindow>();
    auto label = closed->Get<StaticText>("Greeting");
    // Differs from the designed text, so that the check on the fresh window can tell a new build
    // from the old label used again.
    label->SetText("changed");
    closed->Close();
    // Checked before the widgets are deleted: the references must turn nil through Close itself,
    // not through the later deletion.
    EXPECT_TRUE(closed.IsNil());
    EXPECT_TRUE(label.IsNil());
    DeleteClosedWidgets();
    EXPECT_EQ(ShownWindow(ProbeWindow::kClassName), nullptr);

    // Drops the first build's entries, so the front of the log belongs to the second build.
    Log().clear();
    auto fresh = Instance<ProbeWindow>();
    EXPECT_EQ(Log().front(), "Layout");
    EXPECT_EQ(fresh->Get<StaticText>("Greeting")->Text(), probe::kGreetingText);
    EXPECT_TRUE(fresh->IsVisible());
}

TEST_F(WindowTest, RefsToAClosedWindowRaiseNilObjectErrorOnUse) {
    auto window = Instance<ProbeWindow>();
    auto label = window->Get<StaticText>("Greeting");
    auto button = window->Get<PushButton>("Next");
    window->Close();
    // Once its widgets are deleted too, a use must still not reach them.
    DeleteClosedWidgets();
    EXPECT_THROW(label->SetText("late"), NilObjectError);
    EXPECT_THROW(label->Text(), NilObjectError);
    EXPECT_THROW(button->Push(), NilObjectError);
    EXPECT_THROW(window->Get<StaticText>("Greeting"), NilObjectError);
    EXPECT_THROW(window->Show(), NilObjectError);
}

TEST_F(WindowTest, LookupOfAMissingControlOrTheWrongKindRaisesNilObjectError) {
    auto window = Instance<ProbeWindow>();
    EXPECT_THROW(window->Get<StaticText>("NoSuchLabel"), NilObjectError);
    EXPECT_THROW(window->Get<StaticText>("Next"), NilObjectError);
    EXPECT_THROW(window->Get<PushButton>("Greeting"), NilObjectError);
    // Asking for the base type Control finds the label as well; the lookup refuses a kind only
    // when the control isn't one.
    EXPECT_NO_THROW(window->Get<framework::Control>("Greeting"));
}

TEST_F(WindowTest, HandlerClosingItsOwnWindowReturnsSafely) {
    auto next = Instance<ProbeWindow>()->Get<PushButton>("Next");
    // The button's handler closes the window that owns the button, so the reference used for this
    // call turns nil while the call is still running.
    next->Push();
    EXPECT_TRUE(next.IsNil());
    EXPECT_EQ(Log().back(), "Next.Action");
    EXPECT_EQ(framework::ReportedExceptionCount(), 0);
    // Gives deferred deletions and any pending quit a chance to run. A close made from code
    // requests no quit even when it takes the only window, unlike the user's close tested in
    // UserCloseTest.
    testsupport::RunEventsFor(std::chrono::milliseconds(20));
    EXPECT_FALSE(framework::QuitRequested());
}

TEST_F(WindowTest, ExceptionFromAHandlerIsReportedNotThrownThroughQt) {
    auto window = Instance<ProbeWindow>();
    // The handler's exception is caught before it gets back to the caller of Push. It shows only
    // in the reported count, and the window stays live.
    EXPECT_NO_THROW(window->Get<PushButton>("Fail")->Push());
    EXPECT_EQ(framework::ReportedExceptionCount(), 1);
    EXPECT_TRUE(window->IsLive());
}

TEST_F(WindowTest, AFailingOpenIsReportedAndTheWindowKeepsWhatItHadDone) {
    // Declared outside the macro, because the assignment happens inside EXPECT_NO_THROW and the
    // checks below still need the reference.
    framework::Ref<FailingOpenProbe> window;
    EXPECT_NO_THROW(window = Instance<FailingOpenProbe>());
    EXPECT_EQ(framework::ReportedExceptionCount(), 1);
    ASSERT_TRUE(window->IsLive());
    EXPECT_NE(ShownWindow(FailingOpenProbe::kClassName), nullptr);
    EXPECT_EQ(window->Get<StaticText>("Greeting")->Text(), probe::kGreetingText);
    // The same window on the next reference, not a second try at building one.
    EXPECT_EQ(Instance<FailingOpenProbe>().Lock(), window.Lock());
    // Still 1: a second run of Event_Open would have failed again and made it 2.
    EXPECT_EQ(framework::ReportedExceptionCount(), 1);
}

TEST_F(WindowTest, UnknownOrMistypedSettingsRaiseSettingError) {
    auto window = Instance<ProbeWindow>();
    // The cases mix three faults: names the object doesn't take (Colour, Caption, Text), values of
    // the wrong type (a string for Width, a bool for Left) and a number that TextAlign doesn't
    // accept (7).
    EXPECT_THROW(window->ApplySettings({{"Colour", 3}}), SettingError);
    EXPECT_THROW(window->ApplySettings({{"Width", std::string("wide")}}), SettingError);
    auto label = window->Get<StaticText>("Greeting");
    EXPECT_THROW(label->ApplySettings({{"Caption", std::string("x")}}), SettingError);
    EXPECT_THROW(label->ApplySettings({{"Left", true}}), SettingError);
    EXPECT_THROW(label->ApplySettings({{"TextAlign", 7}}), SettingError);
    EXPECT_THROW(window->Get<PushButton>("Next")->ApplySettings({{"Text", std::string("x")}}),
                 SettingError);
}

TEST_F(WindowTest, WindowWhoseDesignFailsIsNotLeftHalfBuilt) {
    EXPECT_THROW(Instance<MisdesignedProbe>(), SettingError);
    DeleteClosedWidgets();
    EXPECT_EQ(ShownWindow(MisdesignedProbe::kClassName), nullptr);
    // Not a half-built window from before: the design fails again.
    EXPECT_THROW(Instance<MisdesignedProbe>(), SettingError);
}

TEST_F(WindowTest, MenuBarSetWhileLayingOutIsBuiltOnce) {
    MenuProbe::ThrownAway() = 0;
    framework::WindowInstance(MenuProbe::kClassName);
    QWidget* top = ShownWindow(MenuProbe::kClassName);
    ASSERT_NE(top, nullptr);
    // One bar left is not proof enough, since a first bar deleted and replaced also leaves one.
    // The count of destroyed bars must therefore be 0 as well.
    EXPECT_EQ(top->findChildren<QMenuBar*>().size(), 1);
    EXPECT_EQ(MenuProbe::ThrownAway(), 0);
}

TEST_F(WindowTest, ContentAndControlsStandExactlyAsDesigned) {
    // Covers a window without a menu bar and one with it; the check on menuBar below makes sure
    // each really is the case it stands for.
    for (const char* className : {ProbeWindow::kClassName, MenuProbe::kClassName}) {
        SCOPED_TRACE(className);
        auto window = framework::WindowInstance(className);
        QWidget* top = ShownWindow(className);
        ASSERT_NE(top, nullptr);
        auto* content = top->findChild<QWidget*>("content");
        ASSERT_NE(content, nullptr);
        auto* menuBar = top->findChild<QMenuBar*>();
        int menuHeight = menuBar ? menuBar->height() : 0;
        EXPECT_EQ(menuBar != nullptr, std::string(className) == MenuProbe::kClassName);
        // The designed size is that of the content, and a menu bar adds to the window instead of
        // eating into it. With a bar 22 pixels high, the content would start at y 22 and the
        // window would be kHeight + 22 high.
        EXPECT_EQ(content->geometry(), QRect(0, menuHeight, probe::kWidth, probe::kHeight));
        EXPECT_EQ(top->size(), QSize(probe::kWidth, probe::kHeight + menuHeight));

        auto* label = content->findChild<QLabel*>("Greeting");
        ASSERT_NE(label, nullptr);
        const auto& r = probe::kGreetingRect;
        // The label keeps its designed position whether or not there is a menu bar, because it is
        // placed within the content and not within the whole window.
        EXPECT_EQ(label->geometry(), QRect(r.left, r.top, r.width, r.height));
        EXPECT_EQ(window->Get<StaticText>("Greeting")->Bounds(), r);
    }
}

namespace {

// The text is both what is set and what Text must give back; shown is what the Qt label holds,
// with line ends converted and long text cut.
struct TextCase : testsupport::NamedCase {
    std::string text;
    QString shown;
};

// Repeats a whole multi-byte character, which the count-and-char constructor of std::string can't
// do.
std::string Repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// Texts appended one after another to an empty label.
struct AppendCase : testsupport::NamedCase {
    std::vector<std::string> parts;
    QString shown;
};

} // namespace

class StaticTextTest : public probe::WindowFixture,
                       public ::testing::WithParamInterface<TextCase> {};

TEST_P(StaticTextTest, ShowsItsTextPlain) {
    auto label = Instance<ProbeWindow>()->Get<StaticText>("Status");
    label->SetText(GetParam().text);
    auto* widget = ShownWindow(ProbeWindow::kClassName)->findChild<QLabel*>("Status");
    ASSERT_NE(widget, nullptr);
    // QLabel's text gives markup back unchanged even when it is drawn as rich text, so the format
    // has to be checked separately.
    EXPECT_EQ(widget->textFormat(), Qt::PlainText);
    EXPECT_EQ(widget->text(), GetParam().shown);
    EXPECT_EQ(label->Text(), GetParam().text);
}

// A lone CR and a CR LF pair each become one LF. The flood of 1048576 characters is shown as its
// first 4096 and an ellipsis. The noise is 5000 characters of three bytes each; a cut at byte 4096
// would come after 1365 whole characters and one stray byte, whereas the label must show 4096
// whole ones.
INSTANTIATE_TEST_SUITE_P(Window, StaticTextTest,
                         ::testing::Values(TextCase{"Markup", "<b>x</b>", "<b>x</b>"},
                                           TextCase{"Image", "<img src=x>", "<img src=x>"},
                                           TextCase{"CarriageReturns", "a\rb\r\nc", "a\nb\nc"},
                                           // A flood is kept whole but shown cut short:
                                           // laying it all out would stall the windows.
                                           TextCase{"Flood", std::string(1 << 20, 'A'),
                                                    QString(4096, 'A') + QChar(0x2026)},
                                           // Cut after a character, not after a byte.
                                           TextCase{"NoiseFlood", Repeated("\xEF\xBF\xBD", 5000),
                                                    QString(4096, QChar(0xFFFD)) + QChar(0x2026)}),
                         testsupport::CaseName());

class StaticTextAppendTest : public probe::WindowFixture,
                             public ::testing::WithParamInterface<AppendCase> {};

TEST_P(StaticTextAppendTest, KeepsEveryPartAndShowsWhatSetTextWould) {
    auto label = Instance<ProbeWindow>()->Get<StaticText>("Status");
    // Empties the label first, so that text from the window's design can't get into the comparison
    // with the joined parts.
    label->SetText("");
    std::string whole;
    for (const auto& part : GetParam().parts) {
        label->AppendText(part);
        whole += part;
    }
    auto* widget = ShownWindow(ProbeWindow::kClassName)->findChild<QLabel*>("Status");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(label->Text(), whole);
    EXPECT_EQ(widget->text(), GetParam().shown);
}

// In the third row 4000 A's leave room for 96 of the 200 B's before the cap of 4096. In the last
// row the first part already passes the cap, so the later parts change nothing on screen, yet Text
// must return all 14004 characters.
INSTANTIATE_TEST_SUITE_P(
    Window, StaticTextAppendTest,
    ::testing::Values(AppendCase{"Replies", {"OK 70%\r", "OK\r", "\r"}, "OK 70%\nOK\n\n"},
                      // A CR and its LF in two parts still make one line break.
                      AppendCase{"LineEndAcrossParts", {"a\r", "\nb"}, "a\nb"},
                      AppendCase{"GrowsPastTheCap",
                                 {std::string(4000, 'A'), std::string(200, 'B')},
                                 QString(4000, 'A') + QString(96, 'B') + QChar(0x2026)},
                      AppendCase{"PastTheCapAlready",
                                 {std::string(5000, 'A'), "tail", std::string(9000, 'C')},
                                 QString(4096, 'A') + QChar(0x2026)}),
    testsupport::CaseName());

using StaticTextAfterAFlood = probe::WindowFixture;

// Cut short once is not cut short for good: the next short text is shown whole,
// whether set or appended to an emptied label.
TEST_F(StaticTextAfterAFlood, ShowsTheNextShortTextWhole) {
    auto label = Instance<ProbeWindow>()->Get<StaticText>("Status");
    auto* widget = ShownWindow(ProbeWindow::kClassName)->findChild<QLabel*>("Status");
    ASSERT_NE(widget, nullptr);
    // Longer than the 4096 characters a label shows, so each SetText with it leaves the label cut
    // before the short text arrives.
    const std::string flood(5000, 'A');

    label->SetText(flood);
    label->SetText("OK 70%\r");
    EXPECT_EQ(widget->text(), "OK 70%\n");

    label->SetText(flood);
    label->SetText("");
    label->AppendText("OK\r");
    EXPECT_EQ(widget->text(), "OK\n");
}

namespace {

// The hidden flag counts only when there is another window; quits is the expected QuitRequested
// after the close.
struct UserCloseCase : testsupport::NamedCase {
    bool otherWindow;
    bool otherHidden;
    bool quits;
};

} // namespace

class UserCloseTest : public probe::WindowFixture,
                      public ::testing::WithParamInterface<UserCloseCase> {};

TEST_P(UserCloseTest, ClosingTheLastVisibleWindowQuits) {
    const auto& c = GetParam();
    auto window = Instance<ProbeWindow>();
    if (c.otherWindow) {
        Instance<OtherProbe>();
        if (c.otherHidden) {
            Instance<OtherProbe>()->Hide();
        }
    }
    QWidget* top = ShownWindow(ProbeWindow::kClassName);
    ASSERT_NE(top, nullptr);
    // Closes the Qt widget directly, as the user's close button does, instead of going through the
    // framework's Close.
    top->close();
    EXPECT_TRUE(window.IsNil());
    EXPECT_EQ(framework::QuitRequested(), c.quits);
    EXPECT_EQ(framework::QuitCode(), 0);
    if (c.otherWindow) {
        EXPECT_FALSE(Instance<OtherProbe>().IsNil());
    }
}

// A hidden window doesn't keep the program running: with the other window visible the close
// requests no quit, with it hidden the close does.
INSTANTIATE_TEST_SUITE_P(Window, UserCloseTest,
                         ::testing::Values(UserCloseCase{"OnlyWindow", false, false, true},
                                           UserCloseCase{"AnotherVisible", true, false, false},
                                           UserCloseCase{"AnotherHidden", true, true, true}),
                         testsupport::CaseName());
