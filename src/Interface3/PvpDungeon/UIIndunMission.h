#pragma once
// Window 420, laid out by "edungeon_mission1.ui": the current stage's mission with its progress, its
// timer and a gauge.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CUIMgr;
class CIndunSystem;

class CUIIndunMission : public CUIBase {
public:
    static constexpr int kWindowId = 420;
    static constexpr int kControlCount = 9;
    static constexpr int kGaugeWidth = 171;
    static constexpr int kScoreWindow = 418;
    // Controls: 1..4 the mission images (also the gauges), 5 title, 6 description, 7 progress, 8 timer.
    enum Control { kFirstImage = 1, kTitle = 5, kDescription = 6, kProgress = 7, kTimer = 8 };
    struct Kind {
        int image, titleText, descriptionText;
        uint32_t colour;
    };
    // Mission kinds 1..4; any other kind shows nothing.
    static const Kind* FindKind(int kind);

    explicit CUIIndunMission(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }
    // Below the score board when it exists.
    static void PlaceBelowScore();

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override { m_seconds += seconds; }
    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    int GetImageIndex() const { return m_image; }

private:
    CUIMgr* m_manager;
    bool m_ready = false;
    float m_seconds = 0.0f;
    int16_t m_image = 0;
    CIndunSystem* m_dungeon = nullptr;
    std::string m_title, m_description;
};
