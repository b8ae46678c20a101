/*
 * Carries out the post-install steps in a fixed order: Run takes the game folder from the tool's
 * own path, writes the Uninstall entry, asks for the icon choice and then makes the shortcuts,
 * naming its steps in a status box. A bad module path ends it with code 1; the results of the
 * later steps do not change the exit code. The choice travels as bit flags from IconChoice to
 * CreateShortcuts.
 */
#include "setup/Postsetup.h"

#include "platform/Clock.h"
#include "platform/DesktopEntry.h"
#include "platform/FileSystem.h"
#include "platform/FileTree.h"
#include "platform/MessageBox.h"
#include "platform/UserKeyStore.h"

#include <sys/stat.h>

namespace setup {

namespace {

constexpr const char* kStatusFinishing = "Setup is finishing the configuration... \nPlease wait...";
constexpr const char* kStatusRegistry = "Updating Kavel's registry... \nPlease wait...";
constexpr const char* kStatusIcons = "Creating Kavel's icons... \nPlease wait...";
constexpr const char* kStatusDone = "Setup completed successfully. \nRun KavelOnline.";

// The shortcut's label: its file name without the extension, as the shell shows a link.
std::string LinkLabel(const std::string& linkPath) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is the
    // name. "/d/KavelOnline durnel.desktop" ends up as "KavelOnline durnel".
    std::string name = linkPath.substr(linkPath.find_last_of('/') + 1);
    const size_t dot = name.rfind(".desktop");
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool MakeFolder(const std::string& folder) {
    // What stat finds afterwards decides, not the outcome of the creation: a folder that was
    // already there, or a link to one, counts as made, while a plain file of that name does not.
    plat::MakeDirectories(folder);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool WriteStringValue(const std::string& key, const std::string& name, const char* text) {
    if (!text) return false;
    return plat::WriteUserKeyValue(key, name, text);
}

bool WriteDwordValue(const std::string& key, const std::string& name, uint32_t value) {
    // Stored as decimal text: 1 becomes "1".
    return plat::WriteUserKeyValue(key, name, std::to_string(value));
}

int WriteUninstallEntry(const std::string& folder) {
    plat::CreateUserKey(kFirmKey);
    const std::string key = UninstallKey();
    if (!plat::CreateUserKey(key)) return 0;
    const std::string displayIcon = folder + "/KavelOnline.desktop";
    const std::string uninstaller = folder + "/" + kUninstallerFile;
    // The values are written one by one without looking at the results, so a return of 1 tells
    // that the key exists, not that each value was stored.
    WriteStringValue(key, "Comments", kLinkDescription);
    WriteStringValue(key, "DisplayIcon", displayIcon.c_str());
    WriteStringValue(key, "DisplayName", kUninstallName);
    WriteStringValue(key, "DisplayVersion", "1.00.0000");
    WriteStringValue(key, "HelpLink", kHomeSiteUrl);
    WriteStringValue(key, "HelpTelephone", kHelpTelephone);
    WriteStringValue(key, "InstallDate", "");
    // The uninstaller's ReadInstallLocation reads this value back to learn which folder to delete,
    // so both sides share the constant.
    WriteStringValue(key, kInstallLocationValue, folder.c_str());
    WriteDwordValue(key, "NoModify", 1);
    WriteStringValue(key, "Publisher", "Quentary-GAMES Entertainment");
    WriteStringValue(key, "URLInfoAbout", kHomeSiteUrl);
    WriteStringValue(key, kUninstallStringValue, uninstaller.c_str());
    return 1;
}

uint8_t CPostsetup::IconChoice() {
    // The three radio buttons of the icon dialog, the first (both sites) checked.
    // In English, then in Japanese (the edition's own language).
    static const std::vector<std::string> kChoices = {
        "Both sites' icons (両方のサイトのアイコン)",
        "Only the varnet official site's icon (ヴァーネット公式サイトのアイコンのみ)",
        "Only the tolm site's icon (トルムのサイトのアイコンのみ)",
    };
    const int chosen = plat::ShowChoiceBox(
        "Choose the icons to make on the desktop and in the start menu.\n"
        "Kavel can be played from either site, varnet or tolm.\n"
        "デスクトップとスタートメニューに作成するアイコンを選んでください。\n"
        "ヴァーネット (varnet) とトルム (tolm) のどちらのサイトからもカヴェルをお楽しみいただけます。",
        "Kavel", kChoices, 0);
    // Runs parallel to kChoices, so both lists must keep the same order: button 0 gives 3, button
    // 1 gives 1 and button 2 gives 2. An index outside 0 to 2 gives 3.
    static const uint8_t kFlags[] = {kBothSiteIcons, kFirstSiteIcons, kSecondSiteIcons};
    return chosen >= 0 && chosen < 3 ? kFlags[chosen] : kBothSiteIcons;
}

bool CPostsetup::CreateShortcut(const std::string& target, const std::string& linkPath,
                                const std::string& description, const std::string& icon) {
    // A link that could not be written is not recorded, so CreatedLinks lists only what was really
    // made.
    if (!plat::WriteLinkEntry(linkPath, {LinkLabel(linkPath), description, target, icon})) return false;
    m_links.push_back(linkPath);
    return true;
}

void CPostsetup::CreateShortcuts(const std::string& folder, uint8_t choice, const ShellPlaces& places) {
    const std::string firstIcon = folder + "/data/icon_kavel_varnet.ico";
    const std::string secondIcon = folder + "/data/icon_kavel_tolm.ico";
    // Failures are not reported: each shortcut is tried on its own.
    if (choice & kFirstSiteIcons || choice & kSecondSiteIcons) MakeFolder(places.desktop);
    if (choice & kFirstSiteIcons) CreateShortcut(kFirstSiteUrl, places.FirstDesktopLink(), kLinkDescription, firstIcon);
    if (choice & kSecondSiteIcons)
        CreateShortcut(kSecondSiteUrl, places.SecondDesktopLink(), kLinkDescription, secondIcon);
    // The menu file needs both folders; if either is missing it is skipped, but the links below
    // are still tried.
    if (MakeFolder(places.menuFolder) && MakeFolder(plat::ParentOf(places.menuFile))) {
        std::vector<uint8_t> text;
        const std::string menu = SubmenuFileText();
        text.assign(menu.begin(), menu.end());
        plat::WriteFileExactly(places.menuFile, text);
    }
    if (choice & kFirstSiteIcons) CreateShortcut(kFirstSiteUrl, places.FirstMenuLink(), kLinkDescription, firstIcon);
    if (choice & kSecondSiteIcons)
        CreateShortcut(kSecondSiteUrl, places.SecondMenuLink(), kLinkDescription, secondIcon);
    MakeFolder(places.screenShots);
    CreateShortcut(plat::FileUrl(places.screenShots), places.ScreenShotMenuLink(), kScreenShotDescription, "");
}

void CPostsetup::ShowStatus(plat::StatusBox& box, const std::string& text) {
    box.SetText(text);
    // The pause lets the user read each step; without a window on screen nobody can.
    // The box keeps answering its window's events meanwhile: a window first shown, or uncovered, during
    // the pause is drawn then, not left black until the next step.
    if (box.OnScreen())
        for (int waited = 0; waited < 1000; waited += 20) {
            // 50 rounds of 20 ms make up the pause of about one second.
            box.Pump();
            plat::SleepMs(20);
        }
}

int CPostsetup::Run(const std::string& modulePath) {
    plat::StatusBox box("Kavel", false);
    ShowStatus(box, kStatusFinishing);
    const size_t slash = modulePath.find_last_of('/');
    // The game folder is derived from this path, so an empty or relative one stops the tool before
    // anything is registered or created.
    if (modulePath.empty() || modulePath[0] != '/' || slash == std::string::npos) {
        plat::ShowMessageBox("Can't Go On!\nFailed to Get Module Name.", "ERROR!", plat::MB_OK);
        return 1;
    }
    // "/games/kavel/Postsetup" gives "/games/kavel". For "/Postsetup" the cut would leave an empty
    // text, so the root is named outright.
    const std::string folder = slash == 0 ? "/" : modulePath.substr(0, slash);
    ShowStatus(box, kStatusRegistry);
    WriteUninstallEntry(folder);
    // Asked after the registration, so the Uninstall entry does not depend on the answer.
    const uint8_t choice = IconChoice();
    ShowStatus(box, kStatusIcons);
    CreateShortcuts(folder, choice, CurrentShellPlaces());
    ShowStatus(box, kStatusDone);
    return 0;
}

}  // namespace setup
