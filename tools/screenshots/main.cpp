// dovrelle-screenshots: writes a PNG of each wizard window, in wizard order, to
// the folder given. It brings the utility up in this process on the real
// platform (under xvfb-run on a build machine) with three made-up serial ports,
// so no reader and no serial traffic are needed.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <exception>
#include <string>

#include <app/Startup.h>
#include <framework/Application.h>
#include <framework/Instance.h>
#include <framework/PopupMenu.h>
#include <framework/PushButton.h>
#include <framework/System.h>
#include <framework/testing/SerialPorts.h>
#include <wizard/CheckUpdate.h>
#include <wizard/Dovrelle.h>
#include <wizard/Execute.h>
#include <wizard/SelectPort.h>

#include "support/EventLoop.h"
#include "support/TopLevels.h"

namespace {

// Waits until the window is on screen and painted, then saves what it shows,
// menu bar included.
bool Save(const char* className, const QDir& folder, const char* file) {
    QWidget* top = nullptr;
    bool exposed = testsupport::WaitFor([&] {
        const auto shown = testsupport::ShownTopLevels(className);
        top = shown.empty() ? nullptr : shown.front();
        return top && top->windowHandle() && top->windowHandle()->isExposed();
    });
    if (!exposed) {
        std::fprintf(stderr, "dovrelle-screenshots: window %s never came up\n", className);
        return false;
    }
    QCoreApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(file));
    if (!top->grab().save(path, "PNG")) {
        std::fprintf(stderr, "dovrelle-screenshots: could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

std::vector<framework::SerialPortInfo> MadeUpPorts() {
    return {{"ttyS0", "/dev/ttyS0"}, {"ttyUSB0", "/dev/ttyUSB0"}, {"ttyUSB1", "/dev/ttyUSB1"}};
}

bool SaveWizardWindows(const QDir& folder) {
    using framework::Instance;
    if (!Save("Dovrelle", folder, "1-welcome.png")) {
        return false;
    }
    Instance<Dovrelle>()->Get<framework::PushButton>("next2")->Push();
    Instance<SelectPort>()->Get<framework::PopupMenu>("ComPorts")->SetListIndex(2);
    if (!Save("SelectPort", folder, "2-select-port.png")) {
        return false;
    }
    // The update and check windows come up as the wizard's later steps bring
    // them up, without a run of the worker.
    Instance<Execute>()->Show();
    if (!Save("Execute", folder, "3-execute.png")) {
        return false;
    }
    Instance<CheckUpdate>()->Show();
    return Save("CheckUpdate", folder, "4-check-update.png");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "dovrelle-screenshots: cannot create %s\n", argv[1]);
        return 1;
    }

    framework::Initialise();
    MakeClassesKnown();
    framework::testing::UseSerialPorts(MadeUpPorts());
    bool saved = false;
    try {
        StartUtility();
        saved = SaveWizardWindows(folder);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dovrelle-screenshots: %s\n", error.what());
    }
    ShutDownUtilityParts();
    framework::Shutdown();
    return saved ? 0 : 1;
}
