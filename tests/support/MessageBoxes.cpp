#include "MessageBoxes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <utility>

namespace testsupport {

// Sees every box as it is shown, from an event filter on the whole application.
class MessageBoxes::Answerer : public QObject {
public:
    Answerer() { QCoreApplication::instance()->installEventFilter(this); }

    std::vector<std::string> texts;
    std::vector<Shown> displayed;

    void Hold(bool hold) {
        m_hold = hold;
        if (!hold) {
            for (const QPointer<QMessageBox>& box : std::exchange(m_held, {})) {
                if (box) {
                    AnswerOnceItWaits(box);
                }
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
        if (box) {
            Record(*box);
            if (m_hold) {
                m_held.emplace_back(box);
            } else {
                AnswerOnceItWaits(box);
            }
        }
        return false;
    }

private:
    void Record(const QMessageBox& box) {
        texts.push_back(box.property("givenText").toString().toStdString());
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        displayed.push_back(
            label ? Shown{label->text().toStdString(), label->textFormat() == Qt::PlainText}
                  : Shown{});
    }

    // Posted, the answer reaches the box from inside its own event loop once
    // show() has finished, as a user's click would; given at once, it would
    // hide the box half-way through being shown.
    static void AnswerOnceItWaits(QMessageBox* box) {
        QMetaObject::invokeMethod(
            box, [box] { box->accept(); }, Qt::QueuedConnection);
    }

    bool m_hold = false;
    std::vector<QPointer<QMessageBox>> m_held;
};

MessageBoxes::MessageBoxes() : m_answerer(std::make_unique<Answerer>()) {}

MessageBoxes::~MessageBoxes() = default;

const std::vector<std::string>& MessageBoxes::Texts() const { return m_answerer->texts; }

const std::vector<MessageBoxes::Shown>& MessageBoxes::Displayed() const {
    return m_answerer->displayed;
}

void MessageBoxes::Hold(bool hold) { m_answerer->Hold(hold); }

} // namespace testsupport
