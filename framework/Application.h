#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "Object.h"

namespace framework {

class MenuBar;

// The application object. The utility's own application class derives from it.
class Application : public Object {
public:
    void SetMenuBar(std::shared_ptr<framework::MenuBar> bar) { m_menuBar = std::move(bar); }
    std::shared_ptr<framework::MenuBar> MenuBar() const { return m_menuBar; }

    // The version the program was built as.
    int MajorVersion() const;
    int MinorVersion() const;
    int BugVersion() const;
    int NonReleaseVersion() const;

    void Quit(int code);

private:
    std::shared_ptr<framework::MenuBar> m_menuBar;
};

// Given by the program before Initialise(): its name, as a command is named
// (the toolkit's application name), and the title of its message boxes.
void SetProgramIdentity(const std::string& name, const std::string& title);
const std::string& ProgramTitle();

// Start-up and shut-down, in the order a program calls them.
void Initialise();
void MakeClassKnown(const std::string& className);
bool IsClassKnown(const std::string& className);
const std::vector<std::string>& KnownClasses();
void RegisterApplication(std::shared_ptr<Application> application);
std::shared_ptr<Application> TheApplication();
// Runs the event loop until the utility quits.
void RunEventLoop();
// Closes every window that is still live and forgets the single instances.
void ReleaseWindowLists();
// Ends the framework; the result is the process's exit status: the quit
// code, or 1 when the loop ended by an unhandled exception.
int Shutdown();

// Asks the application to end with `code`; returns to its caller, and the event
// loop ends once the caller has returned to it.
void Quit(int code);
bool QuitRequested();
int QuitCode();

// The report for an exception that nothing else caught: counted, and handed to
// the reporter the program installed (nullptr for one that is no
// std::exception; without a reporter, its text goes to standard error). The
// program goes on (or, outside the event loop, shuts down in order).
using ExceptionReporter = void (*)(const std::exception* caught);
void OnUnhandledException(ExceptionReporter reporter);
void ReportUnhandledException(std::exception_ptr error);
int ReportedExceptionCount();

} // namespace framework

namespace framework {
// The framework's own classes, made known before the utility's.
void MakeFrameworkClassesKnown();
} // namespace framework
