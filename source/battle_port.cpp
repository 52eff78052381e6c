/*
 * Keeps one process-wide port pointer and answers with an inert default object whenever that
 * pointer is null.
 */
#include "battle_port.h"

namespace {

BattlePort*& installedPort() {
    static BattlePort* port = nullptr;
    return port;
}

}  // namespace

BattlePort& BattlePort::get() {
    static BattlePort inert;
    BattlePort* port = installedPort();
    return port ? *port : inert;
}

void BattlePort::install(BattlePort* port) {
    installedPort() = port;
}

bool BattlePort::isInstalled() {
    return installedPort() != nullptr;
}
