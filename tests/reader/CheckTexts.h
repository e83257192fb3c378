#pragma once

#include <string>

// What the check tells the user, as a test expects it, and the GETCONFIG reply
// that carries a threshold: shared by the read-back's own table and the
// end-to-end rows.
namespace checktexts {

inline const std::string kFailure =
    "Sorry. The update was unsuccessful. The utility will now close.";

inline std::string Success(const std::string& entry, int level) {
    return "The update was successful!\n\nThe Ravensmoor has been set to a sensitivity of " +
           entry + " (" + std::to_string(level) + ").\n\nThe utility will now close.";
}

// A GETCONFIG reply whose characters 16 on are `at16` and then `after`.
inline std::string ConfigReply(const std::string& at16, const std::string& after = "\r") {
    return "RMR100 CONFIG T" + at16 + after;
}

} // namespace checktexts
