#pragma once
// Places and facings a message carries, checked against the world before anything moves there.
#include <cstdint>

// A position from the server outside the world (or not finite): reported with bug report 601; true
// when the message must not move anything there.
bool MessagePositionRefused(uint32_t opcode, float x, float y, float z);
// Angles (radians) that are not finite or beyond any turn a message means: reported as above.
bool MessageAnglesRefused(uint32_t opcode, float x, float y, float z);
