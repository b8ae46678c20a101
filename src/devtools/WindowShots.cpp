#include "devtools/WindowShots.h"

#include "Interface/UIBase.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "app/ContentsManager.h"
#include "app/DeveloperTrace.h"
#include "app/base/ConsoleVariables.h"
#include "platform/gfx/RenderDevice.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace {

std::string Hex(int id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", unsigned(id));
    return text;
}

bool HasLayoutText(int id) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetUIText(id) : nullptr;
    return text && *text;
}

void CheckImage(const CUIControlBase& control, bool face, WindowGaps& gaps) {
    const auto* image = dynamic_cast<const CUIControlImage*>(&control);
    if (!image) return;
    const int id = image->GetImageId();
    const std::string where = "control " + std::to_string(control.GetId());
    if (id == 0) {
        if (face) gaps.images.push_back(where + ": face without a picture");
        return;
    }
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    const ResHandle handle = textures ? textures->GetImageRef(id) : ResHandle::Null();
    if (handle == ResHandle::Null())
        gaps.images.push_back(where + ": image " + Hex(id) + " not registered");
    else if (!CUITextureMgr::TextureOfHandle(handle))
        gaps.images.push_back(where + ": image " + Hex(id) + " did not load");
}

void CheckControl(const CUIControlBase& control, bool face, WindowGaps& gaps) {
    CheckImage(control, face, gaps);
    const int type = control.GetType();
    // A bare button without a name is a hit area over what the window draws itself; one with a
    // name is a button a person cannot see.
    if (const auto* button = dynamic_cast<const CUIControlButton*>(&control)) {
        if (button->GetChildCount() == 0 && !button->GetTooltip().empty() && control.GetWidth() > 0 && control.GetHeight() > 0)
            gaps.images.push_back("control " + std::to_string(control.GetId()) + ": button \"" + button->GetTooltip() +
                                  "\" without a face");
        if (button->GetTooltipTextId() != 0 && !HasLayoutText(button->GetTooltipTextId()))
            gaps.texts.push_back("control " + std::to_string(control.GetId()) + ": tool tip " +
                                 std::to_string(button->GetTooltipTextId()));
    }
    // A text id without its text in the layout text table. (A text the window empties or fills itself
    // is its content; a layout literal its version does not read is refused by kavel-makeui.)
    if (const auto* text = dynamic_cast<const CUIControlTextBox*>(&control))
        if (text->GetTextId() != 0 && !HasLayoutText(text->GetTextId()))
            gaps.texts.push_back("control " + std::to_string(control.GetId()) + ": text " + std::to_string(text->GetTextId()));
    for (size_t i = 0; i < control.GetChildCount(); ++i)
        if (const CUIControlBase* child = control.GetChild(i)) {
            const bool childFace = (type == CUIControlBase::kButton && i < 3) || (type == CUIControlBase::kCheckBox && i < 3);
            CheckControl(*child, childFace, gaps);
        }
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : "; ") + part;
    return out;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

WindowGaps FindWindowGaps(const CUIBase& window) {
    WindowGaps gaps;
    for (size_t i = 0; i < window.GetImageCount(); ++i)
        if (const CUIControlBase* image = window.GetImageControl(int(i))) CheckControl(*image, false, gaps);
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (const CUIControlBase* control = window.GetControl(int(i))) CheckControl(*control, false, gaps);
    return gaps;
}

bool CWindowShots::NextService(CUIMgr& ui) {
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!contents) return false;
    if (m_service == 0) m_ownService = contents->GetServiceTag();
    while (m_service < kServiceTagCount) {
        contents->SetServiceTag(ServiceTagTable[m_service++]);
        if (ui.CreateSwitchedWindows() > 0) return true;
    }
    // Back to the session's own service (its switches applied to every window again).
    if (m_service == kServiceTagCount) {
        ++m_service;
        contents->SetServiceTag(m_ownService.c_str());
        ui.CreateSwitchedWindows();
    }
    return false;
}

void CWindowShots::AfterFrame(gfx::RenderDevice* device, bool gameFrame) {
    static CWindowShots shots;
    if (shots.m_done || !gameFrame || !device) return;
    const char* folderVariable = GetCVarString(kVariable);
    if (!folderVariable || !*folderVariable) return;
    const std::string folder = folderVariable;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return;
    if (!shots.m_started) {
        if (!FileExists(folder + "/go")) return;
        shots.m_started = true;
        std::ofstream(folder + "/windows.txt", std::ios::trunc);
    }
    const std::vector<CUIBase*>& windows = ui->AllWindows();
    if (shots.m_shown && ++shots.m_frames >= kFramesBeforeShot) {
        CUIBase& window = *shots.m_shown;
        const gfx::PresentParams& pp = device->GetPresentParameters();
        const int left = std::max(0, window.GetX()), top = std::max(0, window.GetY());
        const int right = std::min(int(pp.backBufferWidth), window.GetX() + window.GetWidth());
        const int bottom = std::min(int(pp.backBufferHeight), window.GetY() + window.GetHeight());
        std::vector<uint32_t> pixels;
        if (right > left && bottom > top &&
            device->ReadBackBuffer(left, top, right - left, bottom - top, pixels) == gfx::result::Ok) {
            std::ofstream out(folder + "/" + std::to_string(window.GetId()) + ".ppm", std::ios::binary | std::ios::trunc);
            out << "P6\n" << (right - left) << " " << (bottom - top) << "\n255\n";
            for (uint32_t p : pixels) out.put(char(p >> 16)).put(char(p >> 8)).put(char(p));
        }
        const WindowGaps gaps = FindWindowGaps(window);
        std::ofstream list(folder + "/windows.txt", std::ios::app);
        list << window.GetId() << " " << (window.GetName().empty() ? "-" : window.GetName()) << " " << left << " " << top
             << " " << std::max(0, right - left) << " " << std::max(0, bottom - top) << " | " << Joined(gaps.images)
             << " | " << Joined(gaps.texts) << "\n";
        ui->CloseWindow(window.GetId());
        shots.m_shown = nullptr;
    }
    if (shots.m_shown) return;
    // The next window that opens; one that refuses to open is listed without a picture. Once every
    // window is done, the windows other services' content switches make are made and done too.
    for (;;) {
        CUIBase* window = nullptr;
        for (CUIBase* candidate : windows)
            if (candidate && !shots.m_seen.count(candidate)) {
                window = candidate;
                break;
            }
        if (!window) {
            if (!shots.NextService(*ui)) break;
            continue;
        }
        shots.m_seen.insert(window);
        ui->CloseAllWindows();
        // A box the window before opened (a question, a countdown) is not this window's.
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseAllBoxes();
        ui->OpenWindow(window->GetId(), 0);
        if (ui->IsWindowOpen(window->GetId())) {
            shots.m_shown = window;
            shots.m_frames = 0;
            return;
        }
        const WindowGaps gaps = FindWindowGaps(*window);
        std::ofstream(folder + "/windows.txt", std::ios::app)
            << window->GetId() << " " << (window->GetName().empty() ? "-" : window->GetName()) << " -1 -1 0 0 | "
            << Joined(gaps.images) << " | " << Joined(gaps.texts) << "\n";
    }
    // The registry's rows that no service's content switches make.
    std::ofstream absent(folder + "/windows.txt", std::ios::app);
    for (size_t row = 0; row < CUIMgr::RegistryRowCount(); ++row) {
        int id = 0;
        const char* className = nullptr;
        CUIMgr::RegistryRowAt(row, id, className);
        if (!ui->FindWindowById(id)) absent << "absent " << id << " " << (className ? className : "-") << "\n";
    }
    absent << "done\n";
    DeveloperTrace("window shots done");
    shots.m_done = true;
}
