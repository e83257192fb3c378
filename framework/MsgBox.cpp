/*
 * Runs a plain-text Qt message box with an OK button over the active window, in a nested event
 * loop that lasts until the box closes.
 */
#include "MsgBox.h"

#include <QApplication>
#include <QMessageBox>

#include "Application.h"

namespace framework {

void MsgBox(const std::string& text) {
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    box.setWindowTitle(QString::fromStdString(ProgramTitle()));
    box.setTextFormat(Qt::PlainText);
    // The text exactly as given, for whoever inspects the box.
    box.setProperty("givenText", QString::fromUtf8(text));
    QString shown = QString::fromUtf8(text);
    // Makes "a\rb" show as two lines; "a\r\nb" becomes two line feeds, with a blank line between.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(shown);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace framework
