#pragma once
// Window 85, laid out by "Revive_Revive.ui": opened when the local player dies. A revive button, the
// minutes left before the automatic revive after 300 s, and a random hint with two buttons for
// another. The revive goes out once per opening.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"

#include <cstdint>
#include <string>

class CUIMgr;

// The revive request 0x8001 {kind 0, point, 0}; false when it could not be sent.
bool SendReviveRequest(int32_t point);
// The revive point chosen in a list: the revive request, then the revive-point notice 0x180D
// {point, 0}; false (and no notice) when the request could not be sent.
bool SendReviveAtPoint(int32_t point);
// The "%s %d%s" line of the minutes left: game text 50, whole minutes, game text 51.
std::string ReviveMinutesLine(float total, float elapsed);

class CUIRespawn : public CUIBase {
public:
    static constexpr int kWindowId = screens::kRespawnWindow;
    static constexpr int kMurdererWindowId = 86;
    static constexpr size_t kControlCount = 7;
    static constexpr float kTotalSeconds = 300.0f;
    static constexpr int kMaxHints = 30;
    static constexpr int kHintFirst = 1910002, kHintLast = 1919998;
    static constexpr int kMurdererHintFirst = 1910035, kMurdererHintLast = 1910039;

    CUIRespawn(CUIMgr* manager, int x, int y, int width, int height);
    CUIMgr* GetManager() const { return m_manager; }
    // The respawn choice the "respawn bind pos" command makes (0: the bound position); -1 until one is made.
    int GetRespawnChoice() const { return m_respawnChoice; }
    void SetRespawnChoice(int choice) { m_respawnChoice = choice; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;

    float GetElapsed() const { return m_elapsed; }
    int GetHint() const { return m_hint; }
    int GetHintCount() const { return m_hintCount; }
    bool WasReviveSent() const { return m_reviveSent; }
    // Draws another hint among the non-empty texts of the hint range (content switch 111).
    void ShowRandomHint();

private:
    CUIMgr* Manager() const;
    // Sends the revive for the player's revive point and closes now or later; nothing once sent.
    void Revive(bool closeLater);
    void ToggleItemWindowsShut();

    CUIMgr* m_manager;
    float m_elapsed = 0.0f;
    int m_hint = -1;
    int m_hintCount = 0;
    bool m_reviveSent = false;
    int m_respawnChoice = -1;
};
