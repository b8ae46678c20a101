/*
 * Says a talk line for an entity and follows its voice, so that the sounds lowered for it can be
 * raised again. PlayTalkVoice picks the line, shows its text and starts the voice, leaving the
 * file name and channel in shared members. Update reads those members to advance the voice state
 * and passes that state to the sound system, so it has to run regularly while a voice plays.
 */
#include "EntityManager/MonsterVoiceSoundManager.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "utility/ScreenPort.h"

CMonsterVoiceSoundManager::CMonsterVoiceSoundManager() = default;
CMonsterVoiceSoundManager::~CMonsterVoiceSoundManager() = default;

int CMonsterVoiceSoundManager::Load(const char* fileName) { return m_table.Load(fileName); }

void CMonsterVoiceSoundManager::PlayTalkVoice(EntityKey key, int situation) {
    const TalkVoiceRecord* line = FindTalkLine(key.type, situation);
    if (!line) return;
    // Stays empty when the type has no script; the line is still shown.
    std::string speaker;
    if (EntityScriptManager* scripts = EntityScriptManager::GetInstance())
        if (const CEntityScript* script = scripts->FindScript(key.type)) speaker = script->Name;
    // The three parts are joined without a separator, so any space between them must come from the
    // table.
    const std::string text = line->dialogText[0] + line->dialogText[1] + line->dialogText[2];
    screens::SpokenLine spoken;
    spoken.chatType = kTalkChatType;
    spoken.entityId = int(key.id);
    spoken.speaker = speaker;
    spoken.text = text;
    spoken.chat = line->chattingText != 0;
    spoken.bubble = line->balloon != 0;
    spoken.picture = line->image != 0;
    spoken.image = line->imageName;
    screens::ShowSpokenLine(spoken);
    // Who speaks to the player is drawn whatever the draw budgets.
    if (g_pSceneGraph) g_pSceneGraph->NoteActsOnPlayer(key);
    // A voice name from the table is a bare file name of the voice folder; anything else is not played.
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    // The text has been shown by this point, so a line without a usable voice name is still read
    // by the player.
    if (!sound || !NuvorSoundSystem::IsBareName(line->voiceWavName)) return;
    std::string file = kVoiceFolder + line->voiceWavName;
    // A new voice replaces the tracked one. Both name and channel are kept because
    // UpdateVoiceState accepts either as proof that the voice is still heard.
    voiceFile = file;
    voiceHandle = sound->PlaySoundDucked(file, false, 0.0f);
}

void CMonsterVoiceSoundManager::UpdateVoiceState() {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    bool playing = false;
    if (sound) {
        std::string file = voiceFile;
        playing = sound->IsChannelActive(voiceHandle) || (!file.empty() && sound->IsSoundPlaying(file));
    }
    // For updates that find the voice playing, playing, silent, silent, the state runs 1, 2, 3, 0.
    // A voice heard by a single update goes from 1 straight to 3. Without a sound system it counts
    // as silent and the state winds down to idle.
    switch (voiceState) {
        case kVoiceIdle: voiceState = playing ? kVoiceStarted : kVoiceIdle; break;
        case kVoiceStarted:
        case kVoicePlaying: voiceState = playing ? kVoicePlaying : kVoiceEnded; break;
        default: voiceState = playing ? kVoiceEnded : kVoiceIdle; break;
    }
}

void CMonsterVoiceSoundManager::Update() {
    // The state moves first, so the end of a voice reaches the sound system in the same update
    // that notices it.
    UpdateVoiceState();
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->RestoreDuckedVolumes(voiceState);
}
