#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "Control.h"
#include "Object.h"
#include "Settings.h"

namespace framework {

class MenuBar;
class WindowWidgets;

// A window. Each window class has at most one live window: it is created, and
// shown if designed visible, by the first reference through Instance<T>(), and
// stays live while hidden. Once closed, its controls are gone for every Ref
// that still names them, and the next reference creates a fresh window.
class Window : public Object {
public:
    Window();
    ~Window() override;

    bool IsLive() const override { return m_live; }
    bool IsVisible() const;

    void Show();
    void Hide();
    void Close();

    void SetMenuBar(std::shared_ptr<framework::MenuBar> bar);
    std::shared_ptr<framework::MenuBar> MenuBar() const { return m_menuBar; }

    // Window designer settings (Title, Width, Height, Visible, ...), in order.
    void ApplySettings(const Settings& settings);
    const std::string& Title() const { return m_title; }

    // The control of a name and kind; NilObjectError if there is none.
    template <class T> Ref<T> Get(const std::string& name) const {
        auto control = std::dynamic_pointer_cast<T>(Find(name));
        return Required(std::move(control), "control " + name + " on " + m_className);
    }

    // Creates a control of a kind on this window and adds it under a name.
    template <class T> std::shared_ptr<T> AddControl(const std::string& name) {
        auto control = std::make_shared<T>();
        Add(name, control);
        return control;
    }

    // Creates an object of a class for this window, such as a worker thread.
    template <class T> std::shared_ptr<T> NewObject() { return std::make_shared<T>(); }

    // Binds a control's event to a method of the window. The method runs with
    // the window and the control at hand, and not at all once either has gone.
    template <class W, class C>
    void BindEvent(const std::string& control, const std::string& event, void (W::*method)(C&)) {
        BindRaw<W, C>(control, event, [method](W& window, C& at, const std::vector<int>&) {
            (window.*method)(at);
        });
    }
    template <class W, class C>
    void BindEvent(const std::string& control, const std::string& event,
                   void (W::*method)(C&, const std::vector<int>&)) {
        BindRaw<W, C>(control, event,
                      [method](W& window, C& at, const std::vector<int>& arguments) {
                          (window.*method)(at, arguments);
                      });
    }

    // The names of the controls, in the order they were added.
    std::vector<std::string> ControlNames() const;
    const std::string& ClassName() const { return m_className; }

    WindowWidgets& Widgets() const { return *m_widgets; }

protected:
    // Window events, raised while the window is being created.
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers(Window&) {}
    virtual void Event_Open() {}

private:
    friend class WindowRegistry;

    std::shared_ptr<Control> Find(const std::string& name) const;
    void Add(const std::string& name, std::shared_ptr<Control> control);
    void Construct(const std::string& className);
    void Retire();

    template <class W, class C, class F>
    void BindRaw(const std::string& control, const std::string& event, F call) {
        std::shared_ptr<C> target = Get<C>(control).Lock();
        std::weak_ptr<Object> self = weak_from_this();
        std::weak_ptr<C> at = target;
        target->SetHandler(event, [self, at, call](const std::vector<int>& arguments) {
            auto window = std::dynamic_pointer_cast<W>(self.lock());
            auto controlAtHand = at.lock();
            if (window && window->IsLive() && controlAtHand && controlAtHand->IsLive()) {
                call(*window, *controlAtHand, arguments);
            }
        });
    }

    std::string m_className;
    std::string m_title;
    bool m_live = true;
    bool m_designedVisible = true;
    bool m_constructed = false;
    std::shared_ptr<framework::MenuBar> m_menuBar;
    std::vector<std::pair<std::string, std::shared_ptr<Control>>> m_controls;
    std::unique_ptr<WindowWidgets> m_widgets;
};

namespace detail {
std::shared_ptr<Window> LiveWindow(std::type_index type);
std::shared_ptr<Window> CreateWindow(std::type_index type, const std::string& className,
                                     std::shared_ptr<Window> (*make)());
void RegisterWindowClass(const std::string& className, std::type_index type,
                         std::shared_ptr<Window> (*make)());
} // namespace detail

} // namespace framework
