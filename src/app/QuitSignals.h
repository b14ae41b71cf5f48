#pragma once

#include <csignal>
#include <iterator>
#include <memory>

class QSocketNotifier;

namespace app {

// The signals a desktop ends a program with (SIGTERM when the session ends or a service manager
// stops it, SIGHUP when its terminal closes, SIGINT for Ctrl+C) end the app as quitting from its
// window does: the handler only writes a byte to a pipe (nothing else is safe in a handler, and
// it may run on any thread), and the main thread, reading it in its event loop, asks the
// application to quit. A signal that was ignored when the app started (`nohup`, a background job
// of a script) stays ignored. While one lives; the handlers before it come back when it goes.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
    int m_pipe[2] = {-1, -1};
    struct sigaction m_previous[std::size(kSignals)] {};
    bool m_installed[std::size(kSignals)] {};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace app
