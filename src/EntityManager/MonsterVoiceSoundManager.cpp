#include "EntityManager/MonsterVoiceSoundManager.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/EntityInfoSpriteInWorldMgr.h"
#include "Interface3/MainInterface/MainInterface3.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "Interface3/MainInterface/SetFileManager.h"

CMonsterVoiceSoundManager::CMonsterVoiceSoundManager() = default;
CMonsterVoiceSoundManager::~CMonsterVoiceSoundManager() = default;

int CMonsterVoiceSoundManager::Load(const char* fileName) { return m_table.Load(fileName); }

void CMonsterVoiceSoundManager::PlayTalkVoice(EntityKey key, int situation) {
    const TalkVoiceRecord* line = FindTalkLine(key.type, situation);
    if (!line) return;
    std::string speaker;
    if (EntityScriptManager* scripts = EntityScriptManager::GetInstance())
        if (const CEntityScript* script = scripts->FindScript(key.type)) speaker = script->Name;
    const std::string text = line->dialogText[0] + line->dialogText[1] + line->dialogText[2];
    if (line->chattingText)
        if (CChatWindows* chat = CChatWindows::GetInstance())
            chat->AddChatLine(kTalkChatType, text, speaker, int(key.id), false, false, false, nullptr, nullptr, 0);
    if (line->balloon)
        if (CUIMgr* ui = CUIMgr::GetInstance())
            if (auto* world =
                    dynamic_cast<CEntityInfoSpriteInWorldMgr*>(ui->FindWindowById(CEntityInfoSpriteInWorldMgr::kWindowId)))
                world->AddChatBubble(kTalkChatType, int(key.id), text.c_str(), true);
    if (line->image)
        if (MainInterfaceClass* main = GetMainInterface())
            if (CQuestItemDisplayer* frame = main->GetMonsterTalkDisplayer()) {
                frame->titled = true;
                frame->SetBackground("npcquest_frame_new_bg01.qtx", "npcquest_frame_new_bg02.qtx");
                frame->SetImage(line->imageName.c_str());
                frame->xOffset = SetFileScreenWidth() / 2;
                frame->ShowTitledMessage(speaker.c_str(), text.c_str(), 8.0f, 14, 1);
            }
    // A voice name from the table is a bare file name of the voice folder; anything else is not played.
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    if (!sound || !NuvorSoundSystem::IsBareName(line->voiceWavName)) return;
    std::string file = kVoiceFolder + line->voiceWavName;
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
    switch (voiceState) {
        case kVoiceIdle: voiceState = playing ? kVoiceStarted : kVoiceIdle; break;
        case kVoiceStarted:
        case kVoicePlaying: voiceState = playing ? kVoicePlaying : kVoiceEnded; break;
        default: voiceState = playing ? kVoiceEnded : kVoiceIdle; break;
    }
}

void CMonsterVoiceSoundManager::Update() {
    UpdateVoiceState();
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->RestoreDuckedVolumes(voiceState);
}
