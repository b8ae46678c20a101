#pragma once
// Window 251, laid out by "Fishing_Select.ui".
#include "Interface/UIBase.h"
#include "item/QrItem.h"

class CUIMgr;

class CUIFishingRoulette : public CUIBase {
public:
    static constexpr int kWindowId = 251;
    explicit CUIFishingRoulette(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Fishing_Select.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The prize the server chose for a fishing item; the wheel runs until it is handed over.
    bool IsRunning() const { return running; }
    void TakePrize(const QR_ITEM& record) {
        prize = record;
        running = true;
    }
    QR_ITEM prize;
    bool running = false;

private:
    CUIMgr* m_manager;
};
