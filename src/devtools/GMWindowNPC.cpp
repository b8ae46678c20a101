// The GM's NPC, NPC-teleport, world and miscellaneous pages.
#include "devtools/GMWindowEtc.h"
#include "devtools/GMWindowNPC.h"
#include "devtools/GMWindowNPCShop.h"
#include "devtools/GMWindowWorld.h"

#include "app/base/ConsoleVariables.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIGMWebRequest.h"
#include "platform/Random.h"

#include <cstdio>
#include <ctime>
#include <string>

// Controls 0 and 1 belong to the frame, so the page's own buttons start at index 2. The numbers
// must follow the order of the controls in the layout.
CGMWindowNPC::CGMWindowNPC(CUIMgr* manager) : CGMWindowFrame(kWindowId, manager, "08_GMWindowNPC.ui") {
    SetAction(2, [this] { OpenWindow(CGMWindowNPCShop::kWindowId); });
    SetLine(3, "/npccut");
    // The lambda reads m_summonCount when the button is pressed, so a count answered at button 10
    // holds for later presses; until then it is 1.
    SetAction(4, [this] { Submit("/summon 302147 " + std::to_string(m_summonCount)); });
    SetLine(5, "/summon 302145 1");
    SetLine(6, "/summon A_starting_mineral_1 1");
    SetBoxPrompt(7, "CRYSTAL RANK(등급)", "Atrium_box_");
    SetBoxPrompt(8, "JEWEL RANK(등급)", "Cats_eye_box_");
    SetBoxPrompt(9, "PLANT RANK(등급)", "Tare_box_");
    // Only the count is kept: nothing is submitted for it.
    SetPrompt(10, "Summon Count", 1, 9, [this](int64_t n) { m_summonCount = int32_t(n); });
}

// The box name is captured as a bare pointer, so it must outlive the window, as the string
// literals passed above do. With rank 3 and a summon count of 2, "Atrium_box_" becomes "/summon
// Atrium_box_3 2".
void CGMWindowNPC::SetBoxPrompt(int index, const char* title, const char* box) {
    SetPrompt(index, title, 1, 5, [this, box](int64_t n) {
        Submit(std::string("/summon ") + box + std::to_string(n) + " " + std::to_string(m_summonCount));
    });
}

CGMWindowNPCShop::CGMWindowNPCShop(CUIMgr* manager) : CGMWindowFrame(kWindowId, manager, "08_GMWindowNPCShop.ui") {
    // Entry i belongs to control 2 + i, so the 24 ids fill controls 2 to 25 and their order must
    // match the layout's.
    static constexpr int kNpcs[] = {327780, 327781, 327782, 327783, 327784, 327798, 327797, 391684,
                                    347682, 327787, 328050, 327788, 327880, 327794, 332681, 327802,
                                    337743, 392698, 367682, 337771, 327799, 337882, 368790, 327897};
    for (int i = 0; i < int(std::size(kNpcs)); ++i) SetLine(2 + i, "/telenpc " + std::to_string(kNpcs[i]));
}

// The position is saved on opening, before a teleport is chosen here, so button 5 of the world
// page can bring the GM back. Without a world window nothing is saved.
void CGMWindowNPCShop::Activate() {
    CGMWindowFrame::Activate();
    if (CUIMgr* ui = Manager())
        if (auto* world = dynamic_cast<CGMWindowWorld*>(ui->FindWindowById(CGMWindowWorld::kWindowId)))
            world->SavePosition();
}

CGMWindowWorld::CGMWindowWorld(CUIMgr* manager) : CGMWindowFrame(kWindowId, manager, "08_GMWindowWorld.ui") {
    SetAction(2, [] {
        if (g_pPlayerEntity) Submit("/return " + g_pPlayerEntity->GetName());
    });
    SetLine(3, "/create mapinfo");
    SetAction(4, [this] {
        Submit("/mypos");
        SavePosition();
    });
    // Before the first save this goes to the members' initial values, which equal the first entry
    // of kLines.
    SetAction(5, [this] {
        char line[64];
        // At most 9 characters of command, three numbers of 11, two spaces and the ending null
        // make 45, so the line fits the buffer.
        std::snprintf(line, sizeof line, "/telepos %d %d %d", m_x, m_y, m_z);
        Submit(line);
    });
    static constexpr const char* kLines[] = {
        "/telepos 345589 4848 336521",
        "/telepos 422923 7848 72715",
        "/telepos 682412 3553 367938",
        "/telepos 1000303 9314 64651",
        "/telepos 750002 8737 1112306",
        "/telepos 292732 3159 1188398",
        "/telepos 844674 3706 1244868",
        "/telepos 946130 6640 642947",
        "/teleportal PORTAL_H01",
        "/teleportal RANDOM_PORTAL_FOR_Tutorial",
        "/gmroom",
        "/teleportal PORTAL_FOR_JAIL_AREA",
        "/teleportal PORTAL_ENT_ORI_01",
        "/teleportal RANDOM_PORTAL_EXT_ThemePark",
        "/telenpc 337889",
        "/teleportal PORTAL_EXT_LACON_05",
        "/teleportal PORTAL_ENT_FIRETEMPLE",
        "/teleportal PORTAL_ENT_FIRETEMPLE_GORI",
        "/teleportal PORTAL_ENT_FIRETEMPLE_LAMP",
        "/teleportal PORTAL_ENT_FIRETEMPLE_KASA",
    };
    // The 20 lines go to controls 6 to 25, after the four buttons set one by one.
    for (int i = 0; i < int(std::size(kLines)); ++i) SetLine(6 + i, kLines[i]);
}

namespace {

// Toward zero; a float beyond the 32-bit range stops at its end.
int32_t Truncated(float v) {
    // Written as a negation so that NaN, which fails every ordered comparison, lands here too; v
    // != v then tells it apart and gives 0.
    if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
    // INT32_MAX has no exact float, so the test uses 2^31, the first value that no longer fits.
    // The cast below would be undefined for it, while -12.7 simply becomes -12.
    if (v >= 2147483648.0f) return INT32_MAX;
    return int32_t(v);
}

}  // namespace

void CGMWindowWorld::SavePosition() {
    // Without a player the previously saved position stays.
    if (!g_pPlayerEntity) return;
    m_x = Truncated(g_pPlayerEntity->GetX());
    m_y = Truncated(g_pPlayerEntity->GetY());
    m_z = Truncated(g_pPlayerEntity->GetZ());
}

CGMWindowEtc::CGMWindowEtc(CUIMgr* manager) : CGMWindowFrame(kWindowId, manager, "08_GMWindowEtc.ui") {
    plat::SeedRandom(uint32_t(std::time(nullptr)));
    ShowHiddenControl(false);
    SetAction(2, [] {
        Submit("/create whatismyid");
        Submit("/create buildtime");
    });
    SetAction(3, [] {
        if (!g_pPlayerEntity) return;
        Submit("/good " + g_pPlayerEntity->GetName());
        Notice("good your hp and mp");
    });
    SetAction(4, [this] {
        // The flag follows what was last sent, not what the server did: from false a press sends
        // _1 and the next one _0.
        Submit(m_composite ? "/create compositeforcesuccess_0" : "/create compositeforcesuccess_1");
        m_composite = !m_composite;
    });
    SetAction(5, [] {
        Submit("/initui");
        Notice("init ui");
    });
    SetAction(6, [this] {
        const char* state = m_targetInfo ? "off" : "on";
        Notice(std::string("show target info ") + state);
        Submit(std::string("!*show target info ") + state);
        m_targetInfo = !m_targetInfo;
    });
    static constexpr const char* kGames[] = {
        "/mobile/flashgame/game/curveball.swf", "/mobile/flashgame/game/Tetris.swf",
        "/mobile/flashgame/game/sudoku.swf", "/mobile/flashgame/game/zookeeper[1].swf"};
    // Games 0 to 3 go to controls 7 to 10. The copied pointer stays valid because it names a
    // string literal.
    for (int i = 0; i < 4; ++i) SetAction(7 + i, [this, path = kGames[i]] { OpenGame(path); });
}

void CGMWindowEtc::Activate() {
    CGMWindowFrame::Activate();
    ShowHiddenControl(showHiddenButtons);
}

void CGMWindowEtc::ShowHiddenControl(bool on) {
    if (CUIControlBase* control = GetControl(kHiddenControl)) {
        control->SetEnabled(on);
        control->SetVisible(on);
    }
}

std::string CGMWindowEtc::GameAddress(const char* path) {
    const char* host = GetCVarString(kGameHostVariable);
    // Checked before the std::string is built, since building one from null is undefined. An unset
    // or empty host gives an empty address.
    if (!host || !*host) return {};
    // A host alone serves on 8080; "host:port" names its own port.
    const std::string where = host;
    return "http://" + where + (where.find(':') == std::string::npos ? ":8080" : "") + path;
}

void CGMWindowEtc::OpenGame(const char* path) {
    CUIMgr* ui = Manager();
    auto* web = ui ? dynamic_cast<CUIGMWebRequest*>(ui->FindWindowById(CUIGMWebRequest::kWindowId)) : nullptr;
    if (!web) return;
    web->SetCustomAddress(GameAddress(path));
    ui->OpenWindow(CUIGMWebRequest::kWindowId, 0);
}
