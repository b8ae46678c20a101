#pragma once
// The map-login road: the pending list of step opcodes the gate hello appends, and the counter of
// the step the game frame is at. Main thread only.
#include <cstdint>
#include <vector>

// Appends the twenty map-login steps in their fixed order; the list is never emptied, so every
// gate hello of a run appends twenty more.
void AppendMapLoginSteps();
// The opcode at that index of the pending list; 0 when the index is at or past its end.
uint32_t GetLoginStep(int index);
int GetLoginStepCount();

int GetLoginStepCounter();
void AdvanceLoginStepCounter();
void ResetLoginStepCounter();

// Set after a fatal login error; loaders stop their work while it is set.
extern bool ApplicationStopFlag;
