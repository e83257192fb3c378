/*
 * Builds the window where the user picks the serial port and the sensitivity level. Opening it
 * fills the popup with the system's ports; picking one writes it into the CurrentPort label and
 * enables Next, and moving the slider copies its value into the SliderValue label. Those two
 * labels are the state that outlives the window's turn on screen, so their text is data as well as
 * display. Next shows the Execute window and hides this one, which keeps the labels readable.
 */
#include "SelectPort.h"

#include <framework/Application.h>
#include <framework/ControlTable.h>
#include <framework/Instance.h>
#include <framework/System.h>
#include <framework/Text.h>
#include <framework/Thread.h>

#include "ControlSettings.h"
#include "Execute.h"
#include "WindowSettings.h"
#include "WindowTexts.h"

using framework::On;
using framework::PopupMenu;
using framework::PushButton;
using framework::Row;
using framework::Settings;
using framework::Slider;
using framework::StaticText;
using framework::Str;
using namespace controls;

namespace {

const char* const kStaticText1 = "StaticText1";
const char* const kComPorts = "ComPorts";
const char* const kCurrentPort = shared::kCurrentPort;
const char* const kStaticText3 = "StaticText3";
const char* const kNext2 = "Next2";
const char* const kPushButton1 = "PushButton1";
const char* const kSlider1 = "Slider1";
const char* const kStaticText4 = "StaticText4";
const char* const kStaticText5 = "StaticText5";
const char* const kSliderValue = shared::kSliderValue;
const char* const kDeviceMgr = "DeviceMgr";

constexpr int kBlack = 0x000000;
constexpr int kDarkRed = 0xC80000;
constexpr Locks kAllEdges{true, true, true, true};
// Everything but the top edge is locked, for the controls below the instructions.
constexpr Locks kBottomRow{true, false, true, true};

// Next is the one button here that starts disabled and is enabled later, once a port has been
// picked. The slider runs from 0 to 9 and starts at 3; the same range and start are stated in
// PortInstructionsText, and the start again in SliderValue_Open, so a change to one needs the
// others changed too.
std::vector<framework::ControlSpec> ControlTable() {
    return {
        Row<StaticText>(kStaticText1, Place(20, 55, 399, 261, kAllEdges) + Common() + Font(12) +
                                          Label(PortInstructionsText(), 0, kBlack, true)),
        Row<PopupMenu>(kComPorts,
                       Place(129, 453, 180, 20, kBottomRow) + Common() + Font(12) +
                           Settings{{"InitialValue", std::string()},
                                    {"ListIndex", 0},
                                    {"DataSource", std::string()},
                                    {"DataField", std::string()}},
                       {On("Change", &SelectPort::ComPorts_Change)}),
        Row<StaticText>(kCurrentPort, Place(136, 16, 180, 31) + Common() + Font(12) +
                                          Label("None", 0, kBlack, false)),
        Row<StaticText>(kStaticText3, Place(31, 14, 100, 35) + Common() + Font(12) +
                                          Label("Current Port:", 2, kDarkRed, false)),
        Row<PushButton>(
            kNext2, Place(339, 453, 80, 20, kBottomRow) + Common(false) + Font() + Button("Next"),
            {On("Action", &SelectPort::Next2_Action)}),
        Row<PushButton>(kPushButton1,
                        Place(20, 453, 80, 20, kBottomRow) + Common() + Font() + Button("Close"),
                        {On("Action", &SelectPort::PushButton1_Action)}),
        Row<Slider>(kSlider1,
                    Place(20, 360, 399, 16, kBottomRow) + Common() +
                        Settings{{"Minimum", 0},
                                 {"Maximum", 9},
                                 {"Value", 3},
                                 {"LineStep", 1},
                                 {"PageStep", 20},
                                 {"LiveScroll", false}},
                    {On("ValueChanged", &SelectPort::Slider1_ValueChanged)}),
        Row<StaticText>(kStaticText4, Place(20, 328, 100, 20, kBottomRow) + Common() + Font() +
                                          Label("Less Sensitive", 0, kBlack, false)),
        Row<StaticText>(kStaticText5, Place(319, 328, 100, 20, kBottomRow) + Common() + Font() +
                                          Label("More Sensitive", 2, kBlack, false)),
        Row<StaticText>(kSliderValue,
                        Place(169, 328, 100, 20, kBottomRow) + Common() + Font() +
                            Label("", 1, kBlack, false),
                        {On("Open", &SelectPort::SliderValue_Open)}),
        // Shown but never enabled: there is no Device Manager to open here.
        Row<PushButton>(kDeviceMgr, Place(129, 401, 180, 20, kBottomRow) + Common(false) + Font() +
                                        Button("Device Manager")),
    };
}

} // namespace

void SelectPort::Layout() { ApplySettings(WizardWindowSettings("Select Port", 439, 493)); }

void SelectPort::CreateControls() { CreateControls0(); }

void SelectPort::CreateControls0() { framework::CreateControlsFromTable(*this, ControlTable()); }

void SelectPort::AddMenuHandlers(framework::Window&) {}

// The popup is filled only here, so a port that appears while the window is open is not listed
// until the window gets another Open event.
void SelectPort::Event_Open() { LoadPorts(); }

void SelectPort::LoadPorts() {
    int count = framework::System().SerialPortCount();
    // With no ports the popup is left as it was, and nothing is cleared.
    if (!(count > 0)) {
        return;
    }
    // Cleared first, so that opening the window again doesn't list the ports twice.
    Get<PopupMenu>(kComPorts)->DeleteAllRows();
    // Rows are added in the system's order, one for each index: a count of 3 adds ports 0, 1 and
    // 2. This keeps a row's position in step with the port's index, which ComPorts_Change relies
    // on when it records the position.
    for (int i = 0; i <= count - 1; ++i) {
        auto popup = Get<PopupMenu>(kComPorts);
        auto port = framework::NotNil(framework::System().SerialPort(i), "serial port " + Str(i));
        popup->AddRow(port->Name());
        // Lets other threads run between two ports, so a long list doesn't hold them up.
        framework::YieldToThreads();
    }
}

// Records the choice as the index, two spaces and the name in brackets: ListIndex 1 with the text
// COM3 becomes "1  (COM3)". A reader of the label finds the index at the front, so the format must
// not change on its own.
void SelectPort::ComPorts_Change(PopupMenu& control) {
    auto currentPort = Get<StaticText>(kCurrentPort);
    std::string reference = Str(control.ListIndex());
    reference += "  (" + control.Text() + ")";
    currentPort->SetText(reference);
    // Nothing in this class disables Next again, so from the first choice on it stays available.
    Get<PushButton>(kNext2)->SetEnabled(true);
}

// The label holds the bare number, such as "7", with no words around it, so that it can be read
// back as the level.
void SelectPort::Slider1_ValueChanged(Slider&) {
    auto sliderValue = Get<StaticText>(kSliderValue);
    sliderValue->SetText(Str(Get<Slider>(kSlider1)->Value()));
}

// The slider's starting value, written out because the label is empty in the table and would stay
// so until the slider is first moved. It must equal the slider's Value of 3.
void SelectPort::SliderValue_Open(StaticText& control) { control.SetText("3"); }

void SelectPort::Next2_Action(PushButton&) {
    // Hidden, not closed: the worker reads the port and level from this window later.
    framework::Instance<Execute>()->Show();
    Hide();
}

void SelectPort::PushButton1_Action(PushButton&) { framework::Quit(0); }
