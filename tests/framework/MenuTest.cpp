/*
 * Builds one small menu bar from framework entries and checks it from two sides: as a model,
 * through lookup and choosing, and as the Qt actions that windows show for it. The fixture hands
 * the bar to a registered application before any window is asked for. ShownAction then brings a
 * window up on demand and searches its QMenuBar by object name, so entry names link the two sides.
 */
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <framework/Application.h>
#include <framework/Menu.h>

#include <memory>
#include <optional>
#include <string>

#include "ProbeWindows.h"

using framework::MenuBar;
using framework::MenuItem;
using framework::QuitMenuItem;

namespace {

// Makes an entry of the given type. What counts is whether a shortcut was passed, not what it
// holds: an empty string still goes through SetKeyboardShortcut, while leaving the argument out
// skips the call.
template <class T = MenuItem>
std::shared_ptr<T> Entry(const std::string& name, const std::string& text,
                         std::optional<std::string> shortcut = std::nullopt) {
    auto entry = std::make_shared<T>();
    entry->SetName(name);
    entry->SetText(text);
    if (shortcut) {
        entry->SetKeyboardShortcut(*shortcut);
    }
    return entry;
}

// File > Quit, and Edit > (Undo, separator, Find > Find Next): deep enough for
// lookups below the first level.
std::shared_ptr<MenuBar> BuildBar() {
    auto bar = std::make_shared<MenuBar>();
    auto file = Entry("FileMenu", "&File");
    file->Append(Entry<QuitMenuItem>("FileQuit", "Quit", "Cmd+Q"));
    auto edit = Entry("EditMenu", "&Edit");
    edit->Append(Entry("EditUndo", "&Undo", "Cmd+Z"));
    // The text "-" is what makes this entry a separator; its name plays no part in the tests
    // beyond finding it.
    edit->Append(Entry("UntitledMenu1", "-"));
    auto find = Entry("EditFind", "Find");
    find->Append(Entry("EditFindNext", "Find Next", ""));
    edit->Append(find);
    bar->Append(file);
    bar->Append(edit);
    return bar;
}

class MenuTest : public probe::WindowFixture {
protected:
    void SetUp() override {
        // The base must go first, because it initialises the framework that the registration below
        // relies on.
        WindowFixture::SetUp();
        m_bar = BuildBar();
        auto application = std::make_shared<framework::Application>();
        application->SetMenuBar(m_bar);
        framework::RegisterApplication(application);
    }

    // The Qt action standing for an entry in a window's menu bar.
    QAction* ShownAction(const char* windowClass, const std::string& name) {
        // The result is dropped: the call is made so that the window exists before ShownWindow
        // looks for it.
        framework::WindowInstance(windowClass);
        QWidget* top = testsupport::ShownWindow(windowClass);
        auto* menuBar = top ? top->findChild<QMenuBar*>() : nullptr;
        if (!menuBar) {
            return nullptr;
        }
        for (QAction* menu : menuBar->actions()) {
            if (QAction* found = Find(menu, QString::fromStdString(name))) {
                return found;
            }
        }
        return nullptr;
    }

    std::shared_ptr<MenuBar> m_bar;

private:
    // Depth-first search that returns the first match, or null. The name may sit on the action or
    // on the QMenu it opens; either way the action comes back, so a caller reaches a submenu
    // through menu().
    static QAction* Find(QAction* action, const QString& name) {
        if (action->objectName() == name ||
            (action->menu() && action->menu()->objectName() == name)) {
            return action;
        }
        if (QMenu* menu = action->menu()) {
            for (QAction* child : menu->actions()) {
                if (QAction* found = Find(child, name)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
};

} // namespace

TEST_F(MenuTest, LookupFindsEntriesAtAnyDepth) {
    for (const char* name : {"FileMenu", "FileQuit", "EditUndo", "EditFind", "EditFindNext"}) {
        auto entry = m_bar->Lookup(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->Name(), name);
    }
    EXPECT_EQ(m_bar->Lookup("EditRedo"), nullptr);
    // The cast shows that the entry kept its own type inside the bar and was not turned into a
    // plain MenuItem.
    EXPECT_NE(std::dynamic_pointer_cast<QuitMenuItem>(m_bar->Lookup("FileQuit")), nullptr);
}

TEST_F(MenuTest, QuitEntryQuitsWithZeroAndAPlainEntryDoesNothing) {
    // The plain entry goes first: once FileQuit has set the quit request, the flag could no longer
    // show that EditUndo leaves it alone.
    m_bar->Lookup("EditUndo")->Choose();
    EXPECT_FALSE(framework::QuitRequested());
    m_bar->Lookup("FileQuit")->Choose();
    EXPECT_TRUE(framework::QuitRequested());
    EXPECT_EQ(framework::QuitCode(), 0);
}

TEST_F(MenuTest, ChoosingTheShownQuitActionQuits) {
    QAction* quit = ShownAction(probe::ProbeWindow::kClassName, "FileQuit");
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    EXPECT_TRUE(framework::QuitRequested());
    EXPECT_EQ(framework::QuitCode(), 0);
    EXPECT_EQ(framework::ReportedExceptionCount(), 0);
}

TEST_F(MenuTest, EntriesBecomeQtActionsWithTheirShortcutsAndSeparators) {
    struct Case {
        const char* name;
        bool separator;
        QKeySequence shortcut;
    };
    // "Cmd" in a framework shortcut is expected as Qt's CTRL, so "Cmd+Q" becomes Ctrl+Q. The
    // separator and Find Next must have an empty key sequence.
    const Case cases[] = {
        {"FileQuit", false, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"EditUndo", false, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"UntitledMenu1", true, QKeySequence()},
        {"EditFindNext", false, QKeySequence()},
    };
    // Every window shows the same bar; the second must get the same entries.
    for (const char* windowClass :
         {probe::ProbeWindow::kClassName, probe::OtherProbe::kClassName}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(windowClass) + " " + c.name);
            QAction* action = ShownAction(windowClass, c.name);
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->isSeparator(), c.separator);
            EXPECT_EQ(action->shortcut(), c.shortcut);
        }
    }
    QAction* find = ShownAction(probe::ProbeWindow::kClassName, "EditFind");
    ASSERT_NE(find, nullptr);
    ASSERT_NE(find->menu(), nullptr);
    // Find Next is the only child, so a count of 1 also shows that repeated requests and a second
    // window added no duplicates.
    EXPECT_EQ(find->menu()->actions().size(), 1);
}
