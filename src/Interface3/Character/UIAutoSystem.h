#pragma once
// Window 257, laid out by "Auto_2.ui".
#include "Interface/UIBase.h"

#include <cstdint>
#include <vector>

class CUIMgr;

// What the auto-play answers leave with window 257 (either layout): the server's state block, the
// last settings result, the running mark and the count of the count notice.
struct AutoSystemModel {
    std::vector<uint8_t> stateBlock;
    int lastResult = 0;
    bool running = false;
    int16_t count = 0;
};

class CUIAutoSystem : public CUIBase, public AutoSystemModel {
public:
    static constexpr int kWindowId = 257;
    explicit CUIAutoSystem(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Auto_2.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

private:
    CUIMgr* m_manager;
};
