#include "PlatformStart.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "DisplayDiagnosis.h"

namespace framework {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

// Xlib writes a refusing server's reason straight to standard error, past any
// message handler, so what is written there while Qt opens its platform is
// held as well: in a file, given out once the platform is open.
class HeldStandardError {
public:
    void Hold() {
        std::fflush(stderr);
        m_file = std::tmpfile();
        if (m_file) {
            m_saved = dup(STDERR_FILENO);
            dup2(fileno(m_file), STDERR_FILENO);
        }
    }
    void Release(bool giveOut) {
        if (!m_file) {
            return;
        }
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        if (giveOut) {
            std::rewind(m_file);
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;) {
                std::fwrite(buffer, 1, n, stderr);
            }
        }
        std::fclose(m_file);
        m_file = nullptr;
    }

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

// What the handler needs while Qt opens its platform; Qt's message handler is
// a plain function, and may be called from Qt's own threads.
struct Start {
    std::mutex mutex;
    QtMessageHandler previous = nullptr;
    DisplayFailureHandler onFailure = nullptr;
    std::vector<HeldMessage> held;
    HeldStandardError written;
};

Start& TheStart() {
    static Start start;
    return start;
}

void GiveOut(QtMessageHandler to, const HeldMessage& message) {
    QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    to(message.type, context, message.text);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Start& start = TheStart();
    std::unique_lock lock(start.mutex);
    if (type != QtFatalMsg) {
        start.held.push_back({type, context.category ? context.category : "", text});
        return;
    }
    // Only a platform that can't be opened is fatal while the QApplication is
    // being made.
    if (start.onFailure) {
        std::vector<std::string> messages;
        for (const auto& message : start.held) {
            messages.push_back(message.text.toStdString());
        }
        DisplayFailure failure;
        for (const auto& platform : TriedPlatforms(messages)) {
            failure.tried.push_back(DiagnosePlatform(platform.name, platform.installed));
        }
        DisplayFailureHandler onFailure = start.onFailure;
        start.written.Release(false);
        lock.unlock();
        onFailure(failure);
        lock.lock();
    }
    start.written.Release(true);
    for (const auto& message : start.held) {
        GiveOut(start.previous, message);
    }
    start.previous(type, context, text);
}

} // namespace

std::unique_ptr<QApplication> StartQt(int& argc, char** argv, DisplayFailureHandler onFailure) {
    // A write to an X connection whose server has gone would otherwise end
    // the process by SIGPIPE before Qt sees the broken connection and ends it
    // in order.
    signal(SIGPIPE, SIG_IGN);
    // Qt's own event dispatcher rather than GLib's: nothing here needs GLib's
    // loop, and each wake-up (every arrival on the serial line while the
    // worker waits) costs less. A choice made in the environment stands.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    Start& start = TheStart();
    {
        std::lock_guard lock(start.mutex);
        start.onFailure = onFailure;
        start.held.clear();
        start.written.Hold();
        start.previous = qInstallMessageHandler(Hold);
    }
    auto application = std::make_unique<QApplication>(argc, argv);
    std::vector<HeldMessage> held;
    QtMessageHandler previous = nullptr;
    {
        std::lock_guard lock(start.mutex);
        qInstallMessageHandler(start.previous);
        start.written.Release(true);
        previous = start.previous;
        held.swap(start.held);
    }
    for (const auto& message : held) {
        GiveOut(previous, message);
    }
    return application;
}

} // namespace framework
