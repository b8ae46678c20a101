#pragma once
// The one-to-one talk messages of the chat group (0x1F16-0x1F1A, the whisper windows of window 25),
// the presence notice (0x1F0E) and the guild notices that concern other players too (founding and
// removal of guilds, members joining, leaving and seceding, alliances, relations, grade authority).
#include "Network/Disposer.h"

// The text of a talk line notice (0x1F19) may be this long; longer texts are cut.
inline constexpr int kTalkLineTextMax = 970;

void RegisterTalkNoticeProtocols(CDisposer& core);
