#pragma once

#include <algorithm>
#include <string>

namespace testsupport {

// Where Qt keeps the lock of a device: /dev/pts/7 is locked as
// /var/lock/LCK..pts_7 (/var/lock links to /run/lock).
inline std::string QtLockFileOf(const std::string& device) {
    std::string name = device.substr(std::string("/dev/").size());
    std::replace(name.begin(), name.end(), '/', '_');
    return "/var/lock/LCK.." + name;
}

} // namespace testsupport
