#pragma once

#include <string>

namespace testsupport {

// Whether something accepts a connection on the Unix socket of this name: a
// path in the file system, or, after a leading zero byte, a name in the
// abstract namespace.
bool UnixSocketAnswers(const std::string& name);

} // namespace testsupport
