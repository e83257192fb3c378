#include "Application.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

#include "DisplayFailure.h"
#include "ReportedVersion.h"
#include "Window.h"
#include "qt/ModemLineWatcher.h"
#include "qt/PlatformStart.h"
#include "qt/PortRegistry.h"
#include "qt/Scheduler.h"
#include "qt/SerialPortList.h"
#include "qt/WindowRegistry.h"

namespace framework {

namespace {

struct State {
    std::unique_ptr<QApplication> ownedQtApp;
    std::vector<std::string> knownClasses;
    std::shared_ptr<Application> application;
    bool quitRequested = false;
    bool loopRunning = false;
    int quitCode = 0;
    int reportedExceptions = 0;
    DisplayFailureHandler onDisplayFailure = nullptr;
    ExceptionReporter reporter = nullptr;
    std::string programName;
    std::string programTitle;
};

State& TheState() {
    // Never destroyed: when its X connection breaks, Qt's X platform calls
    // exit() from inside the event loop, and a static destructor would then
    // tear the QApplication down under the running loop.
    static State& state = *new State;
    return state;
}

// Run by exit(). One from inside the event loop (the display went away) never
// returns to shut down in order, so the serial ports are let go of here.
void CloseSerialPortsOnExitFromTheLoop() {
    if (TheState().loopRunning) {
        PortRegistry::CloseAll();
    }
}

} // namespace

void Application::Quit(int code) { framework::Quit(code); }

void Initialise() {
    State& state = TheState();
    if (!QCoreApplication::instance()) {
        // Qt keeps argv for the life of the QApplication.
        static std::string name;
        name = state.programName;
        static int argc = 1;
        static char* argv[] = {nullptr, nullptr};
        argv[0] = name.data();
        state.ownedQtApp = StartQt(argc, argv, state.onDisplayFailure);
    }
    // Registered once the QApplication exists, so that it runs before Qt's own
    // statics are torn down.
    static const bool exitHooked = std::atexit(CloseSerialPortsOnExitFromTheLoop) == 0;
    (void)exitHooked;
    // Quitting is the utility's decision (Close, Quit, the end of a check, or the
    // last visible window closed), never Qt's own.
    QApplication::setQuitOnLastWindowClosed(false);
    state.quitRequested = false;
    state.quitCode = 0;
    state.reportedExceptions = 0;
    Scheduler::Create();
}

void OnDisplayFailure(DisplayFailureHandler handler) { TheState().onDisplayFailure = handler; }

void SetProgramIdentity(const std::string& name, const std::string& title) {
    TheState().programName = name;
    TheState().programTitle = title;
}

const std::string& ProgramTitle() { return TheState().programTitle; }

void OnUnhandledException(ExceptionReporter reporter) { TheState().reporter = reporter; }

void MakeClassKnown(const std::string& className) {
    if (!IsClassKnown(className)) {
        TheState().knownClasses.push_back(className);
    }
}

bool IsClassKnown(const std::string& className) {
    for (const auto& known : TheState().knownClasses) {
        if (known == className) {
            return true;
        }
    }
    return false;
}

const std::vector<std::string>& KnownClasses() { return TheState().knownClasses; }

void RegisterApplication(std::shared_ptr<Application> application) {
    TheState().application = std::move(application);
}

std::shared_ptr<Application> TheApplication() { return TheState().application; }

void RunEventLoop() {
    State& state = TheState();
    if (state.quitRequested) {
        return;
    }
    state.loopRunning = true;
    QApplication::exec();
    state.loopRunning = false;
}

void ReleaseWindowLists() { WindowRegistry::Instance().ReleaseAll(); }

int Shutdown() {
    State& state = TheState();
    Scheduler::Destroy();
    ReleaseWindowLists();
    state.application.reset();
    state.knownClasses.clear();
    WindowRegistry::Instance().ForgetClasses();
    SerialPortList::Forget();
    ModemLineWatcher::SetLineSource(nullptr);
    SetReportedVersion(std::nullopt);
    int status = state.quitRequested ? state.quitCode : (state.reportedExceptions > 0 ? 1 : 0);
    state.ownedQtApp.reset();
    return status;
}

void Quit(int code) {
    State& state = TheState();
    state.quitRequested = true;
    state.quitCode = code;
    // Only a running loop is told: Qt remembers an exit asked for outside one
    // and would end every modal box that opens afterwards at once.
    if (state.loopRunning) {
        QCoreApplication::exit(code);
    }
}

bool QuitRequested() { return TheState().quitRequested; }
int QuitCode() { return TheState().quitCode; }

void ReportUnhandledException(std::exception_ptr error) {
    State& state = TheState();
    ++state.reportedExceptions;
    auto tell = [&state](const std::exception* caught) {
        if (state.reporter) {
            state.reporter(caught);
        } else {
            std::cerr << "unhandled exception: " << (caught ? caught->what() : "of unknown type")
                      << std::endl;
        }
    };
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        tell(&e);
    } catch (...) {
        tell(nullptr);
    }
}

int ReportedExceptionCount() { return TheState().reportedExceptions; }

} // namespace framework

namespace framework {
void MakeFrameworkClassesKnown() {
    for (const char* name :
         {"Application", "Window", "StaticText", "PushButton", "Slider", "PopupMenu", "MenuBar",
          "MenuItem", "QuitMenuItem", "Thread", "Serial"}) {
        MakeClassKnown(name);
    }
}
} // namespace framework
