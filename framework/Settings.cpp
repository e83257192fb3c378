/*
 * Reads a setting's value as the one type its caller needs, and joins setting lists. No conversion
 * is tried: an integer 1 where a Boolean is needed throws SettingError.
 */
#include "Settings.h"

#include <stdexcept>

namespace framework {

namespace {

template <class T> const T& As(const Setting& setting, const char* kind) {
    if (const T* value = std::get_if<T>(&setting.value)) {
        return *value;
    }
    throw SettingError("setting " + setting.name + " needs " + kind);
}

} // namespace

bool AsBool(const Setting& setting) { return As<bool>(setting, "a Boolean"); }
int AsInt(const Setting& setting) { return As<int>(setting, "an integer"); }
const std::string& AsText(const Setting& setting) { return As<std::string>(setting, "a text"); }

// Duplicate names are kept in order, so those of the second list are applied last.
Settings operator+(Settings first, const Settings& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace framework
