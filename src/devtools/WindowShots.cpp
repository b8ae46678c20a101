#include "devtools/WindowShots.h"

#include "Interface/UIBase.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/NpcTrade/NpcTrade.h"
#include "Interface3/NpcTrade/NpcTradeBase.h"
#include "Interface3/NpcTrade/NpcTrader.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/Chat/UIOneToOneChatMgr.h"
#include "Interface3/Composition/CompositionWindowMgr.h"
#include "Interface3/Composition/ItemReinforceWindowManager.h"
#include "Interface3/Guild/UIGuildSkillMessageManager.h"
#include "Interface3/Guild/UIObserverGuildWarMgr.h"
#include "Interface3/Inventory/PointResetItemUse.h"
#include "Interface3/Inventory/UIPointResetMgr.h"
#include "Interface3/Inventory/UISkillStatInitMgr.h"
#include "Interface3/Inventory/SmallExplain.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/RemainTimeMsgDlg.h"
#include "Interface3/MainInterface/SkillIcon_Direct.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "Interface3/MiniGame/UIBaccaratMgr.h"
#include "Interface3/MiniGame/UICardGame.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface3/PvpDungeon/UIHonorWindow.h"
#include "Interface3/PvpDungeon/UIIndunMsgBox.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "app/state/ContentsManager.h"
#include "app/state/DeveloperTrace.h"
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
        // A layout's own number: shows no text.
        if (button->GetTooltipTextId() != 0 && !HasLayoutText(button->GetTooltipTextId()))
            gaps.texts.push_back("control " + std::to_string(control.GetId()) + ": tool tip " +
                                 std::to_string(button->GetTooltipTextId()));
    }
    // A text id without its text in the layout text table. (A text the window empties or fills itself
    // is its content; a layout literal its version does not read is refused by kavel-makeui.)
    if (const auto* text = dynamic_cast<const CUIControlTextBox*>(&control))
        // A layout's own number: shows no text.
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

int CWindowShots::SwitchUnmadeRows(CUIMgr& ui, bool on) {
    CContentsManager* contents = CContentsManager::GetInstance();
    int ownIndex = -1;
    for (int i = 0; i < kServiceTagCount; ++i)
        if (m_ownService == ServiceTagTable[i]) ownIndex = i;
    if (!contents || ownIndex < 0) return 0;
    if (on) {
        for (size_t row = 0; row < CUIMgr::RegistryRowCount(); ++row) {
            int id = 0, on0 = 0, on1 = 0;
            const char* className = nullptr;
            CUIMgr::RegistryRowAt(row, id, className);
            CUIMgr::RegistryRowSwitches(row, on0, on1);
            if (ui.FindWindowById(id)) continue;
            std::ofstream(m_folder + "/windows.txt", std::ios::app) << "absent " << id << " " << (className ? className : "-") << "\n";
            for (int content : {on0, on1})
                if (content && !contents->IsContentEnabled(content)) m_forcedSwitches.push_back(content);
        }
    }
    for (int content : m_forcedSwitches) contents->RegisterContentList(content, on ? 1 : 0, {ownIndex});
    contents->SetServiceTag(m_ownService.c_str());
    return ui.CreateSwitchedWindows();
}

bool CWindowShots::NextService(CUIMgr& ui) {
    CContentsManager* contents = CContentsManager::GetInstance();
    if (!contents) return false;
    if (m_service == 0) m_ownService = contents->GetServiceTag();
    while (m_service < kServiceTagCount) {
        contents->SetServiceTag(ServiceTagTable[m_service++]);
        if (ui.CreateSwitchedWindows() > 0) return true;
    }
    // The rows no service makes; then back to the session's own service (its switches applied to
    // every window again).
    if (m_service == kServiceTagCount) {
        ++m_service;
        if (SwitchUnmadeRows(ui, true) > 0) return true;
    }
    if (m_service == kServiceTagCount + 1) {
        ++m_service;
        SwitchUnmadeRows(ui, false);
    }
    return false;
}

const CUIBase* CWindowShots::PageOf(const CUIBase& window) {
    // Holders that draw nothing themselves: the observers' war view, the card games, the honor hub and
    // composition show their current page, the chat its main tab, the whispers their top window.
    const CUIBase* page = nullptr;
    if (const auto* war = dynamic_cast<const CUIObserverGuildWarMgr*>(&window)) page = war->GetCurrentPage();
    if (const auto* cards = dynamic_cast<const CUICardGame*>(&window)) page = cards->GetCurrentPage();
    if (const auto* baccarat = dynamic_cast<const CUIBaccaratMgr*>(&window)) page = baccarat->GetCurrentPage();
    if (const auto* honor = dynamic_cast<const CUIHonorWindow*>(&window)) page = honor->GetCurrentPage();
    if (const auto* composition = dynamic_cast<const CCompositionWindowMgr*>(&window)) page = composition->GetCurrent();
    if (const auto* chat = dynamic_cast<const CUIChatWindow2Mgr*>(&window)) page = chat->FindTabWindow(0);
    // The whispers' holder: its top whisper window.
    if (const auto* whispers = dynamic_cast<const CUIOneToOneChatMgr*>(&window); whispers && !whispers->Windows().empty())
        page = whispers->Windows().back();
    // A point reset item in use shows its gauge.
    if (const auto* use = dynamic_cast<const CPointResetItemUse*>(&window)) page = use->GetGauge();
    // An NPC's point reset and reinforcement services: the page they show, only for the NPC that opened them.
    const auto* service = dynamic_cast<const NpcServiceWindow*>(&window);
    if (!service || !service->GetNpc().IsNull()) {
        if (const auto* reset = dynamic_cast<const CUIPointResetMgr*>(&window)) page = reset->CurrentPage();
        if (const auto* init = dynamic_cast<const CUISkillStatInitMgr*>(&window)) page = init->CurrentPage();
        if (const auto* reinforce = dynamic_cast<const CReinforceWinManagerBase*>(&window)) page = reinforce->CurrentChild();
    }
    // The guild skills' holder: its topmost dialog; a dungeon stage's holder: the first dialog it holds.
    if (const auto* guild = dynamic_cast<const CUIGuildSkillMessageManager*>(&window)) page = guild->GetTop();
    if (const auto* stage = dynamic_cast<const CUIIndunMsgBox*>(&window))
        for (int i = 0; i < CUIIndunMsgBox::kDialogCount && !page; ++i) page = stage->GetDialog(i);
    return page;
}

CWindowShots::Rect CWindowShots::SubjectOf(const CUIBase& window, bool requested) {
    // An item's tool tip shows in its frame, sized to its lines; it closes (and forgets its lines) at
    // the end of each drawing pass, the frame keeping the place it was drawn at.
    // Opened alone it has no lines: only a requested picture (the pointer on an item) shows it.
    if (const auto* tip = dynamic_cast<const CUIInfoBoxBase*>(&window)) {
        const CUIFlexibleSizeWindow* frame = tip->GetFrame();
        return frame && requested ? Rect{frame->GetX(), frame->GetY(), frame->GetWidth(), frame->GetHeight()} : Rect{};
    }
    // The skill explanation draws nothing until a skill's icon names its skill.
    if (const auto* skill = dynamic_cast<const CSkillExplain*>(&window); skill && skill->GetSkill() < 0) return Rect{};
    // A monster's skill icon shows in the middle of the screen, pictured while it fades in at its own size.
    if (const auto* icon = dynamic_cast<const CSkillIcon_Direct*>(&window)) {
        if (!icon->IsBusy() || icon->GetScale() > 1.0f || icon->GetAlpha() < 150) return Rect{};
        const int half = CSkillIcon_Direct::kIconHalf;
        return {CUIBase::GetScreenWidth() / 2 - half, CUIBase::GetScreenHeight() / 2 - half, 2 * half, 2 * half};
    }
    // A shop shows the current page of its NPC's kind of shop, the container its talk menu chose.
    if (const auto* trade = dynamic_cast<const CNpcTrade*>(&window))
        if (const auto* shop = dynamic_cast<const CNpcTrader*>(trade->GetActiveContainer()))
            if (const CUIBase* page = shop->GetCurrentPage(); page && page->GetWidth() > 0 && page->GetHeight() > 0)
                return {page->GetX(), page->GetY(), page->GetWidth(), page->GetHeight()};
    // Baccarat keeps the channel list's rectangle while its table (larger) or booth shows.
    if (const auto* baccarat = dynamic_cast<const CUIBaccaratMgr*>(&window))
        if (const CUIBase* page = baccarat->GetCurrentPage(); page && page->GetWidth() > 0 && page->GetHeight() > 0)
            return {page->GetX(), page->GetY(), page->GetWidth(), page->GetHeight()};
    Rect rect{window.GetX(), window.GetY(), window.GetWidth(), window.GetHeight()};
    if (!rect.Empty()) return rect;
    const CUIBase* page = PageOf(window);
    if (page && page->GetWidth() > 0 && page->GetHeight() > 0)
        return {page->GetX(), page->GetY(), page->GetWidth(), page->GetHeight()};
    // The count-down shows itself in its child dialog.
    if (const auto* countDown = dynamic_cast<const CRemainTimeMsgDlg*>(&window))
        if (const CUIBase* child = countDown->GetChild())
            return {child->GetX(), child->GetY(), child->GetWidth(), child->GetHeight()};
    // A window that keeps no size of its own draws its controls where they stand.
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    auto take = [&](const CUIControlBase* control) {
        if (!control || !control->IsVisible() || control->GetWidth() <= 0 || control->GetHeight() <= 0) return;
        left = std::min(left, control->GetX()), top = std::min(top, control->GetY());
        right = std::max(right, control->GetX() + control->GetWidth());
        bottom = std::max(bottom, control->GetY() + control->GetHeight());
    };
    for (size_t i = 0; i < window.GetImageCount(); ++i) take(window.GetImageControl(int(i)));
    for (size_t i = 0; i < window.GetControlCount(); ++i) take(window.GetControl(int(i)));
    if (right > left && bottom > top) return {left, top, right - left, bottom - top};
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
        for (const auto& box : boxes->GetBoxes())
            if (box && box->GetId() == window.GetId()) rect = {box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight()};
    return rect;
}

std::string CWindowShots::PictureName(const CUIBase& window) {
    // A second window of an id keeps its own picture beside the first one's.
    CUIMgr* ui = CUIMgr::GetInstance();
    const CUIBase* first = ui ? ui->FindWindowById(window.GetId()) : nullptr;
    const std::string id = std::to_string(window.GetId());
    return first && first != &window ? id + "-" + window.GetName() + ".ppm" : id + ".ppm";
}

void CWindowShots::Picture(gfx::RenderDevice& device, const std::string& folder, const CUIBase& window, Rect rect) {
    const gfx::PresentParams& pp = device.GetPresentParameters();
    const int left = std::max(0, rect.x), top = std::max(0, rect.y);
    const int right = std::min(int(pp.backBufferWidth), rect.x + rect.width);
    const int bottom = std::min(int(pp.backBufferHeight), rect.y + rect.height);
    std::vector<uint32_t> pixels;
    if (right > left && bottom > top && device.ReadBackBuffer(left, top, right - left, bottom - top, pixels) == gfx::result::Ok) {
        std::ofstream out(folder + "/" + PictureName(window), std::ios::binary | std::ios::trunc);
        out << "P6\n" << (right - left) << " " << (bottom - top) << "\n255\n";
        for (uint32_t p : pixels) out.put(char(p >> 16)).put(char(p >> 8)).put(char(p));
    }
    WindowGaps gaps = FindWindowGaps(window);
    // A holder's gaps are its page's.
    if (const CUIBase* page = PageOf(window)) {
        const WindowGaps pageGaps = FindWindowGaps(*page);
        gaps.images.insert(gaps.images.end(), pageGaps.images.begin(), pageGaps.images.end());
        gaps.texts.insert(gaps.texts.end(), pageGaps.texts.begin(), pageGaps.texts.end());
    }
    std::ofstream list(folder + "/windows.txt", std::ios::app);
    list << window.GetId() << " " << (window.GetName().empty() ? "-" : window.GetName()) << " " << left << " " << top
         << " " << std::max(0, right - left) << " " << std::max(0, bottom - top) << " | " << Joined(gaps.images) << " | "
         << Joined(gaps.texts) << "\n";
}

void CWindowShots::ServeSwitches(const std::string& folder, CUIMgr& ui) {
    const std::string file = folder + "/switch";
    std::ifstream in(file);
    std::string list;
    if (!std::getline(in, list)) return;
    in.close();
    std::remove(file.c_str());
    if (CContentsManager* contents = CContentsManager::GetInstance()) {
        contents->SwitchDeveloperContents(list.c_str());
        ui.CreateSwitchedWindows();
    }
    DeveloperTrace(("window shots switched " + list).c_str());
}

void CWindowShots::ServeRequest(gfx::RenderDevice& device, const std::string& folder, CUIMgr& ui) {
    const std::string file = folder + "/shoot";
    if (m_request == 0) ServeSwitches(folder, ui);
    if (m_request == 0) {
        std::ifstream in(file);
        std::vector<int> numbers;
        for (int n = 0; in >> n;) numbers.push_back(n);
        if (numbers.empty() || numbers[0] <= 0) return;
        m_request = numbers[0];
        m_requestHost = numbers.size() == 2 ? numbers[1] : m_request;
        m_requestRect = numbers.size() == 5 ? Rect{numbers[1], numbers[2], numbers[3], numbers[4]} : Rect{};
        m_requestStart = std::chrono::steady_clock::now();
        m_readyFrames = 0;
    }
    CUIBase* window = ui.FindWindowById(m_request);
    const Rect rect = !m_requestRect.Empty() ? m_requestRect : window ? SubjectOf(*window, true) : Rect{};
    const auto* use = dynamic_cast<const CPointResetItemUse*>(window);
    const bool shown = ui.IsWindowOpen(m_requestHost) || dynamic_cast<const CUIInfoBoxBase*>(window) || (use && use->IsBusy());
    const bool ready = window && shown && !rect.Empty();
    m_readyFrames = ready ? m_readyFrames + 1 : 0;
    if (m_readyFrames <= kFramesBeforeShot && std::chrono::steady_clock::now() - m_requestStart < kRequestWait) return;
    if (window) {
        Picture(device, folder, *window, ready ? rect : Rect{});
        // Pictured with its content: the pass over every window leaves it as it is.
        if (ready) m_taken.insert(window->GetId());
    }
    else std::ofstream(folder + "/windows.txt", std::ios::app) << m_request << " - -1 -1 0 0 |  | \n";
    std::remove(file.c_str());
    DeveloperTrace(("window shot " + std::to_string(m_request) +
                    (ready ? " taken"
                           : " missed (" + std::string(shown ? "open" : "closed") + ", " + std::to_string(rect.width) +
                                 " x " + std::to_string(rect.height) + ")"))
                       .c_str());
    m_request = 0;
}

void CWindowShots::AfterFrame(gfx::RenderDevice* device, bool gameFrame) {
    static CWindowShots shots;
    if (!gameFrame || !device) return;
    const char* folderVariable = GetCVarString(kVariable);
    if (!folderVariable || !*folderVariable) return;
    const std::string folder = folderVariable;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (!ui) return;
    if (shots.m_done || (!shots.m_started && !FileExists(folder + "/go"))) {
        shots.ServeRequest(*device, folder, *ui);
        return;
    }
    if (!shots.m_started) {
        shots.m_started = true;
        shots.m_folder = folder;
    }
    const std::vector<CUIBase*>& windows = ui->AllWindows();
    if (shots.m_shown && ++shots.m_frames >= kFramesBeforeShot) {
        CUIBase& window = *shots.m_shown;
        Picture(*device, folder, window, SubjectOf(window, false));
        ui->CloseWindow(window.GetId());
        shots.m_shown = nullptr;
    }
    if (shots.m_shown) return;
    // The next window that opens; one that refuses to open is listed without a picture. Once every
    // window is done, the windows other services' content switches make are made and done too.
    for (;;) {
        CUIBase* window = nullptr;
        for (CUIBase* candidate : windows)
            if (candidate && !shots.m_seen.count(candidate) && !shots.m_taken.count(candidate->GetId())) {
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
        // This object: a second window of an id (another service's) is not the one its id finds.
        ui->OpenWindowObject(window, 0);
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
    // The registry's rows that not even their switches turned on make.
    std::ofstream absent(folder + "/windows.txt", std::ios::app);
    for (size_t row = 0; row < CUIMgr::RegistryRowCount(); ++row) {
        int id = 0;
        const char* className = nullptr;
        CUIMgr::RegistryRowAt(row, id, className);
        if (!ui->FindWindowById(id)) absent << "unmade " << id << " " << (className ? className : "-") << "\n";
    }
    absent << "done\n";
    DeveloperTrace("window shots done");
    shots.m_done = true;
}
