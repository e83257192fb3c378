/*
 * Provides two window classes and the fixture that makes them known to the framework.
 * ProbeWindow's overrides and most of its handlers append a line to one shared log, so a test can
 * compare the order in which the framework called them. The log outlives a single test, which is
 * why WindowFixture empties it during set-up.
 */
#pragma once

#include <QWidget>

#include <framework/ControlTable.h>
#include <framework/Instance.h>
#include <framework/PushButton.h>
#include <framework/StaticText.h>
#include <framework/Window.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "support/WindowActions.h"

// Small windows for the framework's tests, with the events they go through
// written to one log.
namespace probe {

// A static inside an inline function is one object for the whole program, so each source file that
// includes this header sees the same log.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

constexpr int kWidth = 320;
constexpr int kHeight = 200;
const framework::RectControl::Rect kGreetingRect{10, 20, 150, 16};
// The second const gives the pointer internal linkage; without it, two source files including this
// header would define the same symbol twice.
const char* const kGreetingText = "hello";

// A label, a second label, a button that closes its own window and one whose
// handler fails, as a Next or a Close button of the wizard would.
class ProbeWindow : public framework::Window {
public:
    static constexpr const char* kClassName = "Probe";

    void Greeting_Open(framework::StaticText&) { Log().push_back("Greeting.Open"); }
    void Status_Open(framework::StaticText&) { Log().push_back("Status.Open"); }
    // Logs before closing, so this entry comes ahead of anything that closing sets off.
    void Next_Action(framework::PushButton&) {
        Log().push_back("Next.Action");
        Close();
    }
    void Fail_Action(framework::PushButton&) {
        // CreateControls makes no control of this name, so the handler is meant to fail in Get and
        // leave before SetText.
        Get<framework::StaticText>("NoSuchLabel")->SetText("unreachable");
    }

protected:
    void Layout() override {
        Log().push_back("Layout");
        ApplySettings({{"Title", std::string("Probe")},
                       {"Width", kWidth},
                       {"Height", kHeight},
                       {"Visible", true}});
    }
    void CreateControls() override {
        using framework::On;
        using framework::Rect;
        using framework::Row;
        using framework::Settings;
        Log().push_back("CreateControls");
        // Settings added to a Rect extend that row's settings. The positions keep controls apart
        // inside the 320 by 200 window: Fail ends at 130 + 80 = 210, and Next runs from 230 to
        // 310.
        framework::CreateControlsFromTable(
            *this, {Row<framework::StaticText>("Greeting",
                                               Rect(kGreetingRect.left, kGreetingRect.top,
                                                    kGreetingRect.width, kGreetingRect.height) +
                                                   Settings{{"Text", std::string(kGreetingText)}},
                                               {On("Open", &ProbeWindow::Greeting_Open)}),
                    Row<framework::StaticText>("Status", Rect(10, 40, 150, 16),
                                               {On("Open", &ProbeWindow::Status_Open)}),
                    Row<framework::PushButton>(
                        "Next", Rect(230, 170, 80, 20) + Settings{{"Caption", std::string("Next")}},
                        {On("Action", &ProbeWindow::Next_Action)}),
                    Row<framework::PushButton>("Fail", Rect(130, 170, 80, 20),
                                               {On("Action", &ProbeWindow::Fail_Action)})});
    }
    void AddMenuHandlers(framework::Window&) override { Log().push_back("AddMenuHandlers"); }
    void Event_Open() override { Log().push_back("Event_Open"); }
};

// A second window class, for what depends on how many windows are up.
class OtherProbe : public framework::Window {
public:
    static constexpr const char* kClassName = "OtherProbe";

protected:
    // Writes nothing to the log, so opening this window leaves ProbeWindow's recorded sequence
    // undisturbed.
    void Layout() override {
        ApplySettings({{"Width", 200}, {"Height", 100}, {"MenuBarVisible", true}});
    }
};

class WindowFixture : public FrameworkTest {
protected:
    // The base initialises the framework first; the classes are then registered by type, so that
    // windows of them can be created.
    void SetUp() override {
        FrameworkTest::SetUp();
        Log().clear();
        framework::MakeClassKnown<ProbeWindow>();
        framework::MakeClassKnown<OtherProbe>();
    }
};

} // namespace probe
