#include "Execute.h"

#include <framework/Application.h>
#include <framework/ControlTable.h>
#include <framework/MsgBox.h>
#include <framework/StaticText.h>
#include <reader/ReaderLine.h>
#include <reader/ReplyRule.h>
#include <reader/Serial1.h>
#include <reader/UpdateScanner.h>

#include "ControlSettings.h"
#include "WindowSettings.h"
#include "WindowTexts.h"

using framework::On;
using framework::PushButton;
using framework::Row;
using framework::Settings;
using framework::StaticText;
using namespace controls;

namespace {

const char* const kResponse = shared::kResponse;
const char* const kSingleResponse = shared::kSingleResponse;
const char* const kStaticText1 = "StaticText1";
const char* const kSerial1 = shared::kSerial1;
const char* const kPushButton1 = "PushButton1";
const char* const kUpdate = "Update";
const char* const kToDo = shared::kToDo;

constexpr int kBlack = 0x000000;

// The part that the visual controls of this window share; none of them locks an edge.
Settings Visual(int left, int top, int width, int height) {
    return Place(left, top, width, height) + Common() + Font();
}

std::vector<framework::ControlSpec> ControlTable() {
    return {
        Row<StaticText>(kResponse, Visual(227, 112, 32, 24) + Label("", 0, kBlack, true)),
        Row<StaticText>(kSingleResponse, Visual(37, 112, 31, 25) + Label("", 0, kBlack, true)),
        Row<StaticText>(kStaticText1,
                        Visual(20, 14, 260, 138) + Label(UpdateExplanationText(), 1, kBlack, true)),
        Row<Serial1>(kSerial1, ReaderLineSettings(),
                     {On("DataAvailable", &Execute::Serial1_DataAvailable),
                      On("Error", &Execute::Serial1_Error),
                      On("LineStateChanged", &Execute::Serial1_LineStateChanged)}),
        Row<PushButton>(kPushButton1, Visual(20, 164, 80, 20) + Button("Close"),
                        {On("Action", &Execute::PushButton1_Action)}),
        Row<PushButton>(kUpdate, Visual(200, 164, 80, 20) + Button("Update"),
                        {On("Action", &Execute::Update_Action)}),
        Row<StaticText>(kToDo, Visual(100, 164, 100, 20) + Label("ToDo", 0, kBlack, false) +
                                   Settings{{"Visible", false}}),
    };
}

} // namespace

void Execute::Layout() { ApplySettings(WizardWindowSettings("Execute", 300, 204)); }

void Execute::CreateControls() { CreateControls0(); }

void Execute::CreateControls0() { framework::CreateControlsFromTable(*this, ControlTable()); }

void Execute::AddMenuHandlers(framework::Window&) {}

void Execute::Serial1_DataAvailable(framework::Serial& control) {
    // When there is no complete reply yet, the mailbox keeps its text. A complete one replaces the
    // text before it rather than being added to it, so the mailbox holds one reply at a time.
    if (auto reply = TakeCompleteReply(control)) {
        auto mailbox = Get<StaticText>(kSingleResponse);
        mailbox->SetText(std::move(*reply));
        mailbox->Refresh(true);
    }
}

// Only tells the user: neither the mailbox nor the action word changes here.
void Execute::Serial1_Error(framework::Serial&) { framework::MsgBox("Serial Port Error!"); }

void Execute::Serial1_LineStateChanged(framework::Serial&, const std::vector<int>&) {
    framework::MsgBox("Serial Port: Line State Changed.");
}

void Execute::PushButton1_Action(PushButton&) { framework::Quit(0); }

void Execute::Update_Action(PushButton&) {
    auto worker = NewObject<UpdateScanner>();
    // The word has to be in place before Run, as the worker is given no argument that names the
    // action.
    Get<StaticText>(kToDo)->SetText(shared::kActionUpdate);
    framework::Required(worker, "new worker")->Run();
}
