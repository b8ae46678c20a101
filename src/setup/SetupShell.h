#pragma once
// What the post-install tool registers and creates and the uninstaller removes again: the key
// names of the game's registration and the places of its shortcuts.
#include <string>

namespace setup {

// Registration keys (kept as the settings store's key paths) and values.
inline constexpr const char* kFirmKey = "SOFTWARE\\Quentary-GAMES Entertainment\\Kavel_JPN\\1.00.0000";
inline constexpr const char* kUninstallRoot = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr const char* kUninstallName = "Kavel_JPN";
inline constexpr const char* kInstallLocationValue = "InstallLocation";
inline constexpr const char* kUninstallStringValue = "UninstallString";
std::string UninstallKey();

// File names of the programs in the game folder.
inline constexpr const char* kUninstallerFile = "KavelUninstaller";
inline constexpr const char* kClientFile = "KavelClient";

// The distribution's addresses and support line.
inline constexpr const char* kHomeSiteUrl = "https://www.kavel-online.example/";
inline constexpr const char* kFirstSiteUrl = "https://www.varnet.example/game/kavel/";
inline constexpr const char* kSecondSiteUrl = "https://kavel.tolm.example/";
inline constexpr const char* kHelpTelephone = "0120-000-000";

inline constexpr const char* kLinkDescription = "Morvadine Online, Kavel.";
inline constexpr const char* kScreenShotDescription = "Kavel ScreenShot";

// Where the shortcuts go. The menu folder's entries are shown as one submenu through a menu file
// merged into the applications menu.
struct ShellPlaces {
    std::string desktop;        // the user's desktop folder
    std::string menuFolder;     // $XDG_DATA_HOME/applications/KavelOnline
    std::string menuFile;       // the merged menu file naming that submenu
    std::string screenShots;    // the documents folder's KavelScreenShot, where the client saves pictures
    // The shortcut files.
    std::string FirstDesktopLink() const { return desktop + "/KavelOnline.desktop"; }
    std::string SecondDesktopLink() const { return desktop + "/KavelOnline durnel.desktop"; }
    std::string FirstMenuLink() const { return menuFolder + "/KavelOnline.desktop"; }
    std::string SecondMenuLink() const { return menuFolder + "/KavelOnline_durnel.desktop"; }
    std::string ScreenShotMenuLink() const { return menuFolder + "/KavelScreenShot.desktop"; }
};
ShellPlaces CurrentShellPlaces();

// The merged menu file's text: one submenu "KavelOnline" holding the menu folder's entries.
std::string SubmenuFileText();

}  // namespace setup
