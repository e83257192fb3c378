#pragma once

#include <memory>

#include <framework/Menu.h>

// The utility's one menu bar: File (Quit) and Edit (Undo, Cut, Copy, Paste,
// Clear, Select All). Only Quit does anything.
class MenuBar1 : public framework::MenuBar {
public:
    static constexpr const char* kClassName = "MenuBar1";

    // The single instance, built by the first reference.
    static std::shared_ptr<MenuBar1> Instance();
    // At shut-down: the program lets go of its own reference.
    static void Release();
    static bool HasInstance();

    MenuBar1();

private:
    void Untitled0();
    void Untitled1();
};
