/*
 * Declares a window that adds no data members of its own: what it shows is kept in its controls
 * and its menu bar. The protected overrides set the window up, the public handlers answer its
 * controls, and the menu accessors look their entry up again on each call.
 */
#pragma once

#include <memory>

#include <framework/Menu.h>
#include <framework/PushButton.h>
#include <framework/StaticText.h>
#include <framework/Window.h>

// The welcome window: what the utility is for, the version, Next and Close.
class Dovrelle : public framework::Window {
public:
    static constexpr const char* kClassName = "Dovrelle";

    // The handlers have to be public, because the control table that takes their addresses is
    // built by a free function outside the class.
    void next2_Action(framework::PushButton& control);
    void Close2_Action(framework::PushButton& control);
    void StaticText2_Open(framework::StaticText& control);

    // The entries of this window's menu bar, by name.
    std::shared_ptr<framework::MenuItem> EditMenu();
    std::shared_ptr<framework::MenuItem> EditSelectAll();
    std::shared_ptr<framework::MenuItem> UntitledMenu0();
    std::shared_ptr<framework::MenuItem> EditClear();
    std::shared_ptr<framework::MenuItem> EditPaste();
    std::shared_ptr<framework::MenuItem> EditCopy();
    std::shared_ptr<framework::MenuItem> EditCut();
    std::shared_ptr<framework::MenuItem> UntitledMenu1();
    std::shared_ptr<framework::MenuItem> EditUndo();
    std::shared_ptr<framework::MenuItem> FileMenu();
    std::shared_ptr<framework::QuitMenuItem> FileQuit();

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers(framework::Window& window) override;

private:
    void CreateControls0();
    // The one lookup behind all the menu accessors; the name must match the entry's name in the
    // menu bar.
    std::shared_ptr<framework::MenuItem> MenuEntry(const char* name);
};
