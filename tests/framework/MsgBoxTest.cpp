#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <framework/MsgBox.h>

#include "FrameworkFixture.h"

namespace {

struct Seen {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Answers the first box that comes up, noting what it shows.
void AnswerTheBox(QTimer& timer, Seen& seen) {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&timer, &seen] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            auto* label =
                box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
            if (label && box->isVisible()) {
                seen = {label->text(), label->textFormat()};
                timer.stop();
                box->accept();
            }
        }
    });
    timer.start();
}

using MsgBoxTest = FrameworkTest;

// Whatever a box is given (a text may carry what came in on the serial line)
// is shown as it stands: markup is neither rendered nor fetched.
TEST_F(MsgBoxTest, ShowsMarkupAsPlainText) {
    QTimer timer;
    Seen seen;
    AnswerTheBox(timer, seen);
    framework::MsgBox("Level 3 <b>set</b><img src=\"file:///etc/passwd\">\rdone");
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.text.toStdString(), "Level 3 <b>set</b><img src=\"file:///etc/passwd\">\ndone");
}

} // namespace
