#pragma once
namespace platform {
// Hands freed heap memory back to the system (the designer does it once a second).
void TrimWorkingSet();
} // namespace platform
