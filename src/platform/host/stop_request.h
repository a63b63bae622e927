#pragma once
// SIGINT and SIGTERM as a request to stop: both backends end their frame loop at
// the next frame, so the program saves what it holds, prints its summary and
// exits, instead of dying mid-write or ignoring the signal.
//
// Our own handlers replace any a library installed before (SDL's only turn the
// signal into a window event, which a headless loop never reads).

namespace mivo {

class StopRequest {
public:
    // Installs the handlers; call after every library has started.
    static void InstallSignalHandlers();
    // Restores the handlers that were there before InstallSignalHandlers.
    static void RemoveSignalHandlers();

    // The signal that asked to stop, or 0.
    static int Signal();
    static bool Requested() { return Signal() != 0; }
    // "SIGINT", "SIGTERM", or "a signal".
    static const char* SignalName(int signal);

    // As if `signal` had arrived (tests), and back to none.
    static void Raise(int signal);
    static void Clear();
};

}  // namespace mivo
