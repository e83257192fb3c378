/*
 * Builds the menu bar from constant tables and holds the one shared instance in a function-local
 * static. The constructor appends the File menu with its quit item, then the Edit menu with its
 * entries. Each menu goes onto the bar first and is then looked up by name to receive its items.
 */
#include "MenuBar1.h"

#include <optional>
#include <string>

using framework::MenuItem;
using framework::QuitMenuItem;
using framework::Required;

namespace {

// Returned by reference, so that callers can fill and reset the stored pointer itself.
std::shared_ptr<MenuBar1>& SingleInstance() {
    static std::shared_ptr<MenuBar1> instance;
    return instance;
}

struct Entry {
    const char* name;
    bool quitItem;
    const char* text;
    std::optional<const char*> shortcut; // none: a separator, which gets no shortcut at all
};

const Entry kFileMenu{"FileMenu", false, "&File", ""};
const Entry kFileQuit{"FileQuit", true, "Quit", "Cmd+Q"};
const Entry kEditMenu{"EditMenu", false, "&Edit", ""};
// Appended from top to bottom, so a row's place here sets its place in the menu.
const Entry kEditEntries[] = {
    {"EditUndo", false, "&Undo", "Cmd+Z"},       {"UntitledMenu1", false, "-", std::nullopt},
    {"EditCut", false, "Cu&t", "Cmd+X"},         {"EditCopy", false, "&Copy", "Cmd+C"},
    {"EditPaste", false, "&Paste", "Cmd+V"},     {"EditClear", false, "Clear", ""},
    {"UntitledMenu0", false, "-", std::nullopt}, {"EditSelectAll", false, "Select &All", "Cmd+A"},
};

// Each entry is complete, with all of its settings, before it is appended.
std::shared_ptr<MenuItem> Create(const Entry& entry) {
    std::shared_ptr<MenuItem> created =
        entry.quitItem ? std::make_shared<QuitMenuItem>() : std::make_shared<MenuItem>();
    std::string what = std::string("menu entry ") + entry.name;
    Required(created, what)->SetName(entry.name);
    Required(created, what)->SetAutoEnable(true);
    Required(created, what)->SetText(entry.text);
    if (entry.shortcut) {
        Required(created, what)->SetKeyboardShortcut(*entry.shortcut);
    }
    return created;
}

} // namespace

std::shared_ptr<MenuBar1> MenuBar1::Instance() {
    auto& instance = SingleInstance();
    if (!instance) {
        // Stored only once built: a failure leaves the reference empty.
        auto built = std::make_shared<MenuBar1>();
        instance = built;
    }
    return instance;
}

// Drops this reference only: a bar held elsewhere lives on, yet HasInstance then gives false and
// the next Instance call builds another.
void MenuBar1::Release() { SingleInstance().reset(); }

bool MenuBar1::HasInstance() { return SingleInstance() != nullptr; }

MenuBar1::MenuBar1() {
    Untitled0();
    Untitled1();
}

void MenuBar1::Untitled0() {
    Append(Create(kFileMenu));
    auto quit = Create(kFileQuit);
    // The look-up uses the name that Create set, so the menu must already be on the bar.
    Required(Child(kFileMenu.name), "menu FileMenu")->Append(quit);
}

void MenuBar1::Untitled1() {
    Append(Create(kEditMenu));
    for (const auto& entry : kEditEntries) {
        auto created = Create(entry);
        Required(Child(kEditMenu.name), "menu EditMenu")->Append(created);
    }
}
