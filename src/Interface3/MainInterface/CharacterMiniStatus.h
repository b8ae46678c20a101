#pragma once
// Window 8, laid out by "CharacterMiniStatus.ui": the local player's always-present status panel:
// portrait, name, level, life and mana bars with their numbers, the experience bar in ten
// segments, money, the monster-kill counter, the conqueror level and the transcendence stage art.
// It reads everything from the local player every frame and sends nothing. It owns the conqueror
// level table while it lives.
#include "Interface/UIBase.h"
#include "Interface3/MainInterface/FaceMgr.h"

#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class CMoneyExplain;
class CPlayer;

class CCharacterMiniStatus : public CUIBase {
public:
    static constexpr int kWindowId = 8;
    static constexpr int kHonorWindowId = 136;
    static constexpr int kAttachedWindowId = 380;
    static constexpr int kExpUpTokenWindowId = 381;
    static constexpr int kMinWidth = 100;
    static constexpr uint32_t kKillColourOn = 0xFF00FF00u;
    static constexpr uint32_t kKillColourOff = 0xFFFF8000u;

    CCharacterMiniStatus(CUIMgr* manager, int x, int y, int width, int height);
    ~CCharacterMiniStatus() override;
    CUIMgr* GetManager() const { return m_manager; }

    void RegisterControlNames() override;
    int GetControlIndexByName(std::string name) override;
    void Show() override;
    void Update(float seconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Activate() override {}
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    // Starts the level-up blink of control 29.
    void StartBlink();
    // A killer of the player came online: the same blink of control 29.
    void StartHonorBlink() { StartBlink(); }
    const CFaceMgr& GetFaceMgr() const { return m_faces; }

    // The kill counter's text of a kill count and whether it is the last kill of its step.
    static std::string KillText(int kills, bool& lastOfStep);
    // Pixels of a bar for a value of a maximum (0 for a maximum of 0).
    static int BarWidth(int controlWidth, int64_t value, int64_t maximum);
    // The life shown on the bar: 0 in a state of class 8, at least 1, at most the maximum.
    static int ShownLife(int life, int maxLife, uint32_t state);
    // The partial experience bar's width and the lit segment count of a percentage.
    static int ExpPartialWidth(float percent, int controlWidth);
    static int ExpSegments(float percent);
    // The TP gauge belongs to one class family.
    static bool HasTpGauge(uint32_t typeWord);
    // The bell rings at each whole and half hour of server time shifted by one minute.
    static bool IsBellTime(int64_t serverTime);
    // Lays the panel out for a transcendence stage (0..3).
    void ApplyStage(int stage);

    uint32_t GetKillColour() const { return m_killColour; }
    bool IsBellRung() const { return m_bellRung; }
    int GetStage() const { return m_stage; }
    int GetBaseY() const { return m_baseY; }

    // Flipped by the "pcm" developer word; nothing reads it.
    bool developerFlag = false;

private:
    void UpdateKillCounter(int kills);
    void DrawPortrait(CPlayer& player);
    void DrawLevelText(CPlayer& player);
    void PlaceAttachedWindows();
    void ShowExperienceTip(CPlayer& player);
    static void StepBlink(float seconds, bool& active, bool& visible, float& total, float& toggle);

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    CFaceMgr m_faces;
    int m_minWidth = kMinWidth;
    int m_moneyHover = 0;
    uint16_t m_killFrames = 0;
    bool m_killSoundAllowed = false;
    uint32_t m_killColour = kKillColourOff;
    std::unique_ptr<CMoneyExplain> m_moneyExplain;
    bool m_blinkActive = false, m_blinkVisible = false;
    float m_blinkTotal = 0.0f, m_blinkToggle = 0.0f;
    bool m_bellRung = false, m_bellActive = false, m_bellVisible = false;
    float m_bellTotal = 0.0f, m_bellToggle = 0.0f;
    int m_baseX = 0, m_baseY = 0;
    int m_stage = 4;
    int m_expHover = 0;
};
