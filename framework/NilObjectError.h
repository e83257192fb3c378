#pragma once

#include <stdexcept>
#include <string>

namespace framework {

// Raised where an object is needed and there is none: a control or window that
// doesn't exist (or no longer exists), a lookup of the wrong kind, a missing result.
class NilObjectError : public std::runtime_error {
public:
    explicit NilObjectError(const std::string& what)
        : std::runtime_error("NilObjectError: " + what) {}
};

} // namespace framework
