#pragma once
// Window 308, laid out by "Score_new.ui": the score of the area-occupation war. So far it holds
// what the statue notices ask of it: the statues of the player's war area in three slots, the
// button of a statue blinking for 20 seconds after an attack, and the count of statues the own
// guild holds.
#include "Interface/UIBase.h"

#include <array>
#include <cstdint>
#include <vector>

class CUIMgr;
struct StatueInfo;

class CUIAreaOccupyGuildWarScore : public CUIBase {
public:
    static constexpr int kWindowId = 308;
    static constexpr int kSlotCount = 3;
    static constexpr float kBlinkSeconds = 20.0f;
    static constexpr int kFirstStatueButton = 5;

    CUIAreaOccupyGuildWarScore(CUIMgr* manager, int x, int y, int width, int height)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
        LoadLayoutKeepingRect("Score_new.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    // The first slot whose statue has the type word (the id is not compared); kSlotCount when none.
    int FindStatueSlot(uint32_t typeWord, uint32_t id) const;
    // The statues of an area's list, the first into the last used slot and so on down to slot 0;
    // more than three keep the first three.
    void FillStatueSlots(const std::vector<StatueInfo>& statues);
    // The statues of the player's war area.
    void FillStatueSlots();
    // A statue of a slot was attacked: its button blinks for 20 seconds. Slot 3 names no button.
    void StartBlink(int slot);
    // An attack notice names the statue by its id: the slot of that statue's type word blinks.
    void OnStatueAttacked(uint32_t statueId);
    // The slot answering for a statue id: the slot of its type word; kSlotCount when not held.
    int SlotOfStatue(uint32_t statueId) const;
    // The button of a slot (control 5 + slot) shows while the own guild holds that statue.
    void ShowStatueButton(int slot, bool visible);
    bool IsStatueButtonShown(int slot) const { return slot >= 0 && slot < kSlotCount && m_held[size_t(slot)]; }
    // The own count becomes the number of buttons shown.
    void CountVisibleStatueButtons();
    void ClearBlinks() { m_blink.fill(0.0f); }
    float GetBlink(int slot) const { return slot >= 0 && slot < kSlotCount ? m_blink[size_t(slot)] : 0.0f; }
    void SetOwnCount(int count) { m_ownCount = count; }
    // The war is no longer fought: no statue, blink or own count stays.
    void ResetScore() {
        m_slots.fill(Slot());
        m_blink.fill(0.0f);
        m_held.fill(false);
        m_ownCount = 0;
    }
    int GetOwnCount() const { return m_ownCount; }
    // The player's kills in this war: one more with each kill notice.
    void AddKill() { ++m_killCount; }
    void SetKillCount(int count) { m_killCount = count; }
    int GetKillCount() const { return m_killCount; }
    void Update(float dt) override;

private:
    struct Slot {
        uint32_t typeWord = 0, id = 0;
        bool used = false;
    };
    CUIMgr* m_manager;
    std::array<Slot, kSlotCount> m_slots{};
    std::array<float, kSlotCount> m_blink{};
    std::array<bool, kSlotCount> m_held{};
    int m_ownCount = 0;
    int m_killCount = 0;
};

// The score window when the window manager has one.
CUIAreaOccupyGuildWarScore* FindWarScoreWindow();
