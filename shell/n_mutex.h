#pragma once

#include <QString>

#include <cstdint>
#include <memory>

// Tells whether another instance of the application already runs in the user's session: it
// claims a lock named after the application, and a name that is already taken answers true.
// Nothing in the system asks it yet; what a true answer should lead to is the caller's choice.
class n_mutex
{
public:
    // The system calls the object makes, and the runtime's own answers it needs.
    class Externals
    {
    public:
        virtual ~Externals() = default;
        virtual std::uint32_t createmutex(std::uint32_t lpmutexattributes, std::int16_t binitialowner,
                                          const QString &lpname) = 0;
        virtual std::uint32_t getlasterror() = 0;
        // The handle of the running application object (0 when there is none) and its name.
        virtual std::uintptr_t applicationhandle() = 0;
        virtual QString appname() = 0;
    };

    static constexpr std::uint32_t error_already_exists = 183;

    // `externals` null: the desktop's own (a lock file in the user's runtime folder).
    explicit n_mutex(std::shared_ptr<Externals> externals = nullptr);

    bool of_apprunning();

private:
    std::shared_ptr<Externals> m_externals;
};
