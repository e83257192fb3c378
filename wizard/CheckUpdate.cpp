/*
 * Builds the check window from a table of controls and ties its two buttons to actions. Close
 * quits the application. Check takes no input from this window: it leaves the check word in a
 * label that belongs to the Execute window and then runs a new worker, so that label is where the
 * choice of action is handed over.
 */
#include "CheckUpdate.h"

#include <framework/Application.h>
#include <framework/ControlTable.h>
#include <framework/Instance.h>
#include <framework/StaticText.h>
#include <reader/UpdateScanner.h>

#include "ControlSettings.h"
#include "Execute.h"
#include "WindowSettings.h"
#include "WindowTexts.h"

using framework::On;
using framework::PushButton;
using framework::Row;
using framework::StaticText;
using namespace controls;

namespace {

const char* const kPushButton1 = "PushButton1";
const char* const kStaticText1 = "StaticText1";
const char* const kCheck = "Check";

// The right edges line up: Check ends at 200 + 80 = 280, as the text does at 20 + 260, which
// leaves 20 of the window's width of 300.
std::vector<framework::ControlSpec> ControlTable() {
    return {
        Row<PushButton>(kPushButton1,
                        Place(20, 98, 80, 20, {true, false, false, true}) + Common() + Font() +
                            Button("Close"),
                        {On("Action", &CheckUpdate::PushButton1_Action)}),
        Row<StaticText>(kStaticText1, Place(20, 14, 260, 79) + Common() + Font() +
                                          Label(CheckExplanationText(), 0, 0x000000, true)),
        Row<PushButton>(kCheck, Place(200, 98, 80, 20) + Common() + Font() + Button("Check"),
                        {On("Action", &CheckUpdate::Check_Action)}),
    };
}

} // namespace

void CheckUpdate::Layout() { ApplySettings(WizardWindowSettings("Check Update", 300, 138)); }

void CheckUpdate::CreateControls() { CreateControls0(); }

void CheckUpdate::CreateControls0() { framework::CreateControlsFromTable(*this, ControlTable()); }

void CheckUpdate::AddMenuHandlers(framework::Window&) {}

void CheckUpdate::PushButton1_Action(PushButton&) { framework::Quit(0); }

void CheckUpdate::Check_Action(PushButton&) {
    auto worker = NewObject<UpdateScanner>();
    auto execute = framework::Instance<Execute>();
    // Set before Run, because the worker is given no argument here that says which action was
    // asked for.
    execute->Get<StaticText>(shared::kToDo)->SetText(shared::kActionCheck);
    framework::Required(worker, "new worker")->Run();
}
