// Named locks of the user's session: a lock file per name in the user's runtime folder, held
// with flock so that the kernel frees it when the process ends, however it ends.
#include "runtime/desktop/desktop.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace rt {

namespace {

// Held until the process ends: every claim keeps the name taken, as a named object of the
// session stays alive while any process has it open.
std::vector<int> &heldLocks()
{
    static std::vector<int> fds;
    return fds;
}

int openLockFile(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// Closes a descriptor on every path out, unless it is kept.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

int lockRetryingOnSignal(int fd, int operation)
{
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

QString sessionLockFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SessionClaim claimSessionName(const QString &name)
{
    // An unnamed object is never shared: each is new.
    if (name.isEmpty())
        return SessionClaim::Created;
    const QString folder = sessionLockFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return SessionClaim::Failed;
    // Any text may name the lock; encoded, it stays one file name inside the folder.
    const QString base = folder + QLatin1Char('/')
                         + QString::fromLatin1(QUrl::toPercentEncoding(name)) + QStringLiteral(".lock");

    // Claims are made one at a time under a gate, so that the change from the exclusive test
    // lock to the shared hold below is never seen half-done by another claimant.
    FileDescriptor gate(openLockFile(base + QStringLiteral(".gate")));
    if (!gate.valid() || lockRetryingOnSignal(gate.get(), LOCK_EX) != 0)
        return SessionClaim::Failed;

    FileDescriptor lock(openLockFile(base));
    if (!lock.valid())
        return SessionClaim::Failed;
    // Anyone holding the name holds a shared lock: an exclusive one is granted only to the first.
    SessionClaim claim = SessionClaim::Created;
    if (lockRetryingOnSignal(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK)
            return SessionClaim::Failed;
        claim = SessionClaim::AlreadyExists;
    }
    if (lockRetryingOnSignal(lock.get(), LOCK_SH | LOCK_NB) != 0)
        return SessionClaim::Failed;
    heldLocks().push_back(lock.release());
    return claim;
}

} // namespace rt
