#pragma once
// The voice tables of the application object live until the process ends; tests start afresh.
void ResetVoiceTables();
