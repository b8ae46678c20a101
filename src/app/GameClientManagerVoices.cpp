// System voices and the voices of texts, each with a minimum replay interval.
#include "app/GameClientManager.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "utility/OptionConfig.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManagerVoices.h"
#include "app/state/NuvorSystem.h"
#include "effectengine/BgmMgr.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <map>
#include <string>

namespace {

// Content switch numbers for ContentOn. System voices, chat-text voices and numbered text voices
// each have their own, so turning one off leaves the others speaking.
constexpr int kContentSystemVoices = 55;
constexpr int kContentVoiceOfChatText = 68;
constexpr int kContentTextVoices = 100;
// Silences nothing by itself: while it is on, PlayTextVoice checks the replay intervals of the
// whole text table, not just the requested voice's.
constexpr int kContentOneTextVoiceAtATime = 110;

// Compared with the bare file name from the text table, before the folder and the voice set are
// put in front.
constexpr const char* kDuckingVoice = "m_voice_70315.wav";
constexpr float kDuckSeconds = 11.0f;

// Replay state of one sound file; the interval is in seconds and counts from the start of the last
// play, not from its end.
struct VoiceEntry {
    float interval = 0.0f;
    double lastPlay = 0.0;  // frame-clock seconds; 0 = never played
};

// The built flag is kept apart from the entries because a table may be built and still be empty.
struct VoiceTable {
    std::map<std::string, VoiceEntry> entries;
    bool built = false;
};

// The keys differ: system voices are stored under their path with folder and extension, text
// voices under the bare file name.
VoiceTable g_systemVoices;
VoiceTable g_textVoices;

// Minimum replay intervals of sys_voice01 .. sys_voice35.
constexpr float kSystemVoiceIntervals[35] = {
    1.8f, 1.4f, 1.4f, 1.8f, 1.8f, 1.8f, 1.8f, 1.4f, 1.8f, 1.8f, 1.4f, 1.4f,  // 01-12
    1.4f, 1.8f, 1.4f, 1.4f, 1.4f, 1.4f, 1.8f, 1.8f, 1.8f, 1.8f, 1.8f, 1.8f,  // 13-24
    1.8f, 1.8f, 2.1f, 1.8f, 2.6f, 2.6f, 2.1f, 1.8f, 2.6f, 1.8f, 1.8f,        // 25-35
};

// Callers take one reading and use it both for the interval check and for the new lastPlay.
double Now() {
    if (NuvorSystemClass* clock = NuvorSystemClass::GetInstance()) return clock->GetElapsedTime();
    return GetPerformanceTime();
}

using contents::ContentOn;

// With interval 1.8 and lastPlay 10.0, a call at 11.5 is refused and one at 12.0 passes. The zero
// test lets a voice speak for the first time while the clock itself is still below the interval.
bool MayReplay(const VoiceEntry& e, double now) { return e.lastPlay == 0.0 || now >= e.lastPlay + e.interval; }

void BuildTextVoices() {
    if (g_textVoices.built) return;
    g_textVoices.built = true;
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return;
    texts->ForEachTextVoice([](const std::string& woman, const std::string& man, float maxTime) {
        // emplace keeps an existing entry, so a file named by several texts has the interval of
        // the first one visited.
        if (!woman.empty()) g_textVoices.entries.emplace(woman, VoiceEntry{maxTime, 0.0});
        if (!man.empty()) g_textVoices.entries.emplace(man, VoiceEntry{maxTime, 0.0});
    });
}

// The chosen voice set: true for the female voice; false when the options forbid text voices.
bool ChooseTextVoice(int content, bool& female) {
    COptionConfig* options = COptionConfig::GetInstance();
    if (!options || !options->systemVoice || !ContentOn(content)) return false;
    if (!options->voiceSet1 && !options->voiceSet2) return false;
    // With both voice sets ticked the female one wins; the male one speaks only when it is ticked
    // alone.
    female = options->voiceSet2;
    return true;
}

int PlayTextVoiceFile(const std::string& name, bool female, VoiceEntry& entry, double now) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (!sound) return -1;
    const std::string path = std::string("SystemVoice\\") + (female ? "women\\" : "man\\") + name;
    const int result = sound->PlaySound(path.c_str(), false, 0.0f);
    // Stamped whatever PlaySound returned, so a sound that failed to start waits out its interval
    // too. Without a sound system the stamp stays untouched.
    entry.lastPlay = now;
    return result;
}

}  // namespace

void GameClientManagerClass::LoadSystemVoices() {
    if (g_systemVoices.built) return;
    char name[64];
    for (int i = 0; i < 35; ++i) {
        // Index 0 gives "SystemVoice\sys_voice01.wav", so the interval array must stay in
        // file-number order.
        std::snprintf(name, sizeof name, "SystemVoice\\sys_voice%02d.wav", i + 1);
        g_systemVoices.entries[name] = VoiceEntry{kSystemVoiceIntervals[i], 0.0};
    }
    g_systemVoices.built = true;
}

int GameClientManagerClass::PlaySystemVoice(const char* name) {
    if (!g_systemVoices.built) LoadSystemVoices();
    // The null test has to come before the lookup, which builds a std::string from the name.
    if (!m_bVoicesOn || !ContentOn(kContentSystemVoices) || !name) return -1;
    auto it = g_systemVoices.entries.find(name);
    if (it == g_systemVoices.entries.end()) return -1;
    const double now = Now();
    if (!MayReplay(it->second, now)) return -1;
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (!sound) return -1;
    const int result = sound->PlaySound(name, false, 0.0f);
    it->second.lastPlay = now;
    return result;
}

int GameClientManagerClass::PlayTextVoice(int textNumber) {
    BuildTextVoices();
    bool female = false;
    if (!ChooseTextVoice(kContentTextVoices, female)) return -1;
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return -1;
    // The second argument picks the set: 0 for the female file, 1 for the male one.
    const std::string name = texts->GetVoiceById(textNumber, female ? 0 : 1);
    if (name.empty()) return -1;
    auto it = g_textVoices.entries.find(name);
    if (it == g_textVoices.entries.end()) return -1;

    const double now = Now();
    // A voice that never replays (interval 0 or less) blocks for good once it has played.
    auto blocks = [now](const VoiceEntry& e) { return e.lastPlay != 0.0 && (e.interval <= 0.0f || !MayReplay(e, now)); };
    // With the switch on, a 5-second voice started at 100.0 refuses any other text voice until
    // 105.0; with it off, only the requested voice's own entry counts.
    if (ContentOn(kContentOneTextVoiceAtATime)) {
        for (const auto& [other, entry] : g_textVoices.entries)
            if (blocks(entry)) return -1;
    } else if (blocks(it->second)) {
        return -1;
    }

    // Placed after the refusals above, so a voice held back by its interval does not lower the
    // music.
    if (CBgmMgr* music = CBgmMgr::GetInstance(); music && name == kDuckingVoice) {
        const COptionConfig* options = COptionConfig::GetInstance();
        // A share of the full level: 36 of 100 starts the music at 0.36, not at silence.
        const float level = options ? float(options->musicVolume) / 100.0f : 1.0f;
        music->DuckMusic(kDuckSeconds, level, true);
    }
    return PlayTextVoiceFile(name, female, it->second, now);
}

// Follows PlayTextVoice but finds the voice by the text itself. Only this voice's own interval is
// checked, whatever switch 110 says, and the music is not ducked.
int PlayVoiceForText(const std::string& text) {
    BuildTextVoices();
    bool female = false;
    if (!ChooseTextVoice(kContentVoiceOfChatText, female)) return -1;
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts) return -1;
    const std::string name = texts->GetVoiceByText(text, female ? 0 : 1);
    if (name.empty()) return -1;
    auto it = g_textVoices.entries.find(name);
    if (it == g_textVoices.entries.end()) return -1;
    const double now = Now();
    if (!MayReplay(it->second, now)) return -1;
    return PlayTextVoiceFile(name, female, it->second, now);
}

int GameClientManagerClass::PlayMessageVoice(const std::string& text) { return PlayVoiceForText(text); }

void GameClientManagerClass::PlayPendingVoice() {
    CTextMgr* texts = CTextMgr::GetInstance();
    if (!texts || texts->PendingVoiceNumber == -1) return;
    const int number = texts->PendingVoiceNumber;
    // Cleared before the switch is tested and before playing, so a request gets one attempt: a
    // voice refused now is dropped, not tried again on the next call.
    texts->PendingVoiceNumber = -1;
    if (ContentOn(kContentTextVoices)) PlayTextVoice(number);
}

// Clears the built flags with the entries, so the next voice call fills its table again and past
// plays no longer block anything.
void ResetVoiceTables() {
    g_systemVoices = VoiceTable{};
    g_textVoices = VoiceTable{};
}
