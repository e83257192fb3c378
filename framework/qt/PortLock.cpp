#include "PortLock.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QStandardPaths>
#include <QStringList>

#include <signal.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <optional>
#include <string_view>

namespace framework {

namespace {

// Qt's QSerialPort takes the first readable directory of this list that holds
// the port's lock already or may take it, and names the file after the device
// path without "/dev/", each '/' made '_' (LCK..pts_3 for /dev/pts/3).
QString LockPath(const QSerialPort& port) {
    const QStringList directories = {
        QStringLiteral("/var/lock"),
        QStringLiteral("/etc/locks"),
        QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"),
        QStringLiteral("/tmp"),
        QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"),
        QStringLiteral("/run/lock"),
        QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
    const QString name = QStringLiteral("/LCK..") + port.portName().replace(u'/', u'_');
    for (const QString& directory : directories) {
        const QFileInfo info(directory);
        const QString path = directory + name;
        if (info.isReadable() && (QFile::exists(path) || info.isWritable())) {
            return path;
        }
    }
    return {};
}

// The number a lock file starts with after blanks, if it starts with one that
// can be a process.
std::optional<pid_t> LeadingPid(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Every format puts the number within its first few characters.
    const QByteArray head = file.read(64);
    std::string_view text(head.constData(), static_cast<std::size_t>(head.size()));
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    long long pid = 0;
    auto [end, fault] = std::from_chars(text.data() + start, text.data() + text.size(), pid);
    if (fault != std::errc() || pid <= 0 || pid > INT_MAX) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

// A process another user runs is there too, though we may not signal it.
bool IsLive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

} // namespace

bool LockedByLiveProcess(const QSerialPort& port) {
    const QString path = LockPath(port);
    if (path.isEmpty()) {
        return false;
    }
    std::optional<pid_t> pid = LeadingPid(path);
    return pid && IsLive(*pid);
}

} // namespace framework
