#pragma once

class QSerialPort;

namespace framework {

// True when the lock file Qt would take for `port` starts with the number of a
// live process. Qt counts such a lock as stale when another program wrote it
// (a bare PID as lockdev and cu write it, a terminal program's line once it is
// half a minute old, Qt's own form naming another program) and deletes it;
// those programs go by the leading PID alone, so that is what decides here.
bool LockedByLiveProcess(const QSerialPort& port);

} // namespace framework
