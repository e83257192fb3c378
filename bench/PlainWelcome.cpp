// The start-up benchmark's reference: the welcome window's content (its menu
// bar with the same menus, its two labels and two buttons, its title and size)
// built straight on Qt Widgets, without the framework.

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

#include <wizard/WindowTexts.h>

namespace {

constexpr int kWidth = 422;
constexpr int kHeight = 394;

QMenuBar* BuildMenuBar(QWidget* window) {
    auto* bar = new QMenuBar(window);
    // Keeps the bar inside the window, where its height can be measured and the content placed
    // below it, instead of in a desktop-wide menu bar.
    bar->setNativeMenuBar(false);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Quit"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->addAction(QStringLiteral("&Undo"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    edit->addSeparator();
    edit->addAction(QStringLiteral("Cu&t"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    edit->addAction(QStringLiteral("&Copy"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    edit->addAction(QStringLiteral("&Paste"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    edit->addAction(QStringLiteral("Clear"));
    edit->addSeparator();
    edit->addAction(QStringLiteral("Select &All"))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    return bar;
}

// Plain text keeps Qt from reading the string as markup, and each CR becomes the line feed at
// which a label breaks its lines. The label belongs to the content widget, which deletes it.
QLabel* AddLabel(QWidget* content, const QRect& place, const std::string& text) {
    auto* label = new QLabel(content);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Declared after the application object and so destroyed before it, taking its child widgets
    // along.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Dovrelle - Hello!"));
    QMenuBar* bar = BuildMenuBar(&window);
    // Measured once the menus are in. With a bar 22 pixels high, the content starts at y = 22 and
    // the window is 394 + 22 = 416 high.
    int menuHeight = bar->sizeHint().height();
    bar->setGeometry(0, 0, kWidth, menuHeight);
    auto* content = new QWidget(&window);
    content->setGeometry(0, menuHeight, kWidth, kHeight);
    window.setFixedSize(kWidth, kHeight + menuHeight);

    AddLabel(content, QRect(20, 14, 382, 329), WelcomeText())->setWordWrap(true);
    // Ends at x = 166 + 236 = 402, the same right edge as the welcome text (20 + 382) and the Next
    // button (322 + 80), which leaves a margin of 20 in the width of 422.
    QLabel* version = AddLabel(content, QRect(166, 14, 236, 20), "Version: 1.0.0  Build: 1");
    version->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // A changed copy, which has no effect until it is set on the label again.
    QPalette blue = version->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    version->setPalette(blue);
    auto* next = new QPushButton(QStringLiteral("Next"), content);
    next->setGeometry(322, 355, 80, 20);
    auto* close = new QPushButton(QStringLiteral("Close"), content);
    close->setGeometry(20, 355, 80, 20);
    QObject::connect(close, &QPushButton::clicked, &app, &QApplication::quit);

    window.show();
    return app.exec();
}
