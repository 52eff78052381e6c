/*
 * Holds one CBattlePort pointer in a function-local static, and get falls back to a default object
 * while it is null.
 */
#include "battleport.h"

namespace {

CBattlePort*& installedPort() {
    static CBattlePort* port = nullptr;
    return port;
}

}  // namespace

CBattlePort& CBattlePort::get() {
    static CBattlePort inert;
    CBattlePort* port = installedPort();
    return port ? *port : inert;
}

void CBattlePort::install(CBattlePort* port) {
    installedPort() = port;
}

bool CBattlePort::isInstalled() {
    return installedPort() != nullptr;
}
