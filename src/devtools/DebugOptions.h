#pragma once
// The developer's diagnostic switches, read once at start-up from "debugoptions.xml" in the current
// folder: <options><option name="use_log_file" enable="yes"/>...</options>. The bits are kept, but
// this client takes the ordinary path for every one of them: the queries answer false.
#include <cstdint>
#include <string>

struct DebugOptions {
    static constexpr int kBitCount = 23;
    // Bit n of word 0 is option n of OptionName; word 1 holds none.
    uint32_t words[2] = {0, 0};
    bool Has(int bit) const { return bit >= 0 && bit < 32 && (words[0] >> bit) & 1u; }
};

// The option of a bit ("use_log_file" for 0 ... "use_disable_giant_woman" for 22); null outside them.
const char* DebugOptionName(int bit);
DebugOptions& GetDebugOptions();
// Clears the bits, then sets those the file enables. False when the file is missing, is no XML or
// has no "options" at its top (every option stays off). file: tests name another file.
bool LoadDebugOptions(DebugOptions& options, const std::string& file = "debugoptions.xml");
bool IsDebugOptionSet(const DebugOptions& options, int bit);
bool IsAnyRaceDisabled(const DebugOptions& options);
