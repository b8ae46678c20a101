/*
 * Runs the player's side of a party loot division played as a timed card game. Clicks, item drops
 * and the stake box change the window's own state, and SendState sends that state to the server;
 * requestPending then blocks further sends until an answer or an error arrives through
 * OnModelChanged. ApplyDivisionNotice unpacks the answer into six seats, mirrors the player's own
 * seat into the window's fields and lets OnPhase react to the phase. Update counts the clock down,
 * while Show not only draws but also advances the card reveal and ages the notice text.
 */
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Network/PartyMessages.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Network/NpcServiceProtocols.h"
#include "Skill/PartyMgr.h"
#include "Text/FontClass.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/QrItem.h"
#include "app/state/NuvorSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kMusic = "MiniCardGame\\card_bgm01.mp3";
constexpr uint32_t kBootyWhite = 0xFFFFFFFFu, kGreen = 0xFF00FF00u, kOrange = 0xFFFF8000u, kYellow = 0xFFFFFF00u,
                   kStatusColour = 0xFFFFFF99u;

void PlayItemSound(NuvorItem* item) {
    if (const CItemScript* script = item ? item->GetScript(989, "Interface3/UIPartyBootydivision") : nullptr)
        hud::PlayUiSound(script->equipSound.c_str());
}

// Does nothing unless the stream is playing, so DrawTimer and Deactivate can both call it during
// one game.
void StopMusic() {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    std::string name = kMusic;
    if (sound && sound->IsStreamPlaying(name)) sound->StopStream(name, 0.0f);
}

// Builds the value byte by byte, lowest first, so p needs no alignment: bytes 01 02 00 00 give
// 513.
uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

void BootySeat::Clear() {
    joined = confirmed = chosen = false;
    characterId = 0;
    money = 0;
    for (auto& item : items) item.reset();
    choice = 0;
    phase = 0;
}

CUIPartyBootyDivision::CUIPartyBootyDivision(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("PartyBootyDivision.ui");
    // The code reaches controls by fixed index, so a layout with any other count keeps the window
    // from opening at all.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

CUIPartyBootyDivision::~CUIPartyBootyDivision() = default;

void CUIPartyBootyDivision::SendState(uint8_t action) {
    if (requestPending) return ShowError(50);
    LootStakeRequest request;
    // An action of 0 stands for the current phase, so a stake change made while staking goes out
    // as kind 8.
    request.kind = action != 0 ? action : phase;
    request.characterId = ownId;
    request.stake = stake;
    // Only the staking phase sends the offered items.
    if (phase == kStaking)
        for (int i = 0; i < kStakeSlots; ++i) request.items[i] = offeredItems[size_t(i)];
    request.confirmed = confirmed;
    request.choice = uint8_t(choice & 0xFF);
    request.chosen = chosen;
    // Only a send that returned 0 takes the lock; a failed one gets no answer that could release
    // it.
    if (SendLootStake(request) == 0) requestPending = true;
}

// The window does not open here. It opens when a notice with phase kStart reaches
// ApplyDivisionNotice.
void CUIPartyBootyDivision::RequestStart() {
    const CPlayer* player = g_pPlayerEntity;
    if (!player) return;
    LootStakeRequest request;
    request.kind = kStartKind;
    request.characterId = player->GetCharacterId();
    if (SendLootStake(request) == 0) requestPending = true;
}

std::string CUIPartyBootyDivision::ErrorText(int code) {
    switch (code) {
        case 2: case 3: case 12: return hud::GameText(7801);
        case 9: return hud::GameText(1089);
        // Code 50 is also raised locally, by SendState and IsRefused, while a request is still
        // waiting for its answer.
        case 28: case 50: return hud::GameText(2518);
        case 49: return hud::GameText(1092);
        case 56: return hud::GameText(1086);
        case 57: return hud::GameText(1093);
        // A notice cannot carry this code, as its status is a single byte; IsMoneyStaked raises it
        // locally.
        case -9999: return hud::GameText(1095);
        default: return "Error Code : " + std::to_string(code);
    }
}

void CUIPartyBootyDivision::ShowError(int code) { hud::ChatLine(ErrorText(code), 6); }

bool CUIPartyBootyDivision::IsMoneyStaked() const {
    if (stake <= 0) return false;
    ShowError(-9999);
    return true;
}

bool CUIPartyBootyDivision::IsMoneyStakedIn(CUIMgr* manager) {
    auto* division = manager ? dynamic_cast<CUIPartyBootyDivision*>(manager->FindWindowById(kWindowId)) : nullptr;
    return division && division->IsMoneyStaked();
}

// The slots only borrow their items, so emptying them deletes nothing. Without release the items
// keep their inUse mark, which is how OnPhase empties the slots when the stakes close.
void CUIPartyBootyDivision::ReleaseOfferedItems(bool release) {
    for (NuvorItem*& item : offeredItems) {
        if (item) {
            PlayItemSound(item);
            if (release) item->inUse = false;
        }
        item = nullptr;
    }
}

void CUIPartyBootyDivision::SetVisible(int index, bool visible) {
    if (CUIControlBase* control = GetControl(index)) control->SetVisible(visible);
}

// The notice is one status byte followed by six entries of 200 bytes, 1 + 6 * 200 = 1201 in all,
// so seat 2 starts at byte 401.
void CUIPartyBootyDivision::ApplyDivisionNotice(const uint8_t* notice, size_t size) {
    if (!notice || size < kNoticeSize) return;
    // Released before the status is looked at, so that a refusing notice also lets the player send
    // again.
    requestPending = false;
    if (notice[0] != 0) return ShowError(notice[0]);
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    for (int k = 0; k < kSeats; ++k) {
        const uint8_t* e = notice + 1 + size_t(k) * kEntrySize;
        // This test has to come before the open-window test below, because the window is normally
        // still closed when the game starts. The return skips the rest of the notice, so this
        // entry is not stored as a seat.
        if (e[1] == kStart) {
            NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
            std::string music = kMusic;
            if (sound) sound->PlayStream(music, false, 0.0f);
            if (m_manager) m_manager->OpenWindow(kWindowId, 0);
            return;
        }
        if (!m_manager || !m_manager->IsWindowOpen(kWindowId)) return;
        if (e[199] != 0) hud::PlayUiSound("MiniCardGame\\D_Select.wav");
        BootySeat& seat = seats[size_t(k)];
        seat.joined = e[3] != 0;
        seat.confirmed = e[199] != 0;
        seat.characterId = Le32(e + 4);
        // The amount comes as two 32-bit halves, low half first: 5 and then 1 give 4294967301.
        seat.money = int64_t(uint64_t(Le32(e + 8)) | uint64_t(Le32(e + 12)) << 32);
        seat.choice = e[0];
        seat.chosen = e[2] != 0;
        seat.phase = e[1];
        for (int i = 0; i < kStakeSlots; ++i) {
            // Emptied before the record is read, so a slot whose record is unreadable or stands
            // for no item ends up empty instead of keeping the previous item.
            seat.items[size_t(i)].reset();
            QR_ITEM record;
            if (!QR_ITEM::Read(e + 16 + i * QR_ITEM::kSize, QR_ITEM::kSize, record)) continue;
            // An empty seat record stands for no item.
            if (record.type == 0 || (record.inventory == 0xFF && record.slot == 0xFF)) continue;
            // The seat takes ownership of the created item and destroys it at the next notice or
            // Clear.
            if (NuvorItem* item = items ? items->CreateItem(record) : nullptr) seat.items[size_t(i)].reset(item);
        }
        // The server's view of the own seat replaces what the window had set locally, including
        // the phase that OnPhase acts on below.
        if (seat.characterId == ownId) {
            joined = seat.joined;
            confirmed = seat.confirmed;
            choice = seat.choice;
            chosen = seat.chosen;
            phase = seat.phase;
        }
        // Each seat has a block of five controls starting at 18, the first three being its card
        // marks: seat 2 with choice 3 lights 18 + 10 + 2 = 30. Marks are only switched on here;
        // OnPhase and Reset hide them.
        if (seat.choice >= 1 && seat.choice <= 3) SetVisible(kFirstSeatMark + 5 * k + seat.choice - 1, true);
    }
    // Runs after the loop because it needs the own seat's values, and because closing the stakes
    // hides marks that the loop may just have lit.
    OnPhase();
}

void CUIPartyBootyDivision::OnPhase() {
    switch (phase) {
        // A result is not announced at once: the flag makes DrawCardCovers fade the covers first
        // and call AnnounceResult at the end.
        case kDraw: case kWin: case kLose: revealing = true; break;
        case kStakesClosed:
            hud::PlayUiSound("MiniCardGame\\made.wav");
            countdown = kCardSeconds;
            // The closed-stakes phase is passed through locally, so a card picked from here on is
            // sent as kind 10.
            phase = kCardChoice;
            coverAlpha = 255;
            // 47 is the last control of the sixth seat block: 18 + 6 * 5 - 1.
            for (int i = kFirstSeatMark; i <= 47; ++i) SetVisible(i, false);
            for (int i = kFirstOwnMark; i <= kFirstOwnMark + 2; ++i) SetVisible(i, false);
            ReleaseOfferedItems(false);
            break;
        case kEnded: AnnounceResult(); break;
        default: break;
    }
}

// Called on both opening and closing. Without a player entity it returns at once and leaves the
// whole state as it was.
void CUIPartyBootyDivision::Reset() {
    if (!g_pPlayerEntity) return;
    requestPending = revealing = false;
    lastTick = GetPerformanceTime();
    countdown = kStakeSeconds;
    noticeText.clear();
    statusText.clear();
    coverAlpha = 255;
    // May point at an item that a seat owns, so it is dropped before the seats destroy their items
    // on the next line.
    hoveredItem = nullptr;
    for (BootySeat& seat : seats) seat.Clear();
    ReleaseOfferedItems(true);
    joined = confirmed = chosen = false;
    stake = 0;
    choice = 0;
    phase = 0;
    ownId = g_pPlayerEntity->GetCharacterId();
    for (int i = kFirstSeatMark; i <= 47; ++i) SetVisible(i, false);
    for (int i = kFirstConfirmed; i <= kFirstOwnMark + 2; ++i) SetVisible(i, false);
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kStakeEdit))) {
        if (EditControlClass* input = box->CreateInput(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), 13)) {
            input->SetEnabled(true);
            // Digits only: a stake is never negative.
            input->m_numericOnly = true;
            input->SetText("0");
        }
    }
}

// Keeps only the digits of the box, so "1,250" reads as 1250 and an empty box as 0. On false,
// amount still holds the excessive value, which is why callers copy it to stake only on success.
bool CUIPartyBootyDivision::ReadStake(int64_t& amount) {
    amount = 0;
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kStakeEdit))) {
        char text[1024] = {};
        box->GetText(text);
        std::string digits;
        for (const char* p = text; *p; ++p)
            if (*p >= '0' && *p <= '9') digits.push_back(*p);
        // strtoll sets errno on overflow but never clears it, so an older ERANGE would otherwise
        // pass for an overflow here.
        errno = 0;
        const long long value = digits.empty() ? 0 : std::strtoll(digits.c_str(), nullptr, 10);
        // An overflowing number becomes the largest amount, so that the comparison with the
        // player's money below turns it down.
        amount = errno == ERANGE ? INT64_MAX : int64_t(value);
    }
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    // Without a player or status record the money counts as 0, and any positive stake is refused.
    const int64_t money = status ? status->money : 0;
    if (amount > money) {
        UpdateStatusLines(hud::GameText(1088));
        return false;
    }
    return true;
}

// Reached when the stake box loses focus and after each item offered or withdrawn. A stake above
// the player's money keeps the former stake and sends nothing.
void CUIPartyBootyDivision::CommitStake() {
    if (!g_pPlayerEntity) return;
    int64_t amount = 0;
    if (!ReadStake(amount)) return;
    stake = amount;
    SendState(0);
}

void CUIPartyBootyDivision::ToggleConfirm() {
    int64_t amount = 0;
    if (!ReadStake(amount)) return;
    stake = amount;
    // Items alone are enough to confirm; a zero stake is refused only when all three slots are
    // empty as well.
    const bool offered = offeredItems[0] || offeredItems[1] || offeredItems[2];
    if (stake <= 0 && !offered) return UpdateStatusLines(hud::GameText(1087));
    // Both flags flip together, so a second press takes the confirmation back and enables the
    // stake box again.
    joined = !joined;
    confirmed = !confirmed;
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kStakeEdit)))
        if (EditControlClass* input = box->GetInput()) input->SetEnabled(!confirmed);
    SendState(0);
}

// card runs from 1 to 3. The pick is final for this round: once chosen is set, another call only
// shows text 1085.
void CUIPartyBootyDivision::ChooseCard(int card) {
    if (chosen) return UpdateStatusLines(hud::GameText(1085));
    choice = uint16_t(card);
    CUIControlBase* marks[3] = {GetControl(kFirstOwnMark), GetControl(kFirstOwnMark + 1), GetControl(kFirstOwnMark + 2)};
    if (marks[0] && marks[1] && marks[2] && card >= 1 && card <= 3) {
        for (CUIControlBase* mark : marks) mark->SetVisible(false);
        marks[card - 1]->SetVisible(true);
    }
    chosen = true;
    SendState(0);
}

void CUIPartyBootyDivision::OfferItem(int slot) {
    if (slot < 0 || slot >= kStakeSlots) return;
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    NuvorItem* item = mouse ? mouse->GetPickedItem() : nullptr;
    if (!item) return;
    // Such an item is never offered: the mouse lets go of it and the slot stays as it was.
    if (item->GetInven() == 0) return mouse->Clear();
    if (offeredItems[size_t(slot)]) return UpdateStatusLines(hud::GameText(1081));
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    if (items && items->GetTradeRestriction(item)) return UpdateStatusLines(hud::GameText(1090));
    PlayItemSound(item);
    offeredItems[size_t(slot)] = item;
    // The mark stays on the item until WithdrawItem or a releasing ReleaseOfferedItems clears it.
    item->inUse = true;
    CommitStake();
}

void CUIPartyBootyDivision::WithdrawItem(int slot) {
    hoveredItem = nullptr;
    if (slot < 0 || slot >= kStakeSlots || !offeredItems[size_t(slot)]) return;
    NuvorItem* item = offeredItems[size_t(slot)];
    PlayItemSound(item);
    item->inUse = false;
    // Emptied before CommitStake, because SendState copies the slots into the request and would
    // otherwise offer the item again.
    offeredItems[size_t(slot)] = nullptr;
    CommitStake();
}

// ---- face ----

void CUIPartyBootyDivision::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

void CUIPartyBootyDivision::SetText(int index, const std::string& text, uint32_t colour) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index))) {
        box->SetText(text);
        box->SetColours(colour, colour, colour);
    }
}

// Seats with id 0 are unoccupied and are skipped, so an ownId that is still 0 does not match a
// cleared seat.
BootySeat* CUIPartyBootyDivision::OwnSeat() {
    for (BootySeat& seat : seats)
        if (seat.characterId != 0 && seat.characterId == ownId) return &seat;
    return nullptr;
}

void CUIPartyBootyDivision::DrawItem(NuvorItem* item, CUIControlBase* at) {
    NuvorItemManager* items = NuvorItemManager::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!item || !at || !items || !batcher) return;
    if (gfx::Texture* icon = items->GetItemIconTexture(item))
        batcher->DrawTexture(icon, float(at->GetX()), float(at->GetY()), 2);
    const int count = item->GetAttribute(9);
    // A count of 1 or less gets no number; 12 would be printed at the right edge of the icon.
    if (count > 1)
        if (FontClass* font = FontClass::GetInstance())
            font->PutStringToRect(1, gfx::Rect{at->GetX() + 22, at->GetY() + 2, at->GetX() + 32, at->GetY() + 32}, 1,
                                  kBootyWhite, 2, "%d", count);
}

void CUIPartyBootyDivision::DrawSeats() {
    CPlayer* self = g_pPlayerEntity;
    if (!self) return;
    CPartyMgr* party = self->GetParty();
    for (int k = 0; k < kSeats; ++k) {
        BootySeat& seat = seats[size_t(k)];
        // 21 + 5k marks a seat that is out and 22 + 5k one that joined. A joined seat in phase
        // kNotTaking shows both.
        SetVisible(21 + 5 * k, !seat.joined || seat.phase == kNotTaking);
        SetVisible(22 + 5 * k, seat.joined);
        // A seat whose id the party does not know is drawn with an empty name.
        CPartyMember* member = party && seat.characterId != 0 ? party->FindMember(seat.characterId) : nullptr;
        const bool own = seat.characterId != 0 && seat.characterId == ownId;
        SetText(kFirstName + k, member ? member->name : std::string(), own ? kGreen : kBootyWhite);
        for (int i = 0; i < kStakeSlots; ++i) DrawItem(seat.items[size_t(i)].get(), GetControl(kFirstSeatItem + 3 * k + i));
        std::string money;
        FontClass::FormatNumber(money, seat.money);
        if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kFirstMoney + k))) box->SetText(money);
        SetVisible(kFirstConfirmed + k, seat.confirmed);
        SetVisible(kFirstPicked + k, seat.chosen);
        // The offer slots show the own seat as the server reported it, not offeredItems, so a
        // dropped item appears there once the notice has come back.
        if (own)
            for (int i = 0; i < kStakeSlots; ++i) DrawItem(seat.items[size_t(i)].get(), GetControl(kFirstOffer + i));
    }
}

void CUIPartyBootyDivision::DrawTimer() {
    // Fractions are cut off: 75.9 shows as "01 : 15", and anything below one second already counts
    // as zero.
    const int s = countdown > 0.0f ? int(countdown) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d : %02d", s / 60, s % 60);
    countdownColour = kGreen;
    if (s / 60 == 0 && s % 60 > 0 && s % 60 <= 10) {
        // The armed flag lets the music stop and the warning sound happen once per countdown;
        // reaching zero arms it again.
        if (countdownMusicArmed) {
            countdownMusicArmed = false;
            StopMusic();
            hud::PlayUiSound("MiniCardGame\\b_bg_card_one.wav");
        }
        // Counts drawn frames, not time: in the last ten seconds every fifth frame is orange or
        // yellow in turn, and the frames between keep the green set above.
        if (++blinkFrames >= 5) {
            blinkFrames = 0;
            countdownColour = blinkPhase ? kOrange : kYellow;
            blinkPhase = !blinkPhase;
            if (s % 60 <= 3) hud::PlayUiSound("MiniCardGame\\D_Count.wav");
            // Once a result is in, the remaining time no longer matters. At zero, Show also leaves
            // out the covers that DrawCardCovers is fading.
            if (phase == kDraw || phase == kWin || phase == kLose) countdown = 0.0f;
        }
    } else if (s % 60 == 0 && s / 60 == 0) {
        countdownColour = kBootyWhite;
        countdownMusicArmed = true;
    }
    SetText(kCountdown, text, countdownColour);
}

// The fade takes 51 steps of 5 from 255 to 0, at least 0.01 seconds apart, and the step after that
// announces the result. The covers themselves are drawn on every call, whether or not a reveal is
// running.
void CUIPartyBootyDivision::DrawCardCovers() {
    if (revealing) {
        if (revealSoundArmed) {
            revealSoundArmed = false;
            hud::PlayUiSound("MiniCardGame\\D_Start.wav");
        }
        const double now = GetPerformanceTime();
        if (now - lastTick >= 0.01) {
            // Update measures its seconds from the same lastTick, so the countdown gets no full
            // second while the fade keeps moving it.
            lastTick = now;
            if (coverAlpha == 0) {
                revealSoundArmed = true;
                AnnounceResult();
            } else {
                coverAlpha = coverAlpha > 5 ? coverAlpha - 5 : 0;
            }
        }
    }
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!batcher) return;
    for (int k = 0; k < kSeats; ++k) {
        if (!seats[size_t(k)].joined) continue;
        auto* cover = dynamic_cast<CUIControlImage*>(GetControl(22 + 5 * k));
        gfx::Texture* texture = cover ? InterfaceImageTexture(cover->GetImageId()) : nullptr;
        if (!texture) continue;
        const uint32_t a = uint32_t(coverAlpha) & 0xFF;
        // The same value fills alpha and all three colour bytes, so the cover darkens as it turns
        // transparent: 255 gives 0xFFFFFFFF, 128 gives 0x80808080.
        batcher->DrawTextureRectColor(texture, gfx::Rect{0, 0, cover->GetWidth(), cover->GetHeight()},
                                      float(cover->GetX()), float(cover->GetY()), 2, a << 24 | a << 16 | a << 8 | a,
                                      0.0f, 1.0f);
    }
}

// Looks the current phase up in the table; a phase without a row only ends the reveal.
void CUIPartyBootyDivision::AnnounceResult() {
    revealing = false;
    struct Row {
        uint8_t phase;
        const char* sound;
        int text;
    };
    static const Row kRows[] = {{kDraw, "MiniCardGame\\D_Draw.wav", 1074},
                                {kWin, "MiniCardGame\\D_Win.wav", 1075},
                                {kLose, "MiniCardGame\\D_Lose.wav", 1076},
                                {kEnded, "MiniCardGame\\Exit.wav", 1077}};
    for (const Row& row : kRows) {
        if (row.phase != phase) continue;
        // A player who took no part is not told of a loss, but still hears and reads the other
        // results.
        if (row.phase == kLose && !joined) return;
        hud::PlayUiSound(row.sound);
        UpdateStatusLines(hud::GameText(row.text));
        if (row.phase == kEnded && m_manager) m_manager->CloseWindowLater(kWindowId);
        return;
    }
}

// Show calls this with an empty notice on every frame, which refreshes the status line and ages
// the notice on display. A new notice starts again at age 0 and stays for 50 calls, its own
// included, before the next empty call clears it.
void CUIPartyBootyDivision::UpdateStatusLines(const std::string& notice) {
    int status = 1086;
    switch (phase) {
        case kDraw: case kWin: case kLose: status = 1094; break;
        case kStart: status = 1078; break;
        case kStaking: status = 1079; break;
        case kStakesClosed: status = joined ? 1091 : 1092; break;
        case kCardChoice: status = joined ? 1080 : 1092; break;
        case kNotTaking: status = 1092; break;
        case kEnded: status = 1077; break;
        default: break;
    }
    statusText = hud::GameText(status);
    SetText(kStatus, statusText, kStatusColour);
    if (!notice.empty()) {
        if (noticeSoundArmed) {
            noticeSoundArmed = false;
            hud::PlayUiSound("MiniCardGame\\D_Error.wav");
        }
        // Repeating the text already on display makes no sound but restarts its age and posts the
        // chat line again.
        if (notice != noticeText) hud::PlayUiSound("MiniCardGame\\D_Error.wav");
        noticeAge = 0;
        noticeText = notice;
        hud::ChatLine(notice, 6);
    }
    if (noticeAge < kNoticeFrames) {
        ++noticeAge;
    } else {
        noticeText.clear();
        noticeSoundArmed = true;
    }
    SetText(kNotice, noticeText, kOrange);
}

void CUIPartyBootyDivision::Show() {
    if (GetControlCount() != kControls) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    DrawSeats();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const int index = int(i);
        // These are the joined covers, 22, 27 and so on to 47. With the clock at zero they are
        // left to DrawCardCovers, since a cover drawn here at full strength would hide the fade.
        if (countdown <= 0.0f && index >= 22 && index <= 47 && (index - 22) % 5 == 0) continue;
        DrawControl(m_controls[i]);
    }
    DrawTimer();
    DrawCardCovers();
    UpdateStatusLines({});
    if (hoveredItem)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(hoveredItem, false, false, false, false, 0, 0);
}

void CUIPartyBootyDivision::WatchStakeEdit() {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kStakeEdit));
    if (phase != kStaking || !box || !box->GetInput()) return;
    const bool focused = box->GetInput()->HasFocus();
    // Commits on the change from focused to unfocused, so the stake goes out once after typing and
    // not with each key.
    if (stakeBoxFocused && !focused) {
        stakeBoxFocused = false;
        CommitStake();
    } else if (!stakeBoxFocused && focused) {
        stakeBoxFocused = true;
    }
}

void CUIPartyBootyDivision::Update(float seconds) {
    (void)seconds;
    WatchStakeEdit();
    const double now = GetPerformanceTime();
    // Time comes from the performance clock, not from the argument. One call takes off at most one
    // second, so a long pause between calls costs the player only one.
    if (countdown > 0.0f && now - lastTick >= 1.0) {
        lastTick = now;
        countdown = countdown > 1.0f ? countdown - 1.0f : 0.0f;
    }
}

bool CUIPartyBootyDivision::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIPartyBootyDivision::OnMouseMove() {
    hoveredItem = nullptr;
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SetPosition(x, y);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnMouseMove()) continue;
        const int index = int(i);
        if (index >= kFirstSeatItem && index < kFirstOffer) {
            // Three item controls per seat, counted from 48: index 58 is seat 3, item 1.
            const int k = (index - kFirstSeatItem) / 3, item = (index - kFirstSeatItem) % 3;
            hoveredItem = seats[size_t(k)].items[size_t(item)].get();
        } else if (index >= kFirstOffer && index < kFirstOffer + 3) {
            if (BootySeat* own = OwnSeat()) hoveredItem = own->items[size_t(index - kFirstOffer)].get();
        }
    }
    return HitTest();
}

// Decides whether a click on the control is turned down in the current state, and shows the reason
// itself when it returns true. Callers must therefore ask once per click and need no message of
// their own.
bool CUIPartyBootyDivision::IsRefused(int index) {
    const bool card = index >= kFirstCard && index <= kFirstCard + 2;
    const bool closeOrOffer = index == kClose || (index >= kFirstOffer && index <= kFirstOffer + 2);
    auto refuse = [&](int text) {
        UpdateStatusLines(hud::GameText(text));
        return true;
    };
    if (requestPending) {
        ShowError(50);
        return true;
    }
    if (revealing) return refuse(1082);
    if (phase == kStaking) {
        if (closeOrOffer) return confirmed ? refuse(1083) : false;
        // Cards cannot be picked while staking; the text depends on whether the player still has
        // to confirm.
        if (card) return refuse(confirmed ? 1082 : 1087);
        return false;
    }
    // From here a joined player may only pick a card, and only once. One who did not join falls
    // through to the refusal with 1092.
    if ((phase == kStakesClosed || phase == kCardChoice) && joined) {
        if (closeOrOffer) return refuse(1083);
        if (card) return chosen ? refuse(1085) : false;
        if (index == kConfirm) return refuse(1084);
        return false;
    }
    if (phase == kStakesClosed || phase == kCardChoice || phase == kNotTaking) return refuse(1092);
    // Covers every control, close included. In phase kEnded nothing is refused.
    if (phase == kDraw || phase == kWin || phase == kLose) return refuse(1082);
    return false;
}

bool CUIPartyBootyDivision::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        CUIControlBase* control = m_controls[i];
        const int index = int(i);
        if (control->OnLButtonUp()) {
            // The refused click still counts as handled, so no later control sees it.
            if (IsRefused(index)) return true;
            if (index == kClose) {
                hud::PlayUiSound("MiniCardGame\\click.wav");
                if (m_manager) m_manager->CloseWindow(kWindowId);
            } else if (index >= kFirstCard && index <= kFirstCard + 2) {
                hud::PlayUiSound("MiniCardGame\\click.wav");
                ChooseCard(index - kFirstCard + 1);
            } else if (index >= kFirstOffer && index <= kFirstOffer + 2) {
                WithdrawItem(index - kFirstOffer);
            } else if (index == kConfirm) {
                hud::PlayUiSound("MiniCardGame\\D_Click.wav");
                ToggleConfirm();
            }
            return true;
        }
        if (control->OnLButtonRelease()) {
            // A release over an offer slot drops the item the mouse is carrying, while a click on
            // the slot, handled above, takes the offered item back.
            if (!IsRefused(index) && index >= kFirstOffer && index <= kFirstOffer + 2) OfferItem(index - kFirstOffer);
            return true;
        }
    }
    return false;
}

void CUIPartyBootyDivision::Activate() {
    m_active = true;
    Reset();
    // Has to follow Reset, which sets the phase to 0.
    phase = kStaking;
    hud::PlayUiSound("MiniCardGame\\b_start.wav");
}

void CUIPartyBootyDivision::Deactivate() {
    m_active = false;
    // Closing in the middle of staking must free the offered items, and Reset clears their inUse
    // marks.
    Reset();
    StopMusic();
}

void CUIPartyBootyDivision::OnModelChanged(int change) {
    if (change == party::kLootError) {
        // A refused request gets no division notice: without this the window could never send again.
        requestPending = false;
        ShowError(screens::KeptValue(kWindowId, change));
    } else if (change == party::kLootDivision) {
    const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
        ApplyDivisionNotice(kept.data(), kept.size());
    }
}
