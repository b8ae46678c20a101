/*
 * Sends requests by writing small files into the tool's folder, then waits up to 15 seconds for
 * the client's answer on stderr. The place of a picture is read back from the list the tool keeps.
 */
#include "support/WindowShotsKit.h"

#include "support/TestKit.h"

#include <fstream>
#include <sstream>

namespace kit {

bool SwitchContents(const TempDataRoot& root, const std::string& folder, ShownClient& client, const std::string& list) {
    root.WriteFile(folder + "/switch", list + "\n");
    return client.process.WaitForStderr("window shots switched " + list, 15000);
}

bool ShootWindow(const TempDataRoot& root, const std::string& folder, ShownClient& client, int id,
                 const std::string& rect) {
    // Only what the client says after the request counts: a window may be pictured twice.
    const size_t from = client.process.StderrSize();
    root.WriteFile(folder + "/shoot", std::to_string(id) + (rect.empty() ? "" : " " + rect) + "\n");
    // The space after the number keeps a request for window 1 from accepting the answer for window
    // 12.
    const std::string said = "window shot " + std::to_string(id) + " ";
    std::string stderrText;
    Eventually([&] {
        stderrText = client.Stderr();
        return stderrText.find(said, from) != std::string::npos;
    }, 15000);
    return stderrText.find(said + "taken", from) != std::string::npos;
}

bool ShotPlace(const std::string& shots, int id, int& x, int& y, int& width, int& height) {
    std::ifstream in(shots + "/windows.txt");
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        int lineId = 0, lx = 0, ly = 0, lw = 0, lh = 0;
        std::string name;
        // A line short of fields is skipped, and a later line of the same id overwrites an earlier
        // one. The outputs stay untouched when nothing matches.
        if (fields >> lineId >> name >> lx >> ly >> lw >> lh && lineId == id) x = lx, y = ly, width = lw, height = lh, found = true;
    }
    return found;
}

}  // namespace kit
