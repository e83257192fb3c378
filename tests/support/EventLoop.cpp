/*
 * Turns Qt's event loop by hand, in slices of up to 5 ms, until a condition holds or a time is up.
 * A condition that already holds returns without running any events.
 */
#include "EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace testsupport {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > deadline.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents alone leaves deleteLater() objects alive when no event loop is running.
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

} // namespace testsupport
