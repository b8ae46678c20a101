#pragma once
// Window 388, laid out by "08_GMWindowWorld.ui": teleports to fixed places, portals and a remembered
// position.
#include "devtools/GMWindowFrame.h"

#include <cstdint>

class CGMWindowWorld : public CGMWindowFrame {
public:
    static constexpr int kWindowId = 388;
    explicit CGMWindowWorld(CUIMgr* manager);
    // The local player's position, each coordinate truncated toward zero.
    void SavePosition();
    int32_t GetSavedX() const { return m_x; }
    int32_t GetSavedY() const { return m_y; }
    int32_t GetSavedZ() const { return m_z; }

private:
    int32_t m_x = 345589, m_y = 4848, m_z = 336521;
};
