#pragma once
#include <chrono>

// Lets other processes and threads catch up: handles the pending events,
// waits `pause`, then handles what arrived meanwhile. Without an application
// object it only waits.
void Settle(std::chrono::milliseconds pause = {});
