// qorv-devserver --port N --db FILE [--key K] [--seed FILE] [--extra-buildings N] [--extra-clients N]
//                [--fuzz-seed N --fuzz-rate R]
// The local operator server for running the app against demo data.
#include "devserver/DevServer.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include <charconv>
#include <unistd.h>

namespace {

void usage()
{
    std::fprintf(stderr, "usage: qorv-devserver --port N --db FILE [--key K] [--seed FILE] [--extra-buildings N]"
                         " [--extra-clients N] [--fuzz-seed N --fuzz-rate R]\n");
}

} // namespace

// Returns 2 for a bad command line, 1 when the server cannot start or throws, and 0 after a signal
// has ended the run.
int main(int argc, char** argv)
{
    devserver::Options options;
    options.quiet = false;
    int port = 8080;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an argument in last place without one is rejected before
        // its name is looked at.
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        const std::string value = argv[++i];
        if (arg == "--port") {
            auto r = std::from_chars(value.data(), value.data() + value.size(), port);
            // The end pointer must reach the end of the value: "80x" parses as 80 but stops at the
            // x and is refused.
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || port < 0 || port > 65535) {
                usage();
                return 2;
            }
        } else if (arg == "--db") {
            options.dbPath = value;
        } else if (arg == "--key") {
            options.requestKey = value;
        } else if (arg == "--seed") {
            options.seedPath = value;
        } else if (arg == "--extra-buildings") {
            auto r = std::from_chars(value.data(), value.data() + value.size(), options.extraBuildings);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || options.extraBuildings < 0) {
                usage();
                return 2;
            }
        } else if (arg == "--extra-clients") {
            auto r = std::from_chars(value.data(), value.data() + value.size(), options.extraClients);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || options.extraClients < 0) {
                usage();
                return 2;
            }
        } else if (arg == "--fuzz-seed") {
            auto r = std::from_chars(value.data(), value.data() + value.size(), options.fuzz.seed);
            if (r.ec != std::errc() || r.ptr != value.data() + value.size()) {
                usage();
                return 2;
            }
        } else if (arg == "--fuzz-rate") {
            // from_chars on a double ignores the C locale, which Qt may have changed.
            auto r = std::from_chars(value.data(), value.data() + value.size(), options.fuzz.rate);
            // The negated comparison also refuses NaN, which from_chars accepts as "nan" and which
            // would slip past a plain test for below 0.
            if (r.ec != std::errc() || r.ptr != value.data() + value.size() || !(options.fuzz.rate >= 0)
                || options.fuzz.rate > 1) {
                usage();
                return 2;
            }
        } else {
            usage();
            return 2;
        }
    }
    // The database path is the one required option; the port falls back to 8080.
    if (options.dbPath.empty()) {
        usage();
        return 2;
    }

    // Wait for SIGINT/SIGTERM in this thread while the server runs on its own.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Must come before the server is created, since new threads inherit the mask of the thread
    // that starts them. In a thread that left these signals unblocked, one could end the process
    // by its default action instead of waiting for sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        devserver::DevServer server(options);
        if (server.start(port) < 0) {
            std::fprintf(stderr, "qorv-devserver: cannot listen on 127.0.0.1:%d\n", port);
            return 1;
        }
        std::printf("%s\n", server.baseUrl().c_str());
        // Output to a pipe is buffered in full, so without the flush a program reading the address
        // would get nothing while this thread sleeps in sigwait.
        std::fflush(stdout);
        int sig = 0;
        // Blocks until either signal arrives; which one it was makes no difference, and the server
        // is then stopped before it is destroyed.
        sigwait(&signals, &sig);
        server.stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qorv-devserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
