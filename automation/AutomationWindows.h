#pragma once
// The special-measurement and recording windows as the front panel sees
// them. The program registers them once at start-up, before the front panel
// runs; tests that drive those windows through the front panel do the same.
// GUI thread only.

// Registers the windows with the front panel; calling it again does nothing
// more.
void registerAutomationWindows();
