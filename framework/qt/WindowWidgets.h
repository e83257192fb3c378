#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QMenuBar;

namespace framework {

class MenuBar;

// The Qt side of a window: a fixed-size top-level widget holding the menu bar
// (when the window shows one) above a content area of exactly the designed
// size, in which controls are placed at their designed rectangles.
class WindowWidgets {
public:
    explicit WindowWidgets(const char* className);
    ~WindowWidgets();

    QWidget* Content() const { return m_content; }
    QWidget* TopLevel() const { return m_top; }

    void SetTitle(const std::string& title);
    void SetContentSize(int width, int height);
    int ContentWidth() const { return m_width; }
    int ContentHeight() const { return m_height; }
    void SetButtons(bool close, bool minimize, bool maximize);
    void SetBackColor(bool has, int rgb);
    void SetMenuBarVisible(bool visible) { m_menuBarVisible = visible; }
    void SetCentredOverParent(bool centred) { m_centred = centred; }
    void InstallMenuBar(framework::MenuBar* bar);

    void Show();
    void Hide();
    bool IsVisible() const;
    // Hides the window now and deletes its widgets from the event loop, since it
    // may be closing from inside one of its own buttons' signals.
    void Dispose();

    // Called when the user closes the window by its close box.
    void SetUserCloseHandler(std::function<void()> handler);

private:
    void Arrange();

    QPointer<QWidget> m_top;
    QWidget* m_content = nullptr;
    QMenuBar* m_menuBar = nullptr;
    int m_width = 100;
    int m_height = 100;
    bool m_menuBarVisible = true;
    bool m_centred = true;
    bool m_shownOnce = false;
};

} // namespace framework
