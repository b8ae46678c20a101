/*
 * Runs one player's fishing, from stepping into the zone to reeling in, for the local player as
 * well as for others. Server news of a cast, bite, catch or stop reaches the On methods, which
 * request the matching state; OnStateBegin and OnStateEnd then handle the sounds, the rod offset
 * and a bite that came too early. The fishing flag spans the round, from OnCastStart until a
 * catch, a stop or the end of the reel-in. In these steps texts and window messages are for the
 * local player alone, while state changes apply to whoever owns the manager.
 */
#include "MiniGame/FishManager.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTerrainManager.h"
#include "EntityObject/PlayerEntity.h"
#include "MiniGame/CharacterTypeIndex.h"
#include "app/state/DeveloperTrace.h"
#include "Network/SharedPackers.h"
#include "Network/WorldMessageKit.h"
#include "item/EquipManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"
#include "platform/Random.h"
#include "tables/ItemFishingTable.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cmath>

namespace {

// Looks the terrain manager up on every call instead of keeping it, so this object can exist
// before the terrain does. Without a terrain each query returns false and the caller's height
// keeps its value.
class EngineGround : public CFishManager::Ground {
public:
    bool Loaded() const override { return NuvorTerrainManager::GetInstance() != nullptr; }
    bool Height(float x, float z, float& height) const override {
        NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
        return terrain && terrain->GetHeight(x, z, height);
    }
    bool WaterLevel(float x, float z, float& level) const override {
        NuvorTerrainManager* terrain = NuvorTerrainManager::GetInstance();
        return terrain && terrain->GetWaterLevel(x, z, level);
    }
};

const EngineGround g_engineGround;
const CFishManager::Ground* g_ground = &g_engineGround;

constexpr const char* kEnterSound = "FishingGame\\fish_in.wav";
constexpr const char* kAmbience = "FishingGame\\fish_amb.wav";

// Returns the channel, or -1 without a sound system, the same value musicChannel and voiceChannel
// use for none.
int PlaySound(const char* name, bool loop) {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    return sound ? sound->PlaySound(name, loop, 0.0f) : -1;
}

// A null entity counts as not male and so gets the woman's voice files.
bool IsMale(const EntityObjectClass* entity) { return entity && (entity->GetTypeWord() & 0x80) != 0; }

// Horizontal unit vector of the heading: angle 0 looks along +z, a quarter turn along +x. The
// entity must not be null.
Vector3 Facing(const EntityObjectClass* entity) {
    Vector3 direction(std::sin(entity->angles.y), 0.0f, std::cos(entity->angles.y));
    direction.Normalize();
    return direction;
}

// The direction turned by the deviation angle about a random axis (Rodrigues' rotation).
Vector3 Deviate(const Vector3& d) {
    // Subtracting half of 32767 lets each component be negative as well as positive, so the axis
    // can point to any side.
    Vector3 axis(float(plat::Rand()) - 16383.5f, float(plat::Rand()) - 16383.5f, float(plat::Rand()) - 16383.5f);
    if (axis.Normalize() == 0.0f) axis = Vector3(0.0f, 1.0f, 0.0f);
    // The angle is 18 degrees, so the result keeps at least 0.951 of its length along d and strays
    // at most 0.309 sideways. Scaled by kDeviationReach that is 28.5 to 30 units forward and up to
    // about 9.3 to the side.
    const float c = std::cos(CFishManager::kDeviationAngle), s = std::sin(CFishManager::kDeviationAngle);
    const float dot = axis.x * d.x + axis.y * d.y + axis.z * d.z;
    const Vector3 cross(axis.y * d.z - axis.z * d.y, axis.z * d.x - axis.x * d.z, axis.x * d.y - axis.y * d.x);
    Vector3 out(d.x * c + cross.x * s + axis.x * dot * (1 - c), d.y * c + cross.y * s + axis.y * dot * (1 - c),
                d.z * c + cross.z * s + axis.z * dot * (1 - c));
    out.Normalize();
    return out;
}

// Both heights must be known, and the depth must exceed kWaterDepth: with the water at 100, ground
// at 90 is still too shallow and ground at 89 is water.
bool IsWater(float x, float z) {
    float ground = 0.0f, water = 0.0f;
    return g_ground->Height(x, z, ground) && g_ground->WaterLevel(x, z, water) && ground < water - CFishManager::kWaterDepth;
}

// Lowest byte first whatever the host's byte order, and for any alignment: 0x12345678 becomes 78
// 56 34 12.
void PutLE(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

NuvorItemSlotManager* LocalSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

}  // namespace

// Shared by all managers. The pointer is kept, not a copy, so the object must outlive its use;
// null brings the engine's terrain back.
void CFishManager::SetGround(const Ground* ground) { g_ground = ground ? ground : &g_engineGround; }

CFishManager::CFishManager(EntityObjectClass* owner)
    : player(owner), bobber(0.0f, 1.0f, 0.0f), rodOffset(0.0f, 1.0f, 0.0f) {}

// The null test matters before the local player exists: two null pointers would otherwise compare
// equal.
bool CFishManager::IsLocal() const { return player && player == g_pPlayerEntity; }

void CFishManager::ChangeState(uint32_t state) { worldmsg::RequestState(player, state); }

void CFishManager::ShowText(int number) {
    const char* text = worldmsg::Text(number);
    screens::ShowNoticeText(text ? text : "");
}

void CFishManager::Update(float seconds) {
    (void)seconds;
    if (IsLocal()) CheckZone();
}

// inZone is what the position says, zoneEntered what the server has confirmed. The branch is
// chosen by the flag of the previous check, so a request goes out on the crossing itself and is
// not repeated every frame: stepping in turns inZone to 1 and sends kEnterZone, and the next check
// takes the first branch.
void CFishManager::CheckZone() {
    if (!IsLocal() || !worldmsg::ContentOn(56) || !IsGameStarted()) return;
    if (inZone) {
        UpdateZoneFlag();
        if (!inZone && zoneEntered) SendOneByte(kLeaveZone);
        // The ambience replaces the area music unless the jukebox plays.
        if (!screens::AskWindow(screens::kJukeBoxWindow, screens::kAskJukeBoxPlaying))
            if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopPlayingStreams();
        return;
    }
    UpdateZoneFlag();
    if (inZone && !zoneEntered) SendOneByte(kEnterZone);
}

// Rewrites inZone as well as returning it. Without a region manager the player counts as outside.
bool CFishManager::UpdateZoneFlag() {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    inZone = player && regions && regions->IsInRoom141(player->position) ? 1 : 0;
    return inZone != 0;
}

// The position is tested again because the player may have walked out before the answer came; then
// nothing is confirmed and no sound starts.
void CFishManager::OnEnterZone() {
    if (!UpdateZoneFlag()) return;
    zoneEntered = 1;
    PlaySound(kEnterSound, false);
    PlaySound(kAmbience, true);
}

void CFishManager::OnLeaveZone() {
    // The server let go while the player still stands inside: it is told again.
    if (UpdateZoneFlag()) {
        // zoneEntered stays set here; it is cleared only when this method finds the player
        // outside.
        SendOneByte(kLeaveZone);
        return;
    }
    zoneEntered = 0;
    CEquipManager::HideFishingTool(player);
}

// The spot must be looked for before fishing is set, since FindBobberSpot moves the bobber only
// while it is 0. The local player's spot comes from CanCast instead; for others it is picked here,
// as the cast body carries no position.
void CFishManager::OnCastStart() {
    if (!IsLocal()) FindBobberSpot();
    ChangeState(kStateCast);
    fishing = 1;
    // A bite held from an earlier cast must not strike in this one.
    heldBite = -1;
    if (!IsLocal()) return;
    ShowText(1900214);
    PlaySound("FishingGame\\v_start.wav", false);
}

// Probes the ground ahead at 1, 101, 201, 301 and 401 units, each shifted by a random deviation.
// The first probe over water decides: the bobber lands 350 to 550 units past it, shifted again,
// and the result tells whether that spot is water too. With the first water at 201 it lands
// roughly 608 to 811 units ahead. No further probe is tried if the spot turns out dry.
bool CFishManager::FindBobberSpot() {
    if (!player || !g_ground->Loaded()) {
        if (IsLocal()) ShowFishingResult(23);
        return false;
    }
    const Vector3 d = Facing(player);
    const Vector3& at = player->position;
    for (int i = 0; i < kProbes; ++i) {
        const Vector3 dev = Deviate(d);
        const float reach = 100.0f * float(i) + 1.0f;
        Vector3 probe(at.x + d.x * reach + dev.x * kDeviationReach, 0.0f, at.z + d.z * reach + dev.z * kDeviationReach);
        g_ground->Height(probe.x, probe.z, probe.y);
        if (!IsWater(probe.x, probe.z)) continue;
        // During a cast the bobber stays where it is and is merely tested again.
        if (!fishing) {
            const float distance = float(kBobberNear + plat::Rand() % kBobberSpread);
            bobber.x = probe.x + d.x * distance + dev.x * kDeviationReach;
            bobber.z = probe.z + d.z * distance + dev.z * kDeviationReach;
            float level = 0.0f;
            g_ground->WaterLevel(bobber.x, bobber.z, level);
            bobber.y = level;
        }
        return IsWater(bobber.x, bobber.z);
    }
    return false;
}

// What a bite does depends on the state: during the cast it is held for OnStateBegin, during the
// wait it starts the strike, and in other states it is dropped. A flag of 0 does nothing.
void CFishManager::OnBite(int flag, int value) {
    if (!flag || !player) return;
    if (player->GetState() == kStateCast && fishing) {
        heldBite = value;
        return;
    }
    if (player->GetState() != kStateWait) return;
    heldBite = -1;
    ChangeState(kStateStrike);
    if (IsLocal()) screens::Deliver(screens::kFishingWindow, screens::kFishingBite, value);
}

// A record with id 0 ends the round without an item or a text. The flags are cleared for every
// owner, while the item, the bait and the window concern the local player.
void CFishManager::OnCatch(const QR_ITEM& record) {
    ChangeState(kStateReelIn);
    if (IsLocal()) {
        // The catch first: it spends the bait the window still holds.
        if (record.id != 0) {
            if (NuvorItemSlotManager* slots = LocalSlots()) slots->FishingCatchResult(record);
            ShowText(1900215);
        }
        ReleaseBait();
        screens::TellWindow(screens::kFishingWindow, screens::kFishingCaught);
    }
    fishing = 0;
    heldBite = -1;
    answerPending = 0;
}

// Ends the round as OnCatch does, but with no item to hand over.
void CFishManager::OnStop() {
    ChangeState(kStateReelIn);
    if (IsLocal()) {
        ReleaseBait();
        screens::TellWindow(screens::kFishingWindow, screens::kFishingStopped);
        ShowText(1900216);
    }
    fishing = 0;
    heldBite = -1;
    answerPending = 0;
}

// More than a question: it refreshes inZone and, while no cast runs, moves the bobber. Outside the
// zone the search is skipped and the bobber stays.
bool CFishManager::CanCast() { return UpdateZoneFlag() && FindBobberSpot(); }

void CFishManager::OpenFishingWindow() {
    if (!screens::IsWindowOpen(screens::kFishingWindow)) screens::OpenWindow(screens::kFishingWindow);
    // Read back from the window rather than assumed, so a window that did not open leaves 0.
    windowOpen = screens::IsWindowOpen(screens::kFishingWindow) ? 1 : 0;
}

void CFishManager::CloseFishingWindow() {
    if (screens::IsWindowOpen(screens::kFishingWindow)) screens::CloseWindow(screens::kFishingWindow);
    windowOpen = screens::IsWindowOpen(screens::kFishingWindow) ? 1 : 0;
}

// Looked up by the item's type, so all items of one type share a row. Null also when the item
// manager or the table is not there.
const FishingBait* FishingBaitData(const NuvorItem* item) {
    const NuvorItemManager* items = NuvorItemManager::GetInstance();
    const CItemFishingTable* table = items ? items->GetFishingTable() : nullptr;
    return item && table ? table->GetBait(int(item->GetId().type)) : nullptr;
}

// The former bait is let go only after every check has passed, so a refusal leaves it in place. An
// item already in use, the current bait included, is refused without a text; an unfit or
// restricted one posts result 6.
bool CFishManager::SetBait(NuvorItem* item) {
    if (!item) return false;
    const NuvorItemManager* items = NuvorItemManager::GetInstance();
    const bool restricted = worldmsg::ContentOn(154) && item->GetAttribute(78) > 0;
    if (restricted || !FishingBaitData(item) || !items) {
        ShowFishingResult(6);
        return false;
    }
    if (item->inUse) return false;
    if (bait) bait->inUse = false;
    bait = item;
    bait->inUse = true;
    return true;
}

void CFishManager::ReleaseBait() {
    if (bait) bait->inUse = false;
    bait = nullptr;
    NuvorItemSlotManager* slots = LocalSlots();
    // Only a waiting cast is cleared; another item request in the same slot manager must go on
    // waiting for its own answer.
    if (slots && slots->request.opcode == kCast) slots->ClearPendingRequest();
}

// Indexes 8 to 14 succeed with a zero offset. Outside 0 to 16 the result is false and the offset
// keeps its value.
bool FishingRodOffset(int index, Vector3& offset) {
    static const float kOffsets[17][3] = {{-16, 25, 71}, {-6, 26, 71}, {-2, 50, 60}, {12, 7, 68}, {-10, 30, 72},
                                          {-10, 36, 72}, {-3, 20, 71}, {-5, 28, 70},  {0, 0, 0},    {0, 0, 0},
                                          {0, 0, 0},     {0, 0, 0},    {0, 0, 0},     {0, 0, 0},    {0, 0, 0},
                                          {-10, 26, 67}, {-10, 25, 64}};
    if (index < 0 || index >= 17) return false;
    offset = Vector3(kOffsets[index][0], kOffsets[index][1], kOffsets[index][2]);
    return true;
}

void CFishManager::SetRodOffset() {
    if (!player) return;
    const uint32_t type = player->GetTypeWord();
    // Rebuilds the code GetCharacterTypeIndex knows: the low seven bits are dropped, and with bit
    // 0x4000 the lowest two return as bits 0x20 and 0x40. So 0x0185 gives 0x170180, index 0, and
    // 0x4002 gives 0x174040, index 13. An unknown code gives -1 and leaves rodOffset as it was.
    const uint32_t code = (type & ~0x7Fu) | ((type & 0x4000) ? (type & 3) * 32 : 0) | 0x170000;
    FishingRodOffset(GetCharacterTypeIndex(code), rodOffset);
}

// The strike music loops and needs StopFishingSound to end it; the waiting voice plays once.
void CFishManager::PlayFishingSound(uint32_t state) {
    if (state == kStateStrike) {
        musicChannel = PlaySound(plat::Rand() % 2 ? "FishingGame\\fish_music_02.wav" : "FishingGame\\fish_music_01.wav", true);
    } else if (state == kStateWait) {
        voiceChannel = PlaySound(IsMale(player) ? "FishingGame\\v_man.wav" : "FishingGame\\v_woman.wav", false);
    }
}

// The channel goes back to -1 after the stop, so a second call cannot cut off another sound that
// has since taken that number.
void CFishManager::StopFishingSound(uint32_t state) {
    int* channel = state == kStateStrike ? &musicChannel : state == kStateWait ? &voiceChannel : nullptr;
    if (!channel || *channel < 0) return;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->StopSound(*channel);
    *channel = -1;
}

// The rod offset is set for every owner, the rest is for the local player.
void CFishManager::OnStateBegin(uint32_t state) {
    if (state == kStateWait) SetRodOffset();
    if (!IsLocal()) return;
    PlayFishingSound(state);
    // From here on a bite is taken.
    if (state != kStateWait) return;
    DeveloperTrace("fishing: line out");
    // 0 is a valid bite, hence the test against -1. The player must already report kStateWait
    // here: were it still kStateCast, OnBite would just hold the bite again.
    if (heldBite >= 0) OnBite(1, heldBite);
}

void CFishManager::OnStateEnd(uint32_t state) {
    if (state == kStateReelIn) fishing = 0;
    if (!IsLocal()) return;
    StopFishingSound(state);
    if (state == kStateReelIn) PlaySound(IsMale(player) ? "FishingGame\\v_man_str.wav" : "FishingGame\\v_woman_str.wav", false);
}

// The last two heights start at offsets 18 and 22, which are not multiples of four, so the fields
// are written byte by byte rather than through a struct.
std::array<uint8_t, CFishManager::kCastBodySize> CFishManager::CastBody(const NuvorItem& bait, const NuvorItem& rod,
                                                                        int32_t markerHeight, int32_t trackHeight) {
    std::array<uint8_t, kCastBodySize> body{};
    PutLE(&body[0], bait.GetId().type);
    PutLE(&body[4], bait.GetId().id);
    PutLE(&body[8], rod.GetId().type);
    PutLE(&body[12], rod.GetId().id);
    body[16] = uint8_t(bait.GetInven());
    body[17] = uint8_t(bait.GetSlot());
    PutLE(&body[18], uint32_t(markerHeight));
    PutLE(&body[22], uint32_t(trackHeight));
    return body;
}

// Without a rod nothing is sent. Send returns 0 on success, which becomes true here.
bool CFishManager::SendCast(NuvorItem& bait, int32_t markerHeight, int32_t trackHeight) {
    if (!toolItem) return false;
    const auto body = CastBody(bait, *toolItem, markerHeight, trackHeight);
    return worldmsg::Request().Bytes(body.data(), body.size()).Send(kCast) == 0;
}

bool CFishManager::SendOneByte(uint32_t opcode) { return worldmsg::Request().U8(0).Send(opcode) == 0; }

// The cast keeps the bits of a negative value: -1 travels as 0xFFFFFFFF.
bool CFishManager::SendHook(int32_t value) { return worldmsg::Request().U32(uint32_t(value)).Send(kHook) == 0; }

// The window opens before the bait is tried, so it stays open after a refusal, but it is told of
// the bait only when SetBait took it.
void CFishManager::TakeBait(NuvorItem* item) {
    // A bait is held only with the window to show it.
    if (!screens::WindowExists(screens::kFishingWindow)) return;
    OpenFishingWindow();
    if (SetBait(item)) screens::TellWindow(screens::kFishingWindow, screens::kFishingBaitTaken);
}

// Clears the flags only: no state is requested, no sound stopped and no message sent.
void CFishManager::Stop() {
    fishing = 0;
    answerPending = 0;
    heldBite = -1;
}

// Some codes share a text, such as 11 and 15. Code 8 has none and counts as unknown.
int FishingResultText(int code) {
    switch (code) {
    case 0: return 0;
    case 1: return 2320;
    case 2: case 20: return 705;
    case 3: return 2308;
    case 4: return 2309;
    case 5: return 2307;
    case 6: return 1900202;
    case 7: return 1900203;
    case 9: return 60093;
    case 10: return 1900210;
    case 11: case 15: return 1900208;
    case 12: return 1900204;
    case 13: return 1900205;
    case 14: return 1900209;
    case 16: return 1900206;
    case 17: return 1900207;
    case 18: return 5014;
    case 19: return 1004;
    case 21: return 2312;
    case 22: case 23: return 1900211;
    case 24: return 1900212;
    case 25: return 1900213;
    case 26: return 1900222;
    default: return -1;
    }
}

// A line is posted in every case; without a text manager a known code gives an empty one.
void ShowFishingResult(int code) {
    const int number = FishingResultText(code);
    std::string text;
    if (number < 0) {
        text = "Undefined Error Message!!";
    } else if (number > 0) {
        if (CTextMgr* texts = CTextMgr::GetInstance()) text = texts->GetText(number);
    }
    screens::PostLine(text, screens::kChatNotice);
}
