#include "Startup.h"

#include <exception>

#include <framework/Application.h>
#include <framework/Instance.h>
#include <reader/Serial1.h>
#include <reader/UpdateScanner.h>
#include <wizard/CheckUpdate.h>
#include <wizard/Dovrelle.h>
#include <wizard/Execute.h>
#include <wizard/SelectPort.h>

#include "App.h"
#include "MenuBar1.h"
#include "ProgramSetup.h"

void MakeClassesKnown() {
    using framework::MakeClassKnown;
    framework::MakeFrameworkClassesKnown();
    MakeClassKnown<App>();
    MakeClassKnown<Dovrelle>();
    MakeClassKnown<MenuBar1>();
    MakeClassKnown<SelectPort>();
    MakeClassKnown<Execute>();
    MakeClassKnown<Serial1>();
    MakeClassKnown<UpdateScanner>();
    MakeClassKnown<CheckUpdate>();
}

namespace {

void NewAppInstance() {
    std::shared_ptr<App> app = std::make_shared<App>();
    framework::Required(app, "the new application object")->SetMenuBar(MenuBar1::Instance());
    framework::RegisterApplication(app);
}

// No menu handlers: the quit item acts by itself, the Edit entries do nothing.
void ApplicationAddMenuHandlers() {}

// The welcome window shows itself when created; the framework keeps it.
void MakeDefaultView() { framework::Instance<Dovrelle>(); }

} // namespace

void StartUtility() {
    NewAppInstance();
    ApplicationAddMenuHandlers();
    MakeDefaultView();
}

void ShutDownUtilityParts() {
    framework::ReleaseWindowLists();
    MenuBar1::Release();
}

int RunProgram() {
    ConfigureFramework();
    framework::Initialise();
    MakeClassesKnown();
    try {
        // No plug-ins and no file types to declare.
        StartUtility();
        framework::RunEventLoop();
    } catch (...) {
        framework::ReportUnhandledException(std::current_exception());
    }
    ShutDownUtilityParts();
    return framework::Shutdown();
}
