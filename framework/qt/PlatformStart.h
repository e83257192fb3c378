#pragma once

#include <QApplication>

#include <memory>

#include "../DisplayFailure.h"

namespace framework {

// Constructs the QApplication. Qt's messages while it opens its platform are
// held back and given out once it has; when no platform opens, `onFailure`
// (when given) is told what was tried instead of Qt's abort and its advice to
// reinstall.
std::unique_ptr<QApplication> StartQt(int& argc, char** argv, DisplayFailureHandler onFailure);

} // namespace framework
