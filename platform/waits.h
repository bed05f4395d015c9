#pragma once
// Waiting on the window thread. Everything here except sleepMs pumps the
// event loop, so clicks (Stop, Cancel), socket events and timer ticks run
// inside a wait. Milliseconds throughout (64-bit), measured on the installed clock
// (platform/clock.h); each slice that blocks for events blocks in real time.
// GUI thread only.
#include <QtGlobal>
#include <functional>

namespace platform {

// A plain pause: no events are handled.
void sleepMs(qint64 ms);

// Handles every pending event, user input included.
void pumpEvents();

// Pumps events for the full time given.
void waitMs(qint64 ms);

// Pumps events, sleeping until either an event arrives (data, a click, a
// tick) or at most maxMs pass. The polling loops use it in place of a fixed
// sleep so that they wake as soon as bytes arrive.
void pumpEventsFor(qint64 maxMs);

// Pumps events until done() is true or timeoutMs pass; returns done().
bool waitUntil(const std::function<bool()>& done, qint64 timeoutMs);

// How many of these waits are pumping events right now: an event handler
// runs inside a wait (an exchange or a view loop is pending) when it is
// above 0, and from the top-level event loop when it is 0.
int pumpDepth();

}  // namespace platform
