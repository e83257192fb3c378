#pragma once

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace framework {

// Designer settings, under the framework's property names and codes. They are
// applied in order; each kind of object names the settings it accepts, so a
// misspelt name is an error rather than a silently ignored line.
using Value = std::variant<bool, int, std::string>;

struct Setting {
    std::string name;
    Value value;
};

using Settings = std::vector<Setting>;

bool AsBool(const Setting& setting);
int AsInt(const Setting& setting);
const std::string& AsText(const Setting& setting);

// Thrown for a setting name an object doesn't have, or a value it can't take.
struct SettingError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

// Two lists joined, for settings shared by several windows plus their own.
Settings operator+(Settings first, const Settings& second);

} // namespace framework
