/*
 * Checks the application's menu bar from both sides: the framework's tree of entries and the Qt
 * menus the windows show. One table of expected entries serves the checks of the tree, of the
 * accessors and of texts that must not change. The fixture starts the utility afresh for each test
 * with the welcome window up; tests that need another window bring it up themselves. Quitting is
 * checked as a recorded request and its code, so the test process carries on after it.
 */
#include <QAction>
#include <QColor>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QRect>

#include <app/App.h>
#include <app/MenuBar1.h>
#include <framework/Menu.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UtilityFixture.h"
#include "support/NamedCase.h"

using framework::Instance;
using framework::MenuItem;

namespace {

// One expected entry and the menu it hangs from. Names must be unique over the whole table, since
// the accessor test finds its row by name alone.
struct EntryRow {
    const char* parent; // empty: the bar itself
    const char* name;
    bool quitItem;
    const char* text;
    // Separators get no shortcut at all, unlike the entries set to the empty text.
    std::optional<std::string> shortcut;
};

// Rows with the same parent must stand in menu order, because the tree's children are compared
// with them as a sequence. Rows of different parents may be mixed: the empty parent picks out
// FileMenu and EditMenu although FileQuit lies between them.
const EntryRow kEntries[] = {
    {"", "FileMenu", false, "&File", ""},
    {"FileMenu", "FileQuit", true, "Quit", "Cmd+Q"},
    {"", "EditMenu", false, "&Edit", ""},
    {"EditMenu", "EditUndo", false, "&Undo", "Cmd+Z"},
    {"EditMenu", "UntitledMenu1", false, "-", std::nullopt},
    {"EditMenu", "EditCut", false, "Cu&t", "Cmd+X"},
    {"EditMenu", "EditCopy", false, "&Copy", "Cmd+C"},
    {"EditMenu", "EditPaste", false, "&Paste", "Cmd+V"},
    {"EditMenu", "EditClear", false, "Clear", ""},
    {"EditMenu", "UntitledMenu0", false, "-", std::nullopt},
    {"EditMenu", "EditSelectAll", false, "Select &All", "Cmd+A"},
};

std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<MenuItem>>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        names.push_back(entry->Name());
    }
    return names;
}

std::vector<std::string> NamesUnder(const std::string& parent) {
    std::vector<std::string> names;
    for (const auto& row : kEntries) {
        // The right side is a std::string, so this compares characters and not pointers.
        if (row.parent == parent) {
            names.emplace_back(row.name);
        }
    }
    return names;
}

// Walks the tree by hand, so the accessors' own lookup is not used to check them.
std::shared_ptr<MenuItem> EntryAt(const MenuItem& bar, const EntryRow& row) {
    // The tree is two levels deep: a row without a parent is a child of the bar, and the others
    // are found through their menu. A missing menu or entry gives nullptr, which callers check or
    // report.
    if (std::string(row.parent).empty()) {
        return bar.Child(row.name);
    }
    auto menu = bar.Child(row.parent);
    return menu ? menu->Child(row.name) : nullptr;
}

// The texts of every entry, to show that nothing changed them.
std::vector<std::string> TextsOf(const MenuItem& bar) {
    std::vector<std::string> texts;
    for (const auto& row : kEntries) {
        auto entry = EntryAt(bar, row);
        // Undo gives "&Undo|Cmd+Z", Clear gives "Clear|" and a separator gives "-|none", so an
        // empty shortcut and no shortcut stay distinct. A lost entry shows up as "missing" in its
        // own place.
        texts.push_back(entry ? entry->Text() + "|" + entry->KeyboardShortcut().value_or("none")
                              : "missing");
    }
    return texts;
}

// Titles are matched with their mnemonic mark, as in "&Edit". A null window is accepted, so a test
// can pass a lookup's result straight in and assert once on the menu.
QMenu* MenuOn(QWidget* top, const QString& title) {
    auto* bar = top ? top->findChild<QMenuBar*>() : nullptr;
    if (!bar) {
        return nullptr;
    }
    for (QAction* action : bar->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// Pixels of a row nearer the menu's text colour than its background: the ink
// of text, where a separator's line is drawn in a light shade.
int InkPixels(const QImage& drawn, const QRect& row, const QPalette& palette) {
    const QColor ink = palette.color(QPalette::Text);
    const QColor paper = palette.color(QPalette::Window);
    // The sum of the three channel differences. With black ink on white paper, a pixel of
    // (100,100,100) is 300 from the ink and 465 from the paper, so it counts; (200,200,200) is 600
    // and 165 away, so it doesn't. A tie counts as paper.
    auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            count += distance(pixel, ink) < distance(pixel, paper) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

using MenuBarTest = UtilityTest;

TEST_F(MenuBarTest, TreeHoldsFileThenEditWithTheirEntriesAsDesigned) {
    auto bar = MenuBar1::Instance();

    EXPECT_EQ(NamesOf(bar->Children()), NamesUnder(""));
    for (const char* menu : {"FileMenu", "EditMenu"}) {
        // Fatal, because the next line dereferences the menu.
        ASSERT_NE(bar->Child(menu), nullptr) << menu;
        EXPECT_EQ(NamesOf(bar->Child(menu)->Children()), NamesUnder(menu)) << menu;
    }
    for (const auto& row : kEntries) {
        SCOPED_TRACE(row.name);
        auto entry = EntryAt(*bar, row);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Text(), row.text);
        // Compares optionals: a separator must have no value, and an empty string there would
        // fail, just as no value would fail for Clear.
        EXPECT_EQ(entry->KeyboardShortcut(), row.shortcut);
        EXPECT_TRUE(entry->AutoEnable());
        // The cast succeeds only for a quit entry, so this also fails when another entry is of
        // that type.
        EXPECT_EQ(std::dynamic_pointer_cast<framework::QuitMenuItem>(entry) != nullptr,
                  row.quitItem);
        if (!std::string(row.parent).empty()) {
            EXPECT_TRUE(entry->Children().empty());
        }
    }
}

TEST_F(MenuBarTest, ApplicationAndWelcomeWindowShareTheOneMenuBarUntilShutDown) {
    auto bar = MenuBar1::Instance();
    EXPECT_EQ(MenuBar1::Instance(), bar);
    EXPECT_EQ(Instance<App>()->MenuBar(), bar);
    EXPECT_EQ(Instance<Dovrelle>()->MenuBar(), bar);

    // The fixture's TearDown calls this again, so it has to bear being called twice. The local
    // handle to the bar is still in scope at the check below and must not count as the instance.
    ShutDownUtilityParts();

    EXPECT_FALSE(MenuBar1::HasInstance());
}

TEST_F(MenuBarTest, WelcomeWindowAccessorsReturnTheirEntriesFromAnywhereInTheTree) {
    using Accessor = std::shared_ptr<MenuItem> (Dovrelle::*)();
    // The rows share one member function signature, which lets the loop call them alike; FileQuit
    // is checked separately after it.
    const std::pair<const char*, Accessor> accessors[] = {
        {"EditMenu", &Dovrelle::EditMenu},
        {"EditSelectAll", &Dovrelle::EditSelectAll},
        {"UntitledMenu0", &Dovrelle::UntitledMenu0},
        {"EditClear", &Dovrelle::EditClear},
        {"EditPaste", &Dovrelle::EditPaste},
        {"EditCopy", &Dovrelle::EditCopy},
        {"EditCut", &Dovrelle::EditCut},
        {"UntitledMenu1", &Dovrelle::UntitledMenu1},
        {"EditUndo", &Dovrelle::EditUndo},
        {"FileMenu", &Dovrelle::FileMenu},
    };
    auto welcome = Instance<Dovrelle>().Lock();
    auto bar = MenuBar1::Instance();
    for (const auto& [name, accessor] : accessors) {
        const EntryRow* row = nullptr;
        for (const auto& candidate : kEntries) {
            if (std::string(candidate.name) == name) {
                row = &candidate;
            }
        }
        // Catches an accessor name that the table lacks before the row is dereferenced.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(((*welcome).*accessor)(), EntryAt(*bar, *row)) << name;
    }
    auto quit = welcome->FileQuit();
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit, bar->Child("FileMenu")->Child("FileQuit"));
}

// Every window shows the application's bar: File and Edit, the separators in
// the Edit menu's second and seventh places.
TEST_F(MenuBarTest, EveryWindowShowsTheMenuBar) {
    // Referring to a window's instance is enough to bring it up; the welcome window is already
    // there from SetUp.
    Instance<SelectPort>();
    Instance<Execute>();
    Instance<CheckUpdate>();
    for (const char* window : {"Dovrelle", "SelectPort", "Execute", "CheckUpdate"}) {
        SCOPED_TRACE(window);
        QWidget* top = testsupport::ShownWindow(window);
        ASSERT_NE(top, nullptr);
        auto* bar = top->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        // The sizes are asserted before the actions are indexed, since reading past the end of the
        // list is undefined.
        ASSERT_EQ(bar->actions().size(), 2);
        EXPECT_EQ(bar->actions()[0]->text(), "&File");
        EXPECT_EQ(bar->actions()[1]->text(), "&Edit");
        QMenu* file = MenuOn(top, "&File");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(file->actions().size(), 1);
        EXPECT_EQ(file->actions()[0]->text(), "Quit");
        QMenu* edit = MenuOn(top, "&Edit");
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(edit->actions().size(), 8);
        for (qsizetype i = 0; i < 8; ++i) {
            // Counted from 0, these are the places of UntitledMenu1 and UntitledMenu0 in the
            // table.
            EXPECT_EQ(edit->actions()[i]->isSeparator(), i == 1 || i == 6) << "entry " << i;
        }
    }
}

// The separators' entries keep their text "-", but the menu draws each as its
// line alone. Undo's row is the control: there the same count sees the text.
TEST_F(MenuBarTest, SeparatorsAreDrawnWithoutText) {
    QMenu* edit = MenuOn(testsupport::ShownWindow("Dovrelle"), "&Edit");
    ASSERT_NE(edit, nullptr);
    // Unlike exec(), popup() returns at once, so the test can go on to wait for the menu and grab
    // it.
    edit->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(edit));
    const QImage drawn = edit->grab().toImage();
    // Hidden before the checks, so a fatal failure in them doesn't leave the popup open.
    edit->hide();

    const auto entries = edit->actions();
    EXPECT_GT(InkPixels(drawn, edit->actionGeometry(entries[0]), edit->palette()), 0);
    for (qsizetype i : {1, 6}) {
        // Makes sure the row is a separator first; otherwise a count of 0 would say nothing about
        // how separators are drawn.
        ASSERT_TRUE(entries[i]->isSeparator()) << "entry " << i;
        EXPECT_EQ(InkPixels(drawn, edit->actionGeometry(entries[i]), edit->palette()), 0)
            << "entry " << i;
    }
}

namespace {

// A window to quit from, with the step that brings it up; reach returns false when that failed,
// and the test stops there.
struct QuitCase : testsupport::NamedCase {
    const char* window;
    std::function<bool()> reach;
};

// The first string initialises the NamedCase base. The welcome window needs no step, the port
// window is reached through the wizard, and the last two are brought up by referring to their
// instances.
const QuitCase kQuitCases[] = {
    {"Welcome", "Dovrelle", [] { return true; }},
    {"PortWindow", "SelectPort", [] { return driver::GoToPortWindow(); }},
    {"UpdateWindow", "Execute", [] { return !Instance<Execute>().IsNil(); }},
    {"CheckWindow", "CheckUpdate", [] { return !Instance<CheckUpdate>().IsNil(); }},
};

class MenuQuitTest : public UtilityTest, public ::testing::WithParamInterface<QuitCase> {};

} // namespace

TEST_P(MenuQuitTest, FileQuitQuitsWithCodeZero) {
    ASSERT_TRUE(GetParam().reach());
    QMenu* file = MenuOn(testsupport::ShownWindow(GetParam().window), "&File");
    ASSERT_NE(file, nullptr);
    // Shows that bringing the window up asked for no quit, so the request seen afterwards comes
    // from the menu entry.
    ASSERT_FALSE(framework::QuitRequested());

    file->actions()[0]->trigger();

    EXPECT_TRUE(framework::QuitRequested());
    EXPECT_EQ(framework::QuitCode(), 0);
}

TEST_P(MenuQuitTest, CommandQQuitsWithCodeZero) {
    ASSERT_TRUE(GetParam().reach());
    QWidget* top = testsupport::ShownWindow(GetParam().window);
    ASSERT_NE(top, nullptr);
    // Qt matches shortcuts against the active window, so a key sent before activation could go
    // unnoticed.
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));

    // Qt's name for the Ctrl key, which on macOS stands for Command; it is the counterpart of
    // "Cmd+Q" in the table.
    QTest::keyClick(top, Qt::Key_Q, Qt::ControlModifier);

    EXPECT_TRUE(framework::QuitRequested());
    EXPECT_EQ(framework::QuitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, MenuQuitTest, ::testing::ValuesIn(kQuitCases),
                         testsupport::CaseName());

TEST_F(MenuBarTest, EditCommandsChangeNothing) {
    auto bar = MenuBar1::Instance();
    const auto textsBefore = TextsOf(*bar);
    QMenu* edit = MenuOn(testsupport::ShownWindow("Dovrelle"), "&Edit");
    ASSERT_NE(edit, nullptr);

    // Goes through the Qt actions, separators included; the loop after it chooses the same menu's
    // entries directly in the framework's tree, so both ways in are covered.
    for (QAction* action : edit->actions()) {
        action->trigger();
    }
    for (const auto& entry : bar->Child("EditMenu")->Children()) {
        entry->Choose();
    }
    // Gives effects queued by the commands time to happen before the checks look for them.
    testsupport::RunEventsFor(std::chrono::milliseconds(50));

    EXPECT_FALSE(framework::QuitRequested());
    EXPECT_EQ(framework::ReportedExceptionCount(), 0);
    EXPECT_NE(testsupport::ShownWindow("Dovrelle"), nullptr);
    // Looks for a live port window without creating one, which referring to its instance would do.
    EXPECT_EQ(framework::detail::LiveWindow(typeid(SelectPort)), nullptr);
    EXPECT_EQ(TextsOf(*bar), textsBefore);
}
