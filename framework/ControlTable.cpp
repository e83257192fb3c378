/*
 * Builds a window's controls row by row, binding events last, so an event raised by applying the
 * settings finds none of the row's handlers.
 */
#include "ControlTable.h"

namespace framework {

void CreateControlsFromTable(Window& window, const std::vector<ControlSpec>& table) {
    for (const auto& row : table) {
        row.create(window, row.name);
        window.Get<Control>(row.name)->ApplySettings(row.settings);
        for (const auto& binding : row.events) {
            binding.bind(window, row.name);
        }
    }
}

} // namespace framework
