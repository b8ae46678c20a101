#pragma once
// Skill result codes as chat lines: 1-33 come from the server, negative codes from the client's own
// checks. Some codes also play a system voice.

// The text number of a code (0 for -94, which posts an empty line; -1 for a code without a text)
// and its voice file (null when it has none).
int GetSkillErrorText(int code);
const char* GetSkillErrorVoice(int code);
// Posts the code's line (message type 10) and plays its voice; -1 when there are no chat windows.
int ShowSkillError(int code);
