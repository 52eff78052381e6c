/*
 * Looks the port up afresh on each get(), so install() takes effect from the next call.
 */
#include "ui_port.h"

namespace {

UiPort*& installedPort() {
    static UiPort* port = nullptr;
    return port;
}

}  // namespace

UiPort& UiPort::get() {
    static UiPort inert;
    UiPort* port = installedPort();
    return port ? *port : inert;
}

void UiPort::install(UiPort* port) {
    installedPort() = port;
}
