/*
 * Builds a window from a top-level widget of fixed size, with a content child placed below an
 * optional menu bar. A change of size or of menu bar ends in Arrange, which works out the geometry
 * again from the stored content size and the bar's height hint. The top widget goes through
 * deleteLater, so the window can be disposed of while one of its own signals is still running.
 */
#include "WindowWidgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>

#include "../Menu.h"
#include "MenuActions.h"

namespace framework {

namespace {

// Holds its own copy of the close handler: the widget may outlive the
// WindowWidgets that made it by the time its deferred deletion comes.
class TopLevelWidget : public QWidget {
public:
    std::function<void()> onUserClose;

protected:
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        // Called through a copy, since the handler may lead to Dispose, which clears onUserClose
        // while the call is still running.
        if (auto handler = onUserClose) {
            handler();
        }
    }
};

} // namespace

WindowWidgets::WindowWidgets(const char* className) {
    m_top = new TopLevelWidget();
    m_top->setObjectName(QString::fromUtf8(className));
    // Keeps Qt from counting this window when it decides whether the last one has closed and the
    // application should quit.
    m_top->setAttribute(Qt::WA_QuitOnClose, false);
    m_content = new QWidget(m_top);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setAutoFillBackground(false);
    SetButtons(true, true, false);
    Arrange();
}

WindowWidgets::~WindowWidgets() {
    if (m_top) {
        m_top->hide();
        m_top->deleteLater();
    }
}

void WindowWidgets::SetTitle(const std::string& title) {
    m_top->setWindowTitle(QString::fromUtf8(title));
}

void WindowWidgets::SetContentSize(int width, int height) {
    m_width = width;
    m_height = height;
    Arrange();
}

void WindowWidgets::SetButtons(bool close, bool minimize, bool maximize) {
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowCloseButtonHint, close);
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimize);
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximize);
    // setWindowFlags hides a widget that is showing, so visibility is read before it and restored
    // after.
    bool visible = m_top->isVisible();
    m_top->setWindowFlags(flags);
    if (visible) {
        m_top->show();
    }
}

// The colour is read as 0xRRGGBB, so 0xFF0000 is red. Without one, only the fill is switched off.
void WindowWidgets::SetBackColor(bool has, int rgb) {
    m_content->setAutoFillBackground(has);
    if (has) {
        QPalette palette = m_content->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(rgb)));
        m_content->setPalette(palette);
    }
}

// Rebuilds the bar from nothing; a null bar or a cleared visibility flag leaves none.
// SetMenuBarVisible only stores its flag, which takes effect at the next call here.
void WindowWidgets::InstallMenuBar(framework::MenuBar* bar) {
    if (m_menuBar) {
        delete m_menuBar;
        m_menuBar = nullptr;
    }
    if (bar && m_menuBarVisible) {
        m_menuBar = new QMenuBar(m_top);
        // Keeps the bar inside the window on every platform, where Arrange reserves height for it.
        m_menuBar->setNativeMenuBar(false);
        for (const auto& menu : bar->Children()) {
            m_menuBar->addAction(MenuActions::ActionOf(*menu));
        }
    }
    Arrange();
}

void WindowWidgets::Arrange() {
    int menuHeight = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    if (m_menuBar) {
        m_menuBar->setGeometry(0, 0, m_width, menuHeight);
    }
    // The bar adds to the window's height and takes none from the content: 300 by 200 with a bar
    // 22 high puts the content at y 22 in a window 300 by 222.
    m_content->setGeometry(0, menuHeight, m_width, m_height);
    // Not resizable: the controls stand where they were designed to.
    m_top->setFixedSize(m_width, m_height + menuHeight);
}

void WindowWidgets::Show() {
    // Only the first showing centres the window, so later ones leave it where the user moved it. A
    // 300 by 200 window over a centre of (500, 400) goes to (350, 300).
    if (!m_shownOnce && m_centred) {
        QWidget* parent = QApplication::activeWindow();
        QRect over = parent && parent != m_top ? parent->frameGeometry()
                     : m_top->screen()         ? m_top->screen()->availableGeometry()
                                               : QRect();
        if (over.isValid()) {
            m_top->move(over.center() - QPoint(m_top->width() / 2, m_top->height() / 2));
        }
    }
    m_shownOnce = true;
    m_top->show();
    m_top->raise();
    m_top->activateWindow();
}

void WindowWidgets::Hide() { m_top->hide(); }

void WindowWidgets::SetUserCloseHandler(std::function<void()> handler) {
    // The cast holds because the constructor makes m_top a TopLevelWidget; once m_top is null the
    // handler is dropped.
    if (auto* top = static_cast<TopLevelWidget*>(m_top.data())) {
        top->onUserClose = std::move(handler);
    }
}

bool WindowWidgets::IsVisible() const { return m_top && m_top->isVisible(); }

void WindowWidgets::Dispose() {
    // Cleared first, because the widget lives on until its deferred deletion and must not call
    // back into an owner that may be gone by then.
    SetUserCloseHandler(nullptr);
    if (m_top) {
        m_top->hide();
        m_top->deleteLater();
        // Makes a second Dispose, or the destructor after it, do nothing.
        m_top = nullptr;
    }
}

} // namespace framework
