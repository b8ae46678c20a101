#pragma once
// Developer trace, the fixed question text of the quest window and the login flow's web requests.
#include <cstdint>

// Console variable choosing where DeveloperTrace writes: 4 chat and debugger output, 2 chat,
// 1 debugger output, anything else nowhere.
extern const char* const kDeveloperTraceVariable;
// Console variable that, set, traces the frame rate each second and what each frame (screen) cost.
extern const char* const kFrameRateTraceVariable;

void DeveloperTrace(const char* text);
// The same trace to the debugger output only (level 1), never the chat: for what the chat
// itself shows, which would otherwise trace its own trace line. Control characters are written as '?',
// so a line from another player cannot start a trace line of its own.
void DeveloperTraceToDebugger(const char* text);

// The quest window's "move to the quest NPC?" question in the ANSI code page; returns buffer.
char* GetQuestMoveQuestionText(char* buffer, uint32_t size);

// The login flow's web requests: HttpPostRequest with the same arguments and result.
int PostLoginRequest(const char* address, char* replyBuffer, uint32_t replySize, const char* body);
