#pragma once
// Window 447, laid out by "HCS_POP_01.ui" (4 controls): an objective pop-up whose confirm button
// reports the objective (0x1A28) once.
#include "Interface3/Quest/AchievePopupBase.h"

#include <cstdint>

class CAchieveSubSuccessDlg : public CAchievePopupBase {
public:
    static constexpr int kWindowId = 447;
    static constexpr size_t kControls = 4;
    explicit CAchieveSubSuccessDlg(CUIMgr* manager);
    bool OnLButtonUp() override;
    bool WasSent() const { return m_sent != 0; }

private:
    int32_t m_id = 0;
    uint8_t m_index = 0;
    int m_sent = 0;
};

