#pragma once
// The map-login road: the list of step opcodes the gate hello sets, and the index of the step the
// order engine sends next. Main thread only.
#include <cstdint>

// Sets the list to the twenty map-login steps in their fixed order; every gate hello of a run sets
// the same twenty.
void BuildLoginStepList();
// The step index back to the first step (a new character list).
void ResetLoginStepIndex();
int GetLoginStepIndex();
void AdvanceLoginStepIndex();
// The opcode at that index of the list; 0 when the list is empty or the index is outside it.
uint32_t GetLoginStepCode(int index);
// Entries in the list (20 once built, 0 before).
int GetLoginStepCount();

// Set after a fatal login error; loaders stop their work while it is set.
extern bool ApplicationStopFlag;
// The value the map-login answers leave for the failure report (the item page of the item steps).
extern int32_t LoginExtraValue;
