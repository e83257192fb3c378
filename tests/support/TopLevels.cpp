/*
 * Finds top-level widgets by comparing their objectName with the given class name; the shown ones
 * are filtered from that list. The pointers stay Qt's to delete, so use them before running events
 * that may close a window.
 */
#include "TopLevels.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace testsupport {

std::vector<QWidget*> TopLevels(std::string_view className) {
    const QString name =
        QString::fromUtf8(className.data(), static_cast<qsizetype>(className.size()));
    std::vector<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name) {
            found.push_back(widget);
        }
    }
    return found;
}

std::vector<QWidget*> ShownTopLevels(std::string_view className) {
    std::vector<QWidget*> shown = TopLevels(className);
    std::erase_if(shown, [](QWidget* widget) { return !widget->isVisible(); });
    return shown;
}

} // namespace testsupport
