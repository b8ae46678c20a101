#pragma once
// Window 373, laid out by "Mini_Pet.ui" (8 controls): the summoned pet's name and level, its hunger
// gauge and, once it is hungry, its life gauge, at the left edge of the game screen. The pet window
// (50) keeps it as entry 9 and opens it with itself; the pet messages drive it.
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;
class NuvorItem;

class CUIMiniPetStatus : public CUIBase {
public:
    static constexpr int kWindowId = 373;
    static constexpr size_t kControls = 8;
    enum Control { kPanel = 0, kLifeGauge = 1, kHungerGauge = 2, kName = 3, kLevel = 5, kIcon = 7 };
    static constexpr int kHomeX = 0, kHomeY = 117;
    static constexpr float kDefaultHungerMax = 1800000.0f;

    explicit CUIMiniPetStatus(CUIMgr* manager);
    CUIMgr* GetManager() const { return uiMgr; }

    bool OnLButtonDown() override { return PressAndStartDrag(dragOffset[0], dragOffset[1]); }
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { SetPosition(kHomeX, kHomeY); }

    void ResetStatus();
    void StartHungerAlarm();
    void OnPetRemoved();
    // The first eight bytes of the food answer: result, serial, two bytes, remaining stack.
    void OnFoodResult(const uint8_t* answer);
    void SetHungerTime(int ms);
    void SetLifeTime(int ms);

    void DrawStatus();
    void DrawLifeGauge();
    // The gauges' widths the last drawing used.
    int LastHungerWidth() const { return m_hungerWidth; }
    int LastLifeWidth() const { return m_lifeWidth; }

    CUIMgr* uiMgr;
    int dragOffset[2] = {0, 0};
    bool iconMode = false;
    NuvorItem* foodItem = nullptr;
    int hungerTime = 1800000;
    double hungerStamp = 0.0;
    float hungerMax = kDefaultHungerMax;
    int level = 0;
    int lifeTime = 0;
    double lifeStamp = 0.0;
    bool hungerAlarm = false;
    bool blink = true;  // true: the warning icon is hidden
    int lifeMax = 0;
    std::vector<NuvorItem*> activePetItems;

private:
    int m_hungerWidth = 0, m_lifeWidth = 0;
};
