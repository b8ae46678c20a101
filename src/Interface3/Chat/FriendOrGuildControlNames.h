#pragma once
// The friend-or-guild recipient picker finds its list control by this name in its layout.
inline constexpr char kFriendOrGuildListControlName[] = "FRIENDORGUILD";
