#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "../System.h"

namespace framework {

class SerialPortList {
public:
    static const std::vector<std::shared_ptr<const SerialPortInfo>>& Ports();
    static void Override(std::vector<SerialPortInfo> ports);
    // At shut-down: the next run takes the list afresh.
    static void Forget();
};

} // namespace framework
