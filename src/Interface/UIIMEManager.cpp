#include "Interface/UIIMEManager.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "Interface/InputDeviceClass.h"
#include "app/ContentsManager.h"
#include "Interface/InputLanguage.h"

#include <algorithm>

int CUIIMECommon::LastCandidateOfPage() {
    const IMETextBuffer& state = GetIMECompState();
    return std::min(state.GetCandidateCount(), state.GetCandidatePageStart() + state.GetCandidatePageSize());
}

CUIIMELanguageWindow::CUIIMELanguageWindow(CUIBase* owner, const char* layout, int requiredControls)
    : CUIIMECommon(owner), m_layout(layout) {
    // A layout without exactly the required controls leaves the window not loaded.
    LoadUI(CUIBase::LayoutPath(layout).c_str());
    if (int(GetControlCount()) != requiredControls) m_openable = false;
}

bool CUIIMELanguageWindow::OnMouseMove() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input && IsPointInside(input->m_MouseX, input->m_MouseY);
}

CUIIMEManager::CUIIMEManager() {
    m_language = GetInputLanguageState().language;
    switch (PrimaryLanguage(m_language)) {
        case 4: m_window = new CUIIMETaiwan(this); break;
        case 17: m_window = new CUIIMEJapanese(this); break;
        case 18: m_window = new CUIIMEKorea(this); break;
        default: break;
    }
}

CUIIMEManager::~CUIIMEManager() { delete m_window; }

void CUIIMEManager::FrameStep() {
    CUIIMEManager* manager = GetInstance();
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!manager || !contents || !contents->IsContentEnabled(2)) return;
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (device && device->IsDeviceLost()) return;
    manager->Update(0);
    manager->Show();
}
