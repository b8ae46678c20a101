#pragma once
// The quest alarm list finds its tree control by this name in its layout.
inline constexpr char kQuestAlarmTreeControlName[] = "AlramInfoTree";
