#pragma once
// Names of the riding kinds as the vehicle table writes them; a name's index is its kind number.
constexpr int kRidingKindCount = 20;

extern const char* const RidingKindNames[kRidingKindCount];
