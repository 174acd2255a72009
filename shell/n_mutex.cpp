#include "shell/n_mutex.h"

#include "runtime/desktop/desktop.h"

#include <QCoreApplication>

namespace {

constexpr std::uint32_t kErrorSuccess = 0;
constexpr std::uint32_t kErrorAccessDenied = 5;

// The named lock of the user's session stands for the session's named mutex: creating it tells
// whether the name was already taken, and every creation keeps it taken until the process ends.
class DesktopMutexExternals final : public n_mutex::Externals
{
public:
    std::uint32_t createmutex(std::uint32_t, std::int16_t, const QString &lpname) override
    {
        switch (rt::claimSessionName(lpname)) {
        case rt::SessionClaim::Created:
            m_lastError = kErrorSuccess;
            return ++m_handles;
        case rt::SessionClaim::AlreadyExists:
            m_lastError = n_mutex::error_already_exists;
            return ++m_handles;
        case rt::SessionClaim::Failed:
            break;
        }
        m_lastError = kErrorAccessDenied;
        return 0;
    }
    std::uint32_t getlasterror() override { return m_lastError; }
    std::uintptr_t applicationhandle() override
    {
        return reinterpret_cast<std::uintptr_t>(QCoreApplication::instance());
    }
    QString appname() override { return QCoreApplication::applicationName(); }

private:
    std::uint32_t m_lastError = kErrorSuccess;
    std::uint32_t m_handles = 0;
};

} // namespace

n_mutex::n_mutex(std::shared_ptr<Externals> externals)
    : m_externals(externals ? std::move(externals) : std::make_shared<DesktopMutexExternals>())
{
}

bool n_mutex::of_apprunning()
{
    if (m_externals->applicationhandle() == 0)
        return false;
    const QString ls_appname = m_externals->appname();
    // the handle stays open, unexamined, for the rest of the process: only the name matters
    m_externals->createmutex(0, 0, ls_appname);
    return m_externals->getlasterror() == error_already_exists;
}
