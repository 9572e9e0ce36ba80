// zolbar-server: the game's backend as a program of its own, on loopback.
//   zolbar-server --db FILE --port N [--settings FILE] [--fault-delay MS] [--fault-drop]
//                 [--fault-status CODE] [--fault-garbage] [--fault-huge] [--test-calls]
//                 [--allow-origin ORIGIN]...
#include <CLI/CLI.hpp>

#include <sys/resource.h>

#include <csignal>
#include <iostream>

#include "backend.hpp"
#include "settings_file.hpp"

namespace {
// The signal handlers do nothing but set this flag, a type that a handler can write in one piece,
// and the loop in main does the actual stopping.
volatile std::sig_atomic_t stopping = 0;
}

// Exit status is 0 after a signalled stop and 2 when the settings, the database or the port throw;
// CLI11_PARSE returns its own status for --help or a bad option.
int main(int argc, char** argv) {
    CLI::App cli{"Zolbar's backend on 127.0.0.1"};
    std::string db, settings;
    int port = 0;
    // The options write straight into this struct during parsing, and an option not given leaves
    // its default.
    zb::server::Faults faults;
    cli.add_option("--db", db, "The database file (created when missing)")->required();
    cli.add_option("--port", port, "The port to listen on (0 picks one and prints it)");
    cli.add_option("--settings", settings, "A JSON settings file: title, secret key, catalogue");
    cli.add_option("--fault-delay", faults.delayMs, "Answer every call this many ms late");
    cli.add_flag("--fault-drop", faults.drop, "Close every connection without an answer");
    cli.add_option("--fault-status", faults.status, "Answer every call with this HTTP status");
    cli.add_flag("--fault-garbage", faults.garbage, "Answer with bytes that are not JSON");
    cli.add_flag("--fault-huge", faults.huge, "Answer with a 5 MB body");
    std::vector<std::string> origins;
    cli.add_option("--allow-origin", origins, "A page's origin that may call across origins (repeatable)");
    bool testCalls = false;
    cli.add_flag("--test-calls", testCalls, "Answer the test-only calls (approving a Facebook code)");
    CLI11_PARSE(cli, argc, argv);
    // Each connection is a descriptor, and the usual soft limit of 1024 is below what the
    // connection caps allow.
    rlimit files{};
    // A limit already at its hard maximum is left alone; a soft 1024 under a hard 4096 becomes
    // 4096.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    try {
        zb::server::BackendConfig config;
        if (!settings.empty()) config = zb::server::readSettingsFile(settings);
        // The command line's faults replace those in the config as a whole, whereas --test-calls
        // can only switch its setting on and the origins add to the ones already there.
        config.faults = faults;
        if (testCalls) config.facebook.testCalls = true;
        for (auto& origin : origins) config.allowedOrigins.push_back(std::move(origin));
        zb::server::Backend backend(std::move(config), db);
        // A result of 0 means that nothing is listening, so it can't be confused with a port
        // picked for --port 0.
        int bound = backend.start(port);
        if (!bound) throw std::runtime_error("cannot listen on port " + std::to_string(port));
        // std::endl flushes, so a program reading this through a pipe gets the URL at once.
        std::cout << backend.url() << std::endl;
        std::signal(SIGINT, [](int) { stopping = 1; });
        std::signal(SIGTERM, [](int) { stopping = 1; });
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        backend.stop();
    } catch (const std::exception& e) {
        std::cerr << "zolbar-server: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
