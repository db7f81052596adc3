/*
 * A zero or negative pause skips the sleep and the second round of event handling, so the default
 * only drains what is already pending.
 */
#include "Settle.h"

#include <QCoreApplication>

#include <thread>

namespace {
void processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
} // namespace

void Settle(std::chrono::milliseconds pause)
{
    processEvents();
    if (pause.count() > 0) {
        std::this_thread::sleep_for(pause);
        processEvents();
    }
}
