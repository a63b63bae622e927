/*
 * Turns SIGINT and SIGTERM into a stored number that ordinary code polls through Signal. The
 * handler does nothing but that one store, since little else is allowed inside a signal handler.
 */
#include "platform/host/stop_request.h"

#include <csignal>

namespace mivo {
namespace {

volatile std::sig_atomic_t g_signal = 0;

void OnStopSignal(int signal) { g_signal = signal; }

struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};
bool g_installed = false;

}  // namespace

void StopRequest::InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Only the first install saves the old action; a repeated call would otherwise record
    // OnStopSignal as the previous handler and RemoveSignalHandlers would restore it.
    sigaction(SIGINT, &action, g_installed ? nullptr : &g_previousInt);
    sigaction(SIGTERM, &action, g_installed ? nullptr : &g_previousTerm);
    g_installed = true;
}

void StopRequest::RemoveSignalHandlers() {
    if (!g_installed) return;
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    g_installed = false;
}

int StopRequest::Signal() { return g_signal; }

const char* StopRequest::SignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

void StopRequest::Raise(int signal) { g_signal = signal; }

void StopRequest::Clear() { g_signal = 0; }

}  // namespace mivo
