#pragma once

#include <QObject>
#include <QString>

// The application object: creates the global transaction, sets the application folder, the
// product and the running build, reads the skin settings (writing their defaults when they are
// missing) and starts the user-visible sequence: splash, then login. Runtime errors that no
// script handles reach its systemerror event.
class zevadizoduvov : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kProduct = "zemlar";
    static constexpr const char *kBuild = "3011";

    // The create event: the application's name, the global transaction and the runtime-error hook.
    zevadizoduvov();
    // The destroy event: the global transaction goes (open work is rolled back, never committed).
    ~zevadizoduvov() override;
    zevadizoduvov(const zevadizoduvov &) = delete;
    zevadizoduvov &operator=(const zevadizoduvov &) = delete;

    // Runs the application: the open event, then the event loop while a window is open, then
    // the close event. Answers the program's exit code.
    int run(const QString &commandline = QString());

    // The open event.
    Q_INVOKABLE virtual void open(const QString &commandline);
    // The runtime-error event: the record is in globals::error.
    Q_INVOKABLE virtual void systemerror();
    // The close event.
    Q_INVOKABLE virtual void close();

private:
    void readSkinSettings();
};
