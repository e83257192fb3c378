/*
 * Builds the welcome window, the step before the port window. Layout attaches the menu bar and the
 * window settings, and CreateControls makes the controls from a table that also binds their
 * handlers. The version label starts with a placeholder text, which its Open handler replaces with
 * the application's version numbers. Next moves on to SelectPort and Close quits. The menu
 * accessors at the end all go through one lookup by entry name, so they depend on the menu bar
 * that Layout sets.
 */
#include "Dovrelle.h"

#include <app/App.h>
#include <app/MenuBar1.h>
#include <framework/Application.h>
#include <framework/ControlTable.h>
#include <framework/Instance.h>
#include <framework/Text.h>

#include "ControlSettings.h"
#include "SelectPort.h"
#include "WindowSettings.h"
#include "WindowTexts.h"

using framework::On;
using framework::PushButton;
using framework::Row;
using framework::StaticText;
using namespace controls;

namespace {

const char* const kStaticText1 = "StaticText1";
const char* const kNext2 = "next2";
const char* const kClose2 = "Close2";
const char* const kStaticText2 = "StaticText2";

constexpr int kBlack = 0x000000;
constexpr int kBlue = 0x0000FF;

// The version label lies over the top right corner of the welcome text: it spans 166 to 402
// across, and the text spans 20 to 402, both from 14 down. The label is therefore right-aligned,
// and the last entry of its row names the text as its parent, after Common() has put in an empty
// one.
std::vector<framework::ControlSpec> ControlTable() {
    return {
        Row<StaticText>(kStaticText1, Place(20, 14, 382, 329, {true, true, true, true}) + Common() +
                                          Font() + Label(WelcomeText(), 0, kBlack, true)),
        Row<PushButton>(kNext2,
                        Place(322, 355, 80, 20, {false, false, true, true}) + Common() + Font() +
                            Button("Next"),
                        {On("Action", &Dovrelle::next2_Action)}),
        Row<PushButton>(kClose2, Place(20, 355, 80, 20) + Common() + Font() + Button("Close"),
                        {On("Action", &Dovrelle::Close2_Action)}),
        Row<StaticText>(kStaticText2,
                        Place(166, 14, 236, 20) + Common() + Font() +
                            Label("Untitled", 2, kBlue, false) +
                            framework::Settings{{"InitialParent", std::string(kStaticText1)}},
                        {On("Open", &Dovrelle::StaticText2_Open)}),
    };
}

} // namespace

void Dovrelle::Layout() {
    SetMenuBar(MenuBar1::Instance());
    ApplySettings(WizardWindowSettings("Dovrelle - Hello!", 422, 394));
}

void Dovrelle::CreateControls() { CreateControls0(); }

void Dovrelle::CreateControls0() { framework::CreateControlsFromTable(*this, ControlTable()); }

void Dovrelle::AddMenuHandlers(framework::Window&) {}

void Dovrelle::next2_Action(PushButton&) {
    // The next window is shown before this one goes. This one can be closed rather than hidden,
    // since the later windows take no choice from it.
    framework::Instance<SelectPort>()->Show();
    Close();
}

void Dovrelle::Close2_Action(PushButton&) { framework::Quit(0); }

void Dovrelle::StaticText2_Open(StaticText& control) {
    using framework::Instance;
    using framework::Str;
    // Version 1, 2, 3 with non-release number 4 gives "Version: 1.2.3  Build: 4", with two spaces
    // before Build.
    std::string line = "Version: ";
    line += Str(Instance<App>()->MajorVersion()) + ".";
    line += Str(Instance<App>()->MinorVersion()) + ".";
    line += Str(Instance<App>()->BugVersion()) + "  Build: ";
    line += Str(Instance<App>()->NonReleaseVersion());
    control.SetText(line);
}

// The names are plain strings, so a renamed menu entry shows up only when the program runs, not
// when it is built.
std::shared_ptr<framework::MenuItem> Dovrelle::MenuEntry(const char* name) {
    return framework::Required(MenuBar(), "the welcome window's menu bar")->Lookup(name);
}

std::shared_ptr<framework::MenuItem> Dovrelle::EditMenu() { return MenuEntry("EditMenu"); }
std::shared_ptr<framework::MenuItem> Dovrelle::EditSelectAll() {
    return MenuEntry("EditSelectAll");
}
std::shared_ptr<framework::MenuItem> Dovrelle::UntitledMenu0() {
    return MenuEntry("UntitledMenu0");
}
std::shared_ptr<framework::MenuItem> Dovrelle::EditClear() { return MenuEntry("EditClear"); }
std::shared_ptr<framework::MenuItem> Dovrelle::EditPaste() { return MenuEntry("EditPaste"); }
std::shared_ptr<framework::MenuItem> Dovrelle::EditCopy() { return MenuEntry("EditCopy"); }
std::shared_ptr<framework::MenuItem> Dovrelle::EditCut() { return MenuEntry("EditCut"); }
std::shared_ptr<framework::MenuItem> Dovrelle::UntitledMenu1() {
    return MenuEntry("UntitledMenu1");
}
std::shared_ptr<framework::MenuItem> Dovrelle::EditUndo() { return MenuEntry("EditUndo"); }
std::shared_ptr<framework::MenuItem> Dovrelle::FileMenu() { return MenuEntry("FileMenu"); }
std::shared_ptr<framework::QuitMenuItem> Dovrelle::FileQuit() {
    // The cast yields nullptr if the entry found is not a QuitMenuItem, so a caller has to allow
    // for an empty result.
    return std::dynamic_pointer_cast<framework::QuitMenuItem>(MenuEntry("FileQuit"));
}
