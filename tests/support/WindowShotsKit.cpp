#include "support/WindowShotsKit.h"

#include "support/TestKit.h"

namespace kit {

bool SwitchContents(const TempDataRoot& root, const std::string& folder, ShownClient& client, const std::string& list) {
    root.WriteFile(folder + "/switch", list + "\n");
    return client.process.WaitForStderr("window shots switched " + list, 15000);
}

bool ShootWindow(const TempDataRoot& root, const std::string& folder, ShownClient& client, int id,
                 const std::string& rect) {
    root.WriteFile(folder + "/shoot", std::to_string(id) + (rect.empty() ? "" : " " + rect) + "\n");
    const std::string said = "window shot " + std::to_string(id) + " ";
    std::string stderrText;
    Eventually([&] {
        stderrText = client.Stderr();
        return stderrText.find(said) != std::string::npos;
    }, 15000);
    return stderrText.find(said + "taken") != std::string::npos;
}

}  // namespace kit
