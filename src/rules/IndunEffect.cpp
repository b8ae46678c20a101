/*
 * Presents a dungeon's events as voice lines, music, centred images and effects placed in the
 * world. The constructor fills the sound, music and image tables, and the other methods pick from
 * them by index, so the order of the name tables is part of the code's contract. Update drives
 * everything: it steps the overlay and the effects and works off the queues, where voice lines
 * play one after another and music waits until they are finished. Placed effects are remembered by
 * id so that they can be stopped together later.
 */
#include "rules/IndunEffect.h"

#include "Actor/Physics.h"
#include "app/GameClientManager.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Etc/EffectEngine/Src/EffectInstance.h"
#include "utility/ImageRegistry.h"
#include "effectengine/BgmMgr.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "rules/IndunSystem.h"
#include "utility/ClientRoot.h"

#include <cstdlib>

// Shared by all instances. It starts at 0, outside the 1 to 3 that are shown, so the first
// countdown number always differs from it.
int CIndunEffect::s_lastCountdown = 0;

namespace {

constexpr const char* kSoundFolder = "instantdungeon\\";
// Carries its folder already because it is played directly, while the names in the lists below get
// theirs in the constructor.
constexpr const char* kCountSound = "instantdungeon\\elemental_count.wav";

// The position of a row is the list number given to PlayRandomSound; ShowStageEvent relies on rows
// 8, 9 and 10. The constructor indexes the rows without a bounds check, so there must be at least
// kSoundLists of them.
const std::vector<std::vector<const char*>> kSoundNames = {
    {"elemental_lobby01.wav", "elemental_lobby02.wav", "elemental_lobby03.wav"},
    {"elemental_alldie01.wav", "elemental_alldie02.wav", "elemental_alldie03.wav"},
    {"elemental_special01.wav", "elemental_special02.wav", "elemental_special03.wav"},
    {"Booster_Nomal_Reinforce_Success.wav"},
    {"elemental_ramdom01.wav", "elemental_ramdom02.wav", "elemental_ramdom03.wav"},
    // The data names it so; played as it stands.
    {"elemental_switch.wav.wav"},
    {"elemental_stageclear01.wav", "elemental_stageclear02.wav", "elemental_stageclear03.wav"},
    {"elemental_ready01.wav", "elemental_ready02.wav", "elemental_ready03.wav"},
    {"ele_vox_stageclear.wav"},
    {"ele_vox_gameover.wav"},
    {"ele_vox_dungeonclear.wav"},
    {"elemental_enter.wav"},
    {"elemental_fail.wav"},
};

// Same rule as for the sounds: the row is the list number, and kMusicLists must not exceed the
// rows. These names get no folder.
const std::vector<std::vector<const char*>> kMusicNames = {
    {"elemental_indun_enter.mp3"},
    {"elemental_indun_boss.mp3"},
    {"elemental_indun_01.mp3", "elemental_indun_02.mp3", "elemental_indun_03.mp3", "elemental_indun_04.mp3",
     "elemental_indun_05.mp3"},
};

// Maps an image slot to its file. Slots 1 to 5 match the number they show, which lets
// UpdateCountdown pass the seconds directly, and slots 9 to 18 hold the digits 0 to 9: slot 12
// gives edungeon_imgtext_3.qtx. Any number without a case gets the lobby image.
std::string IndunImageFile(int n) {
    if (n == 0) return "EDungeon_StageStart.qtx";
    if (n >= 1 && n <= 5) return "EDungeon_Font" + std::to_string(n) + ".qtx";
    if (n == 6) return "EDungeon_StageClear.qtx";
    if (n == 7) return "EDungeon_GameOver.qtx";
    if (n == 8) return "EDungeon_DungeonClear.qtx";
    if (n >= 9 && n <= 18) return "edungeon_imgtext_" + std::to_string(n - 9) + ".qtx";
    if (n == 19) return "edungeon_imgtext_stage.qtx";
    return "edungeon_imgtext_lobby.qtx";
}

void IndunStartSound(const std::string& name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name.c_str(), false, 0.0f);
}

// Without a sound system nothing counts as playing, so the queue drains by one entry per update
// and cannot block the music.
bool IndunSoundPlaying(std::string name) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    return sound && sound->IsSoundPlaying(name);
}

// A missing texture measures 0, so the layout sums still work.
int IndunTextureWidth(gfx::Texture* texture) { return texture ? int(texture->Width()) : 0; }
int IndunTextureHeight(gfx::Texture* texture) { return texture ? int(texture->Height()) : 0; }

}  // namespace

CIndunEffect::CIndunEffect()
    : overlay(std::make_unique<IndunImageOverlay>()), effectList(std::make_unique<CEntityEffectList>(this)) {
    for (int n = 0; n < kSoundLists; ++n)
        for (const char* name : kSoundNames[size_t(n)]) soundLists[n].push_back(std::string(kSoundFolder) + name);
    for (int n = 0; n < kMusicLists; ++n)
        for (const char* name : kMusicNames[size_t(n)]) musicLists[n].push_back(name);
    for (int n = 0; n < kImages; ++n) {
        std::string path = ClientRoot() + "\\bitmaps\\interface4\\Enchant\\" + IndunImageFile(n);
        const ResHandle handle = CUITextureMgr::LoadTexture(path, CUITextureMgr::kTextureLoadKind);
        // An image that fails to load leaves a null slot, and the remaining images are still
        // loaded.
        images[n] = handle.IsNull() ? nullptr : CUITextureMgr::TextureOfHandle(handle);
    }
    PlayBgm(std::string(), 0);
}

CIndunEffect::~CIndunEffect() {
    // The effects are stopped before their list goes. The list was built with a pointer to this
    // object, so it is released here while the other members still exist.
    if (effectList) effectList->Stop(-1, false);
    effectList.reset();
    positionEffects.clear();
    overlay.reset();
    PlayBgm(std::string(), 0);
    soundQueue.clear();
    musicQueue.clear();
}

void CIndunEffect::Render() {
    if (overlay) overlay->Draw();
    if (effectList && effectList->GetCount() > 0) effectList->Render();
}

void CIndunEffect::Update(float dt) {
    displayTime += dt;
    if (overlay) overlay->Step();
    ProcessQueues();
    // dt reaches displayTime alone. The overlay moves one step per call and the effects get a
    // fixed 1.0, so their speed follows the number of updates.
    if (effectList && effectList->GetCount() > 0) effectList->Update(1.0f);
}

void CIndunEffect::PlayRandomSound(int list) {
    if (list < 0 || list >= kSoundLists || soundLists[list].empty()) return;
    const std::string& name = soundLists[list][size_t(std::rand()) % soundLists[list].size()];
    // The front of the queue is the sound now playing. Into an empty queue the sound must be
    // started here, because ProcessQueues starts a sound only after removing a finished one.
    if (soundQueue.empty()) IndunStartSound(name);
    soundQueue.push_back(name);
}

void CIndunEffect::PlayRandomMusic(int list) {
    // Comes before the range check, so an invalid list number still makes this call and then
    // queues nothing.
    PlayBgm(std::string(), 0);
    if (list < 0 || list >= kMusicLists || musicLists[list].empty()) return;
    musicQueue.push_back(musicLists[list][size_t(std::rand()) % musicLists[list].size()]);
}

// With A and B queued, calls return while A plays; when it ends A is removed and B started. After
// B ends the queue is empty, and the next call starts the waiting music.
void CIndunEffect::ProcessQueues() {
    if (soundQueue.empty()) {
        if (!musicQueue.empty()) {
            PlayBgm(musicQueue.front(), 1);
            musicQueue.pop_front();
        }
        return;
    }
    if (IndunSoundPlaying(soundQueue.front())) return;
    soundQueue.pop_front();
    if (!soundQueue.empty()) IndunStartSound(soundQueue.front());
}

void CIndunEffect::ShowImage(int image) {
    // Cleared before the texture is checked, so a missing image still takes the previous one off
    // the screen.
    overlay->Clear();
    gfx::Texture* texture = GetImage(image);
    if (!texture) return;
    // Centred across the screen and around a quarter of its height: at 1920 by 1080, a 400 by 100
    // image lands at 760, 220.
    const int x = g_ScreenWidth / 2 - IndunTextureWidth(texture) / 2;
    const int y = g_ScreenHeight / 4 - IndunTextureHeight(texture) / 2;
    overlay->Add(texture, float(x), float(y), 0.0f, 0.0f, kFadeStep);
}

// Puts the caption and the number side by side as one centred group. It adds to the overlay
// without clearing it, unlike ShowImage. Numbers of 1000 and more keep digits at 0 and show the
// caption alone.
void CIndunEffect::ShowStageNumber(int number) {
    if (number <= 0) return;
    int digits = 0;
    if (number < 1000) digits = number < 10 ? 1 : number < 100 ? 2 : 3;
    gfx::Texture* caption = images[kStageCaption];
    // The width is estimated from the digit 0 for every place, while the drawing below advances by
    // each digit's own width.
    const int total = digits * IndunTextureWidth(images[kFirstDigit]) + IndunTextureWidth(caption);
    float x = float(g_ScreenWidth / 2 - total / 2);
    const float y = float(g_ScreenHeight / 4 - IndunTextureHeight(caption) / 2);
    overlay->Add(caption, x, y, 0.0f, 0.0f, kFadeStep);
    x += float(IndunTextureWidth(caption));
    int power = 1;
    for (int d = 1; d < digits; ++d) power *= 10;
    int rest = number;
    // Takes the digits from the left: for 47 power starts at 10, giving 4 with rest 7, then at 1
    // giving 7. Dividing 1 by 10 yields 0 and ends the loop.
    for (; power >= 1 && digits > 0; power /= 10) {
        gfx::Texture* digit = images[kFirstDigit + rest / power];
        rest %= power;
        overlay->Add(digit, x, y, 0.0f, 0.0f, kFadeStep);
        x += float(IndunTextureWidth(digit));
    }
}

void CIndunEffect::ShowStageEvent(int event) {
    // Restarted for every event, including those that show nothing.
    displayTime = 0.0f;
    switch (event) {
        case 1: ShowImage(0); break;
        case 3: PlayRandomSound(8); ShowImage(6); break;
        case 4: PlayRandomSound(9); ShowImage(7); break;
        case 7: PlayRandomSound(10); ShowImage(8); break;
        default: break;
    }
}

void CIndunEffect::UpdateCountdown() {
    const CIndunSystem* dungeon = ActiveIndun();
    if (!dungeon || dungeon->GetStageState() != 0) return;
    const int seconds = int(dungeon->GetRemainingSeconds());
    // This runs repeatedly within the same second, so a number already shown is skipped. After 3,
    // 2, 1 the stored value is 1, and a new countdown from 3 is shown again.
    if (seconds < 1 || seconds > 3 || seconds == s_lastCountdown) return;
    s_lastCountdown = seconds;
    // Played past the queue, so the tick is not held back by a voice line still playing.
    IndunStartSound(kCountSound);
    ShowImage(seconds);
}

// The upper 16 bits of the type word choose the effect: 0x00040012 is kind 4 and goes on to the
// monster's grade, so grade 4 gives 206. A missing script, or one that is not a monster's, gives
// -1, and the caller then does nothing.
int CIndunEffect::PositionEffectSubtype(uint32_t typeWord) {
    switch (typeWord >> 16) {
        case 4: {
            EntityScriptManager* scripts = EntityScriptManager::GetInstance();
            const auto* monster = dynamic_cast<const CMonsterScript*>(scripts ? scripts->FindScript(typeWord) : nullptr);
            if (!monster) return -1;
            switch (monster->Grade) {
                case 0: return 208;
                case 1: case 4: case 9: return 206;
                case 2: case 3: case 5: case 6: case 7: case 8: return 207;
                default: return -1;  // an unknown grade shows nothing
            }
        }
        case 5: return 209;
        case 49: return 210;
        default: return -1;
    }
}

void CIndunEffect::OnPositionEffect(const IndunPositionEffect& answer) {
    const int subtype = PositionEffectSubtype(answer.typeWord);
    if (subtype < 0) return;
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    GameEffectInfo info;
    // An effect needs a table entry with an id other than -1; without it neither adding nor
    // removing happens.
    const bool described = table && table->GetEtcEffect(kEffectGroup, subtype, info) && info.id != -1;
    if (answer.op == 1) {
        Vector3 point(answer.x, answer.y, answer.z);
        PhysicsClass* physics = PhysicsClass::GetInstance();
        if (physics && g_pPlayerEntity) physics->SnapToGround(g_pPlayerEntity->key, point, nullptr, 1000);
        if (!described || !effectList) return;
        // The offset is applied before the id is stored, and removal adds it in the same way, so
        // both sides name the same effect. Id 500 with offset 2 becomes 502.
        info.id += answer.effectOffset;
        positionEffects.push_back({info.id, subtype});
        CreateEffectAtPosition(point.x, point.y, point.z, 3, info, effectList.get());
        return;
    }
    if (!described || !effectList) return;
    info.id += answer.effectOffset;
    // Every op other than 1 removes. The effect is named by its id in the upper 16 bits, so 502
    // becomes 32899072. The entry in positionEffects stays until ClearPositionEffects.
    StopEntityEffect(effectList.get(), int(uint32_t(info.id) << 16), 1);
}

void CIndunEffect::ClearPositionEffects() {
    CGameEffectTable* table = CGameEffectTable::GetInstance();
    for (const PositionEffect& effect : positionEffects) {
        GameEffectInfo info;
        // The lookup only confirms that the effect is still described; the stop uses the stored
        // id, which already includes the offset.
        if (table && table->GetEtcEffect(kEffectGroup, effect.subtype, info) && info.id != -1 && effectList)
            StopEntityEffect(effectList.get(), int(uint32_t(effect.effectId) << 16), 1);
    }
    // Emptied even if the table or the effect list was missing and nothing could be stopped.
    positionEffects.clear();
}
