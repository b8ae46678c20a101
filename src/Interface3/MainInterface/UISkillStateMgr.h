#pragma once
// Window 26, laid out by "Mode.ui": the grid of 32 x 32 pictures left of the mini map showing what
// is on the local player (mode, mount, running toggles, buffs, then debuffs on a new line) with
// the remaining time of timed affects; it also owns the cast bar and two timed bars. Show, HitTest
// and the double click share one cell walk, so a hit always finds exactly a drawn cell.
#include "Interface/UIBase.h"
#include "Skill/SkillSlot.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CUIGauge;
class CPlayer;
namespace gfx { class Texture; }

class CUISkillStateMgr : public CUIBase, public screens::ModelListener, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kSkillStateWindow;
    static constexpr int kMiniMapWindowId = 12;
    static constexpr int kCell = 32;
    static constexpr int kMaxRecords = 100;
    // The affect whose remaining time is also announced in the centre of the screen.
    static constexpr uint16_t kNoticeAffect = 41041;

    enum class CellKind { Mode, Mount, Toggle, Buff, Debuff };
    struct Cell {
        explicit Cell(CellKind k = CellKind::Buff) : kind(k) {}
        CellKind kind;
        int x = 0, y = 0;
        uint16_t skill = 0;     // toggle or affect kind
        uint8_t level = 0;      // toggle state
        int modeButton = -1;    // 0 or 1 for the mode cell
        uint32_t itemType = 0;  // the riding item
        gfx::Texture* texture = nullptr;
        AffectSkillRecord affect;
    };

    CUISkillStateMgr(CUIMgr* manager, int x, int y, int width, int height);
    ~CUISkillStateMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override {}
    void Deactivate() override {}
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;

    // The cells of the local player's state in drawing order; false (no cells) without the mini map.
    bool WalkCells(std::vector<Cell>& cells) const;

    void SetCastGauge(int skillKind);
    void OnModelChanged(int change) override;
    // The gathering asks whether its bar (the second timed bar) is free.
    int AnswerModel(int question) const override {
        return question == screens::kAskGatherGaugeFree && !GetTimedGauge(kGatheringBar);
    }
    static constexpr int kGatheringBar = 1;
    bool AddTimedGauge(int index, float seconds);
    bool RemoveTimedGauge(int index);
    void SetIconsPerRow(int n);
    void DrawDeferred();
    int GetCastSkill() const { return m_castSkill; }
    CUIGauge* GetCastGauge() const { return m_castGauge.get(); }
    CUIGauge* GetTimedGauge(int index) const { return index == 0 || index == 1 ? m_timed[index].get() : nullptr; }
    int GetLineLimit() const { return m_lineLimitSetting; }

    // "%dh", "%dm" or "%ds" of a remaining time in milliseconds.
    static std::string RemainingText(uint32_t remainingMs);
    // Affects a double click may not cancel.
    static bool IsUncancellable(int kind);
    // The centre-screen countdown of the notice affect for a whole-second value.
    static void ShowCountdownNotice(const std::string& skillName, uint32_t seconds);

    uint8_t narrowLayout = 0;
    uint8_t iconsShown = 1;
    uint8_t deferredToTarget = 0;

private:
    void DrawCell(const Cell& cell, uint32_t now);
    void ShowModeToolTip(int textNumber);

    CUIMgr* m_manager;
    int m_castSkill = 0;
    std::unique_ptr<CUIGauge> m_castGauge;
    std::unique_ptr<CUIGauge> m_timed[2];
    int m_lineLimitSetting = 7;
};
