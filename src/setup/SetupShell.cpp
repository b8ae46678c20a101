/*
 * Builds the key path, the shortcut places and the menu text afresh on each call; nothing is kept
 * between calls. The post-install tool and the uninstaller run as separate programs and agree on
 * the places because both call CurrentShellPlaces.
 */
#include "setup/SetupShell.h"

#include "platform/FileSystem.h"

namespace setup {

std::string UninstallKey() { return std::string(kUninstallRoot) + "\\" + kUninstallName; }

ShellPlaces CurrentShellPlaces() {
    ShellPlaces places;
    places.desktop = plat::UserDirPath("DESKTOP", "Desktop");
    places.menuFolder = plat::ApplicationsFolder() + "/KavelOnline";
    places.menuFile = plat::MenuMergeFolder() + "/kavel-KavelOnline.menu";
    places.screenShots = plat::UserDirPath("DOCUMENTS", "Documents") + "/KavelScreenShot";
    return places;
}

// The names must follow ShellPlaces: folder "KavelOnline" and file "KavelOnline_durnel.desktop"
// give "KavelOnline-KavelOnline_durnel.desktop". A link renamed there alone would drop out of the
// submenu.
std::string SubmenuFileText() {
    // Entries in a sub-folder of applications/ are known by "<folder>-<file>".
    return "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
           "<Menu>\n"
           "  <Name>Applications</Name>\n"
           "  <Menu>\n"
           "    <Name>KavelOnline</Name>\n"
           "    <Include>\n"
           "      <Filename>KavelOnline-KavelOnline.desktop</Filename>\n"
           "      <Filename>KavelOnline-KavelOnline_durnel.desktop</Filename>\n"
           "      <Filename>KavelOnline-KavelScreenShot.desktop</Filename>\n"
           "    </Include>\n"
           "  </Menu>\n"
           "</Menu>\n";
}

}  // namespace setup
