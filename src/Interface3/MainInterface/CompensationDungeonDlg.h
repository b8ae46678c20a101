#pragma once
// Window 466, laid out by "Guild_2_1_request.ui": a compensation offer the server announces (a kind
// and an amount) and the player's acceptance.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>

class CUIMgr;

class CCompensationDungeonDlg : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kCompensationWindow;
    // The offer the model kept, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControlCount = 6;

    explicit CCompensationDungeonDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // Kinds 1-3 show their offer and the amount; any other kind closes the window.
    void SetOffer(uint8_t kind, int64_t amount);
    uint8_t GetKind() const { return m_kind; }
    int64_t GetAmount() const { return m_amount; }
    // The texts of the offer and the amount controls.
    std::string GetOfferText() const;
    std::string GetAmountText() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void SetRect(int x, int y, int width, int height) override;
    void Show() override;

private:
    void Close();

    CUIMgr* m_manager;
    uint8_t m_kind = 0;
    int64_t m_amount = 0;
    int m_dragX = 0, m_dragY = 0;
};
