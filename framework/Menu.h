#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Object.h"

namespace framework {

// An entry of a menu bar: a menu (it has entries of its own), a command, or a
// separator (its text is "-"). The tree is built once and then left alone.
class MenuItem : public Object {
public:
    MenuItem();
    ~MenuItem() override;

    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Name() const { return m_name; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& Text() const { return m_text; }
    // "Cmd+" and a letter; "Cmd" is the platform's command key (Ctrl here).
    void SetKeyboardShortcut(std::string shortcut) { m_shortcut = std::move(shortcut); }
    // Empty when never set, which differs from being set to the empty text.
    const std::optional<std::string>& KeyboardShortcut() const { return m_shortcut; }
    void SetAutoEnable(bool on) { m_autoEnable = on; }
    bool AutoEnable() const { return m_autoEnable; }

    bool IsSeparator() const { return m_text == "-"; }

    void Append(std::shared_ptr<MenuItem> entry);
    std::shared_ptr<MenuItem> Child(const std::string& name) const;
    const std::vector<std::shared_ptr<MenuItem>>& Children() const { return m_children; }

    // Choosing the entry: runs its own action, which a plain entry doesn't have.
    void Choose();

protected:
    virtual void Action() {}

private:
    friend struct MenuActions;

    std::string m_name;
    std::string m_text;
    std::optional<std::string> m_shortcut;
    bool m_autoEnable = false;
    std::vector<std::shared_ptr<MenuItem>> m_children;

    struct Widgets;
    std::unique_ptr<Widgets> m_widgets;
};

// The entry that quits the application by its own action.
class QuitMenuItem : public MenuItem {
protected:
    void Action() override;
};

class MenuBar : public MenuItem {
public:
    // The entry of a name anywhere in the bar's tree, or nullptr.
    std::shared_ptr<MenuItem> Lookup(const std::string& name) const;
};

} // namespace framework
