#include "EventLoop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

namespace testsupport {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > deadline.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void RunEventsFor(std::chrono::milliseconds span) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < span.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

struct MessageBoxes::Impl {
    QTimer timer;
    std::vector<std::string> texts;
    std::vector<Shown> displayed;
    bool hold = false;
};

MessageBoxes::MessageBoxes() : m_impl(new Impl) {
    m_impl->timer.setInterval(5);
    QObject::connect(&m_impl->timer, &QTimer::timeout, [impl = m_impl] {
        if (impl->hold) {
            return;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                impl->texts.push_back(box->property("givenText").toString().toStdString());
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                impl->displayed.push_back(
                    label ? Shown{label->text().toStdString(), label->textFormat() == Qt::PlainText}
                          : Shown{});
                box->accept();
            }
        }
    });
    m_impl->timer.start();
}

MessageBoxes::~MessageBoxes() { delete m_impl; }

const std::vector<std::string>& MessageBoxes::Texts() const { return m_impl->texts; }

const std::vector<MessageBoxes::Shown>& MessageBoxes::Displayed() const {
    return m_impl->displayed;
}

void MessageBoxes::Hold(bool hold) { m_impl->hold = hold; }

} // namespace testsupport
