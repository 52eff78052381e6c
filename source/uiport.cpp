/*
 * Keeps one process-wide port pointer; while it is null, get() returns the same static inert
 * object.
 */
#include "uiport.h"

namespace {

CUiPort*& installedPort() {
    static CUiPort* port = nullptr;
    return port;
}

}  // namespace

CUiPort& CUiPort::get() {
    static CUiPort inert;
    CUiPort* port = installedPort();
    return port ? *port : inert;
}

void CUiPort::install(CUiPort* port) {
    installedPort() = port;
}
