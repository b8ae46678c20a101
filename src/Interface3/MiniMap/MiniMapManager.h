#pragma once
// The mini map's manager. Its map textures live on the render device and go with every reset.
#include "app/base/Singleton.h"

class MiniMapManager : public Singleton<MiniMapManager> {
public:
    MiniMapManager() = default;
    virtual ~MiniMapManager() = default;
    virtual void ReleaseDeviceObjects() { m_deviceObjects = false; }
    virtual void RestoreDeviceObjects() { m_deviceObjects = true; }
    bool HasDeviceObjects() const { return m_deviceObjects; }
    // On while the path finder walks a planned path: the maps draw it.
    bool GetPathFlag() const { return m_pathFlag; }
    void SetPathFlag(bool on) { m_pathFlag = on; }

private:
    bool m_deviceObjects = true;
    bool m_pathFlag = false;
};
