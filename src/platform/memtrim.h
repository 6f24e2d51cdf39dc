#pragma once
namespace platform {
// Hands freed heap memory back to the system (the designer does it once a second).
void TrimWorkingSet();
// From here on freed memory, large blocks included, stays with the program
// for its next allocations until TrimWorkingSet hands it back, instead of
// going back to the system at each free: an edit of a large card frees and
// takes again blocks of a few megabytes at every step, and fresh pages cost
// more than the work on them.
void KeepFreedMemoryUntilTrimmed();
} // namespace platform
