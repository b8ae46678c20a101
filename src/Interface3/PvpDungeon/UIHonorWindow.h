#pragma once
// Window 136.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CUIHonorWindow : public CUIBase {
public:
    static constexpr int kWindowId = 136;
    explicit CUIHonorWindow(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    // The chat line of an honor result code: the recall results' texts and voices.
    void ShowHonorResult(int code);

    // The honour values of the status answer (0x1464).
    void SetHonorValues(int16_t a, int16_t b, int16_t c, int32_t d, int32_t e) {
        shortValues[0] = a;
        shortValues[1] = b;
        shortValues[2] = c;
        longValues[0] = d;
        longValues[1] = e;
    }
    int16_t shortValues[3] = {};
    // The value and the inverted flag of the honour notice (0x1216).
    void SetNoticeValue(int32_t value, int32_t invertedFlag) {
        noticeValue = value;
        noticeFlag = invertedFlag;
    }
    int32_t noticeValue = 0;
    int32_t noticeFlag = 0;
    int32_t longValues[2] = {};

private:
    CUIMgr* m_manager;
};
