#pragma once
// Window 50: the summoned pet's page. It keeps the pet item of the summoned pet (the current pet
// item, set when the summon request leaves and cleared by a refused summon or a dismissal) and what
// the page shows of the pet: stage, countdowns, counters and values from the server's answers. The
// mini pet status (window 373) shows the same while content switch 195 is on.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;
class NuvorItem;

struct PetPageState {
    int petNumber = 0;
    bool shown = false;
    int stage = 0;
    uint32_t countdownA = 0, countdownB = 0;
    double countdownStamp = 0.0;  // frame-clock seconds the countdowns were received
    int32_t packedCounters = 0;
    uint32_t extraValue = 0;      // pets 3, 8, 10 and 12 only
    int value = 0;                // byte 37 of the information, option 77 of the item
    uint32_t feedWord0 = 0, feedWord1 = 0;
    double feedStamp = -1.0;      // the feeding countdown restarts from here
    int refreshes = 0;
};

class CUIPetMgr : public CUIBase {
public:
    static constexpr int kWindowId = 50;
    static constexpr int kInfoSize = 38;
    explicit CUIPetMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }

    // The window manager's pet window, or null when pets are switched off.
    static CUIPetMgr* Find();
    // The pet window kind (0..18) of a pet number; -1 for none.
    static int PetWindowKind(int petNumber);

    void ShowPetPage(int petNumber, NuvorItem* item);
    void ClosePetPage(int petNumber);
    void RefreshPetPage(int petNumber);
    // The 38-byte information answer.
    void SetPetInfo(int petNumber, const uint8_t* body);
    void SetPetStage(int petNumber, int stage);
    void SetPetValue(int petNumber, int value);
    void OnFeedAnswer(int petNumber, uint32_t word0, uint32_t word1);
    void ClearRequestPending() { requestPending = 0; }

    // The healer pages' automatic healing choice, sent with 0x122.
    uint8_t GetAutoHeal() const { return autoHeal; }
    void SetAutoHeal(uint8_t on) { autoHeal = on; }

    const PetPageState& GetPage() const { return m_page; }

    NuvorItem* currentPetItem = nullptr;
    int16_t currentKind = -1;
    uint32_t requestPending = 0;
    uint8_t autoHeal = 0;

private:
    PetPageState* Mini();
    template <class F> void Both(F&& change);

    CUIMgr* m_manager;
    PetPageState m_page;
};
