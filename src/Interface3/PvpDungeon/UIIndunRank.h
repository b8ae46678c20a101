#pragma once
// Window 431, laid out by "edungeon_roulette_rank.ui": the five best parties of a dungeon, and the
// comment line the leader of a ranked party writes.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "rules/IndunImageOverlay.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "Interface3/PvpDungeon/UIIndunDice.h"
#include "Network/IndunRequests.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;

class CUIIndunRank : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kIndunRankWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControls = 72;
    static constexpr size_t kCommentMax = kIndunRankCommentMax;
    // Per rank r (1..5): value anchors r + 1 and r + 6, names 6r + 6 (the leader) to 6r + 11,
    // comment box r + 41, editing image r + 56, minutes 2r + 60 and seconds 2r + 61.
    enum Control { kClose = 1, kFirstDigit = 47, kCommentBox = 41, kEditImage = 56 };

    explicit CUIIndunRank(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void FillRanks(const std::vector<uint8_t>& record);
    void StartEdit(int row);
    void EndEdit();
    // Sends the box's comment unless the word filter finds a listed word; then the box shows the
    // filtered text. False when nothing was sent.
    bool SubmitComment(int box);
    void PlaceWithSub();
    void SetEditingRow(int row) { m_editingRow = int16_t(row); }
    int GetEditingRow() const { return m_editingRow; }
    const IndunImageOverlay& GetFloats() const { return m_floats; }

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    // The comment boxes: Enter in the box being edited sends it; an enabled box begins its input.
    void ProcessEditText() override;
    bool OnLButtonDown() override { return m_drag.Press(*this); }
    bool OnMouseMove() override;
    bool OnLButtonUp() override;

private:
    CUIMgr* m_manager;
    IndunDrag m_drag;
    float m_seconds = 0.0f;
    IndunImageOverlay m_floats;
    IndunDigitTextures m_digits;
    int16_t m_editingRow = 0;
    bool m_inputStarted = false;
    // One alpha for all editing pictures: 10 a draw between 0 and 255.
    BlinkState m_blink{true, true, false, 0, 10};
};
