#pragma once
// Window 433, laid out by "edungeon_rank.ui" (7 controls): a short notice that a party reached rank
// 1..6 (images 0-5, text 6), closing itself 3 seconds after it opened.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CUIIndunRankAlert : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kIndunRankAlertWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 7;
    static constexpr int kNoticeText = 6;
    static constexpr float kDisplaySeconds = 3.0f;
    explicit CUIIndunRankAlert(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The 0x2525 notice: u32 value, the name (21 bytes) at 4, u16 rank at 25.
    void Show(const std::string& name, int rank);
    const std::string& GetName() const { return m_name; }
    int GetRank() const { return m_rank; }

    void Update(float seconds) override;
    void Show() override { ShowImagesAndControls(); }
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override {
        (void)x, (void)y;
        m_width = width;
        m_height = height;
    }
    void ResetPosition() override { ResetToLayout(); }

private:
    CUIMgr* m_manager;
    float m_elapsed = 0.0f;
    std::string m_name;
    int16_t m_rank = 0;
};
