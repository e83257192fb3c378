/*
 * Builds a window from its designed settings and controls, opens it, and takes it down exactly
 * once. Construct creates the widgets, runs the subclass hooks, raises the Open events, and only
 * then installs the menu bar and shows the window. An Open handler may close the window, so m_live
 * is tested again between those later steps. Close and the user's close button both end in Retire,
 * after which lookups find no control and Show and Hide do nothing.
 */
#include "Window.h"

#include "Application.h"
#include "Menu.h"
#include "qt/WindowRegistry.h"
#include "qt/WindowWidgets.h"

namespace framework {

Window::Window() = default;

Window::~Window() = default;

void Window::Construct(const std::string& className) {
    m_className = className;
    // Needed before Layout, since ApplySettings uses m_widgets without testing it for null.
    m_widgets = std::make_unique<WindowWidgets>(className.c_str());
    m_widgets->SetUserCloseHandler([this] {
        // Retire takes the window out of the registry, so this reference keeps it alive until the
        // handler has returned.
        auto keep = shared_from_this();
        Retire();
        // A process left with only hidden windows would hold the serial port
        // with nobody to see it.
        if (WindowRegistry::Instance().VisibleCount() == 0) {
            Quit(0);
        }
    });
    Layout();
    CreateControls();
    AddMenuHandlers(*this);
    // Walks a copy, because an Open handler that adds a control would invalidate iterators into
    // m_controls. A control added that way gets no Open from this loop.
    for (const auto& entry : std::vector(m_controls)) {
        if (m_live && entry.second->HasEvent("Open")) {
            entry.second->Raise("Open");
        }
    }
    if (m_live) {
        // A failing Open ends where it failed, as a control's Open does: what
        // it had done stays done, and the window comes up with it.
        try {
            Event_Open();
        } catch (...) {
            ReportUnhandledException(std::current_exception());
        }
    }
    if (m_live) {
        // The window's own bar wins over the application's; with neither, InstallMenuBar gets
        // null.
        auto bar =
            m_menuBar ? m_menuBar : (TheApplication() ? TheApplication()->MenuBar() : nullptr);
        m_widgets->InstallMenuBar(bar.get());
        m_constructed = true;
        if (m_designedVisible) {
            Show();
        }
    }
}

bool Window::IsVisible() const { return m_live && m_widgets && m_widgets->IsVisible(); }

void Window::Show() {
    if (m_live && m_widgets) {
        m_widgets->Show();
    }
}

void Window::Hide() {
    if (m_live && m_widgets) {
        m_widgets->Hide();
    }
}

void Window::Close() {
    auto keep = shared_from_this();
    Retire();
}

void Window::Retire() {
    // A second call, also one made from within Dispose or Remove, ends here because m_live is
    // cleared before either runs.
    if (!m_live) {
        return;
    }
    auto keep = shared_from_this();
    m_live = false;
    for (auto& entry : m_controls) {
        // Marks the controls too, since other owners may still hold them and handlers bound
        // through BindRaw test both window and control.
        entry.second->m_live = false;
    }
    if (m_widgets) {
        m_widgets->Dispose();
    }
    WindowRegistry::Instance().Remove(*this);
}

void Window::SetMenuBar(std::shared_ptr<framework::MenuBar> bar) {
    m_menuBar = std::move(bar);
    // While the window is being constructed its design may still hide the menu
    // bar; the bar is built once, when construction ends.
    if (m_widgets && m_live && m_constructed) {
        m_widgets->InstallMenuBar(m_menuBar.get());
    }
}

void Window::ApplySettings(const Settings& settings) {
    // Starts from the current size, so a lone Width of 400 on content 300 high sets 400 by 300.
    int width = m_widgets->ContentWidth();
    int height = m_widgets->ContentHeight();
    bool closeButton = true;
    bool minimize = true;
    bool maximize = false;
    bool hasBackColor = false;
    int backColor = 0xFFFFFF;
    bool sized = false;
    for (const auto& s : settings) {
        const std::string& n = s.name;
        if (n == "Title") {
            m_title = AsText(s);
            m_widgets->SetTitle(m_title);
        } else if (n == "Width") {
            width = AsInt(s);
            sized = true;
        } else if (n == "Height") {
            height = AsInt(s);
            sized = true;
        } else if (n == "Visible") {
            // Only recorded here; Construct reads it as its last step.
            m_designedVisible = AsBool(s);
        } else if (n == "Placement") {
            m_widgets->SetCentredOverParent(AsInt(s) == 1);
        } else if (n == "MenuBarVisible") {
            m_widgets->SetMenuBarVisible(AsBool(s));
        } else if (n == "CloseButton") {
            closeButton = AsBool(s);
        } else if (n == "MinimizeButton") {
            minimize = AsBool(s);
        } else if (n == "MaximizeButton") {
            maximize = AsBool(s);
        } else if (n == "HasBackColor") {
            hasBackColor = AsBool(s);
        } else if (n == "BackColor") {
            backColor = AsInt(s);
        } else if (n == "Frame" || n == "MacProcId" || n == "MinWidth" || n == "MinHeight" ||
                   n == "MaxWidth" || n == "MaxHeight") {
            // Converted and then dropped: these names are accepted but change nothing on the
            // window.
            AsInt(s);
        } else if (n == "FullScreen" || n == "Resizeable" || n == "LiveResize" ||
                   n == "Composite") {
            // The window is never resized or made full screen: its size is fixed.
            AsBool(s);
        } else if (n == "BalloonHelp") {
            AsText(s);
        } else {
            throw SettingError("window " + m_className + " has no setting " + n);
        }
    }
    // Size, buttons and colour wait until the loop is done, so their order in the list doesn't
    // matter. Buttons and colour are set on every call, and one left out goes back to its default
    // above.
    if (sized) {
        m_widgets->SetContentSize(width, height);
    }
    m_widgets->SetButtons(closeButton, minimize, maximize);
    m_widgets->SetBackColor(hasBackColor, backColor);
}

std::vector<std::string> Window::ControlNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_controls) {
        names.push_back(entry.first);
    }
    return names;
}

std::shared_ptr<Control> Window::Find(const std::string& name) const {
    if (!m_live) {
        return nullptr;
    }
    for (const auto& entry : m_controls) {
        if (entry.first == name) {
            return entry.second;
        }
    }
    return nullptr;
}

void Window::Add(const std::string& name, std::shared_ptr<Control> control) {
    // A duplicate name throws before the control is touched. The control joins the list only after
    // Attach, so if that throws, the name stays free.
    if (Find(name)) {
        throw SettingError("window " + m_className + " already has a control " + name);
    }
    control->m_name = name;
    control->Attach(*this);
    m_controls.emplace_back(name, std::move(control));
}

} // namespace framework
