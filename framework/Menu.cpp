/*
 * Holds the tree of menu entries and turns it into Qt actions on demand. ActionOf builds the
 * widgets of an entry and, by recursion, of its children, and stores them in the entries, so a
 * later call returns the same action. A triggered command goes through Choose to the virtual
 * Action, which QuitMenuItem overrides to quit with code 0.
 */
#include "Menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "Application.h"
#include "qt/MenuActions.h"

namespace framework {

// ActionOf fills one of the two: the menu for an entry with children, the action for any other.
struct MenuItem::Widgets {
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<QAction> action;
};

// Constructor and destructor are defaulted here because deleting through the unique_ptr needs
// Widgets to be complete.
MenuItem::MenuItem() = default;
MenuItem::~MenuItem() = default;

void MenuItem::Append(std::shared_ptr<MenuItem> entry) {
    if (!entry) {
        throw NilObjectError("menu entry to append to " + m_name);
    }
    m_children.push_back(std::move(entry));
}

std::shared_ptr<MenuItem> MenuItem::Child(const std::string& name) const {
    for (const auto& child : m_children) {
        if (child->Name() == name) {
            return child;
        }
    }
    return nullptr;
}

void MenuItem::Choose() { Action(); }

void QuitMenuItem::Action() { Quit(0); }

std::shared_ptr<MenuItem> MenuBar::Lookup(const std::string& name) const {
    // Depth first with an explicit stack: children go on in reverse so that the first comes off
    // first. With File (Open, Quit) and Edit, the order is File, Open, Quit, Edit, and the first
    // match wins. The bar itself isn't tested.
    std::vector<std::shared_ptr<MenuItem>> pending(Children().rbegin(), Children().rend());
    while (!pending.empty()) {
        auto entry = pending.back();
        pending.pop_back();
        if (entry->Name() == name) {
            return entry;
        }
        pending.insert(pending.end(), entry->Children().rbegin(), entry->Children().rend());
    }
    return nullptr;
}

namespace {

QString ShortcutText(const std::string& shortcut) {
    QString text = QString::fromUtf8(shortcut);
    // The command key of the designs is the control key on this platform.
    if (text.startsWith(QStringLiteral("Cmd+"))) {
        // Replaces the three letters and leaves the plus sign: "Cmd+Q" becomes "Ctrl+Q".
        text.replace(0, 3, QStringLiteral("Ctrl"));
    }
    return text;
}

} // namespace

// The entry owns what is returned, so callers must not delete it. Text, shortcut and children are
// read at the first call; later changes to them don't reach the widgets.
QAction* MenuActions::ActionOf(MenuItem& item) {
    if (!item.m_widgets) {
        item.m_widgets = std::make_unique<MenuItem::Widgets>();
    }
    auto& widgets = *item.m_widgets;
    if (widgets.action) {
        return widgets.action.get();
    }
    if (widgets.menu) {
        return widgets.menu->menuAction();
    }
    QString text = QString::fromUtf8(item.Text());
    if (!item.Children().empty()) {
        widgets.menu = std::make_unique<QMenu>(text);
        widgets.menu->setObjectName(QString::fromUtf8(item.Name()));
        for (const auto& child : item.Children()) {
            widgets.menu->addAction(ActionOf(*child));
        }
        return widgets.menu->menuAction();
    }
    // The style draws a separator's text beside its line, and a separator's
    // text is its "-" marker: the action gets none.
    widgets.action = std::make_unique<QAction>(item.IsSeparator() ? QString() : text);
    widgets.action->setObjectName(QString::fromUtf8(item.Name()));
    if (item.IsSeparator()) {
        widgets.action->setSeparator(true);
        return widgets.action.get();
    }
    if (item.KeyboardShortcut() && !item.KeyboardShortcut()->empty()) {
        widgets.action->setShortcut(QKeySequence(ShortcutText(*item.KeyboardShortcut())));
    }
    // The entry owns the action that holds this lambda, so a shared pointer here would be a cycle
    // that keeps both alive. Locking it keeps the entry alive while Choose runs.
    std::weak_ptr<Object> weak = item.weak_from_this();
    QObject::connect(widgets.action.get(), &QAction::triggered, [weak] {
        if (auto entry = std::static_pointer_cast<MenuItem>(weak.lock())) {
            try {
                entry->Choose();
            } catch (...) {
                ReportUnhandledException(std::current_exception());
            }
        }
    });
    return widgets.action.get();
}

} // namespace framework
