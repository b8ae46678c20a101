// The GM's main window, the character page and the item page.
#include "devtools/GMWindow.h"
#include "devtools/GMWindowCharacter.h"
#include "devtools/GMWindowEtc.h"
#include "devtools/GMWindowItem.h"
#include "devtools/GMWindowNPC.h"
#include "devtools/GMWindowWorld.h"

#include <string>

namespace {

std::string Number(int64_t n) { return std::to_string(n); }

}  // namespace

// Control 1 already closes the window through the base constructor. The pairs join further
// controls to the page each one opens, so control 9 opens window 390.
CGMWindow::CGMWindow(CUIMgr* manager) : CGMWindowFrame(kWindowId, manager, "08_GMWindowMain.ui") {
    const std::pair<int, int> pages[] = {{2, CGMWindowCharacter::kWindowId}, {3, CGMWindowItem::kWindowId},
                                         {4, CGMWindowWorld::kWindowId},     {5, CGMWindowNPC::kWindowId},
                                         {9, CGMWindowEtc::kWindowId}};
    // page is copied under its own name because C++17 does not let a lambda capture a structured
    // binding directly, and the array is gone by the time a button is pressed.
    for (const auto& [index, page] : pages) SetAction(index, [this, page = page] { OpenWindow(page); });
}

CGMWindowCharacter::CGMWindowCharacter(CUIMgr* manager)
    : CGMWindowFrame(kWindowId, manager, "08_GMWindowCharacter.ui") {
    // OK adds n to a statistic, Cancel takes the typed number away.
    static const struct {
        const char* title;
        const char* word;
    } kStats[] = {{"STR", "incstr_"}, {"CON", "inchel_"}, {"INT", "incint_"},
                  {"DEX", "incdex_"}, {"MEN", "incmen_"}, {"ACC", "incqui_"}};
    // Rows 0 to 5 fill controls 2 to 7. In the first row, 25 with OK submits "/create incstr_25"
    // and with Cancel "/create incstr_-25".
    for (int i = 0; i < 6; ++i) {
        const std::string line = std::string("/create ") + kStats[i].word;
        PromptSpec spec;
        spec.title = std::string(kStats[i].title) + " (OK: +, Cancle: -) ";
        // The shown limits only appear in the prompt's caption; okLow and okHigh are the ones
        // tested, so a typed 0 with OK is refused.
        spec.shownLow = -1000;
        spec.shownHigh = 1000;
        spec.okLow = 1;
        spec.okHigh = 1000;
        spec.ok = [line](int64_t n) { Submit(line + Number(n)); };
        spec.cancel = [line](int64_t n) {
            // The frame tests the range for OK only, so Cancel has to test its own.
            if (n >= 0 && n <= 999) Submit(line + "-" + Number(n));
            else NoticeText(kCancelRangeText);
        };
        SetPrompt(2 + i, std::move(spec));
    }
    // The closure keeps the pointer and not the text, so prefix must be a string literal or
    // otherwise outlive the window.
    const auto lineWith = [](const char* prefix) { return [prefix](int64_t n) { Submit(prefix + Number(n)); }; };
    SetPrompt(8, "ABILITY POINT", 1, 100, lineWith("/giveabi "));
    SetPrompt(9, "DAMAGE UP", 1, 100000, lineWith("/create incattackrate_"));
    SetPrompt(10, "SPEED", 1, 10, [](int64_t n) {
        Notice("GM Speed Set: " + Number(n));
        Submit("/gmspeed " + Number(n));
    });
    SetPrompt(11, "SKILL POINT", 1, 100, lineWith("/giveski "));
    SetLine(12, "/create 2884583");
    SetLine(13, "/create 2884586");
    SetPrompt(14, "CHANGEJOB", 1, 2, lineWith("/changejob "));
    SetLine(15, "/create 2884582");
    SetLine(16, "/create 2884686");
    SetPrompt(17, "COLLECT EXP", 1, 1600, lineWith("/create changecolexp_"));
    SetPrompt(18, "PRODUCT EXP", 1, 84000, [](int64_t n) {
        Notice("This cheat code need Restart!!");
        Submit("/create changeproductexp_" + Number(n));
    });
    SetToggle(19, m_superman, "/create superman_1", "/create superman_0");
    SetAction(20, [] {
        Submit("/create bomb");
        Notice("Suicide: Wait a minute");
    });
    SetPrompt(25, "LEVEL", 1, 115, lineWith("/givelevel "));
    SetLine(26, "/create recoverexp");
    SetToggle(27, m_skillCooling, "/create skcooling_0", "/create skcooling_1");
    SetToggle(28, m_hide, "/hide on", "/hide off");
}

// offLine is sent while the toggle is still false, so it is the line of the first press: control
// 19 sends "/create superman_1", then "/create superman_0". The action refers to the toggle itself
// and keeps both pointers, so pass a member of this window and string literals. The toggle follows
// the presses, not the outcome of the command.
void CGMWindowCharacter::SetToggle(int index, bool& toggle, const char* offLine, const char* onLine) {
    SetAction(index, [&toggle, offLine, onLine] {
        Submit(toggle ? onLine : offLine);
        toggle = !toggle;
    });
}

namespace {

// Rows by race index; race 6 has none.
constexpr uint32_t kWeapons[CGMWindowItem::kRaces][CGMWindowItem::kLevelBrackets] = {
    {2621541, 2621580, 2621581, 2621582, 2621583, 2621586},
    {2622041, 2622179, 2622180, 2622181, 2622182, 2622184},
    {2622241, 2622253, 2622255, 2622264, 2622274, 2622285},
    {2621441, 2622452, 2622454, 2622463, 2622473, 2622484},
    {2621649, 2621650, 2621652, 2621654, 2621656, 2621658},
    {2622041, 2622179, 2622180, 2622181, 2622182, 2622184},
    {0, 0, 0, 0, 0, 0},
    {2622641, 2622672, 2622674, 2622676, 2622678, 2622707},
};
// First piece of each armour grade. A set takes five consecutive ids, hence bases five apart:
// level 70 has grade 1 and gets 2687181 to 2687185.
constexpr uint32_t kArmourBase[3] = {2687176, 2687181, 2687186};
constexpr uint32_t kRings[CGMWindowItem::kLevelBrackets] = {2752513, 2752514, 2752515, 2752517, 2756558, 2752524};

void Create(uint32_t item) { CGMWindowFrame::Submit("/create " + std::to_string(item)); }

}  // namespace

// Upper bounds are inclusive: 20 gives 0, 21 gives 1, 98 gives 4 and 99 gives 5. The result
// indexes the columns of kWeapons and kRings, so a further bracket needs a further column in both.
int CGMWindowItem::LevelBracket(int level) {
    if (level <= 20) return 0;
    if (level <= 40) return 1;
    if (level <= 60) return 2;
    if (level <= 80) return 3;
    if (level <= 98) return 4;
    return 5;
}

// Armour has its own steps, apart from the level brackets: 61 gives 0, 62 and 93 give 1, 94 gives
// 2.
int CGMWindowItem::ArmourGrade(int level) { return level <= 61 ? 0 : level <= 93 ? 1 : 2; }

// 0 means no weapon, from a race out of range or from the zero row of race 6. The range test also
// catches the 100 that GMPlayerRace returns without a player.
uint32_t CGMWindowItem::WeaponOf(int race, int level) {
    if (race < 0 || race >= kRaces) return 0;
    return kWeapons[race][LevelBracket(level)];
}

CGMWindowItem::CGMWindowItem(CUIMgr* manager) : CGMWindowFrame(kWindowId, manager, "08_GMWindowItem.ui") {
    SetPrompt(2, "Money", 1, 2000000000, [](int64_t n) { Submit("/givemoney " + Number(n)); });
    SetLine(3, "/create 2883988");
    SetAction(4, [this] { CreateWeapon(); });
    SetAction(5, [this] { CreateArmourSet(); });
    SetPrompt(6, "Pet Lv", 1, 3, [](int64_t n) { Submit("/create pet_4_" + Number(n)); });
    SetLine(7, "/create 2884690");
    SetLine(8, "/create petfeedtime");
    SetLine(9, "/create 3997764");
    SetPrompt(10, "1.Ring 2.Skill1 3.Skill2 4.Bolt", 1, 4, [this](int64_t n) { ChooseRingOrSkill(n); });
    SetAction(11, [] {
        const int level = GMPlayerLevel();
        // These steps stop at 80, unlike LevelBracket: 81 and 99 both give 2884707.
        Create(level <= 20 ? 2884703 : level <= 40 ? 2884704 : level <= 60 ? 2884705 : level <= 80 ? 2884706 : 2884707);
    });
    SetPrompt(12, "1.DUCK 2.THEME 3.LAMP 4.GORI 5.KASA", 1, 5, [](int64_t n) {
        static constexpr uint32_t kRides[5] = {3014707, 4721605, 3014719, 3014720, 3014721};
        // The prompt's range of 1 to 5 keeps this index within 0 to 4; raising the upper limit
        // needs a longer kRides.
        Create(kRides[n - 1]);
    });
    static constexpr uint32_t kFixed[] = {2630456, 2630472, 2630440, 2629440, 2629456, 2629472, 2629488,
                                          4915231, 4916200, 5111809, 5111889, 2889690, 2889696};
    // The thirteen ids take controls 13 to 25 in array order, so inserting one in the middle moves
    // the later items to other buttons.
    for (int i = 0; i < int(std::size(kFixed)); ++i) SetLine(13 + i, "/create " + std::to_string(kFixed[i]));
}

void CGMWindowItem::CreateWeapon() {
    const uint32_t weapon = WeaponOf(GMPlayerRace(), GMPlayerLevel());
    // Races without a row (and type words of no race) get no weapon.
    if (weapon == 0) Notice("Do not have 'Weapon Item'");
    else Create(weapon);
}

void CGMWindowItem::CreateArmourSet() {
    for (uint32_t piece = 0; piece < 5; ++piece) Create(kArmourBase[ArmourGrade(GMPlayerLevel())] + piece);
}

// Choice 1 goes by level, choices 2 to 4 by race. Without a player the race is 100, which ends in
// the last branch of each race-based choice.
void CGMWindowItem::ChooseRingOrSkill(int64_t choice) {
    const int race = GMPlayerRace();
    switch (choice) {
    case 1: Create(kRings[LevelBracket(GMPlayerLevel())]); break;
    case 2:
        Create(race == 1 || race == 7 ? 2884092 : race == 3 ? 2884091 : race == 4 ? 2884099 : race == 5 ? 2884094 : 4718843);
        break;
    case 3:
        if (race == 3) {
            Create(2884091);
        } else if (race == 4) {
            for (uint32_t item : {2884096u, 2884097u, 2884098u}) Create(item);
        } else {
            Submit("Do not have 'Skill Item'");
        }
        break;
    case 4:
        if (race == 2) Create(2884034);
        else if (race == 3) Create(2884054);
        else if (race == 4) Create(2884064);
        else Submit("Do not have 'Bolt Item'");
        break;
    default: break;
    }
}
