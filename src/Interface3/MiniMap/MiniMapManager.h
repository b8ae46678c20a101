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

private:
    bool m_deviceObjects = true;
};
