/*
 * Narrows the window registry's creation filter by one more class name per call.
 */
#include "Windows.h"

#include "../qt/WindowRegistry.h"

namespace framework::testing {

void RefuseWindows(const std::string& className) {
    WindowRegistry& registry = WindowRegistry::Instance();
    // Added to the classes refused already.
    WindowRegistry::CreationFilter before = registry.GetCreationFilter();
    // With no earlier filter, before tests false and is not called.
    registry.SetCreationFilter([before, className](const std::string& asked) {
        return asked != className && (!before || before(asked));
    });
}

} // namespace framework::testing
