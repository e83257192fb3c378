#pragma once

#include <framework/Serial.h>

// The update window's serial control. It adds nothing to the framework's.
class Serial1 : public framework::Serial {
public:
    static constexpr const char* kClassName = "Serial1";
};
