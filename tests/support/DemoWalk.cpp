#include "support/DemoWalk.h"

#include "support/TestKit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace kit {

bool StartDemoWalk(ShownClient& client, const TempDataRoot& root, std::string& why, int straightInAs) {
    if (!MakeGeneratedGameFolder(root, why)) return false;
    // The client's own folders (without a runtime folder its audio made one in /tmp a run), and the
    // script's and the server's temporary folders in the root, so that a walk killed half-way leaves
    // nothing behind.
    std::vector<std::pair<std::string, std::string>> env = ClientEnvironment(root);
    const std::string temporary = root.Path() + "/tmp";
    std::error_code ignored;
    std::filesystem::create_directories(temporary, ignored);
    env.emplace_back("TMPDIR", temporary);
    if (straightInAs > 0) env.emplace_back("KAVEL_DEMO_CHARACTER", std::to_string(straightInAs));
    if (!client.process.Start("/bin/bash",
                              {std::string(KAVEL_SOURCE_DIR) + "/scripts/run-demo.sh", root.Path(),
                               std::string(KAVEL_BINARY_DIR) + "/tools/kavel-demoserver"},
                              root.Path(), env)) {
        why = "run-demo.sh not started";
        return false;
    }
    if (!client.x.WaitForViewableWindow(client.process.Pid(), kWindowWaitMs, client.window)) {
        why = "no client window\n" + client.Stderr();
        return false;
    }
    return true;
}

pid_t FindDemoServerBelow(pid_t parent) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
        if (ppid == parent && line.substr(open + 1, close - open - 1) == "kavel-demoserve") return pid_t(std::stoi(name));
    }
    return 0;
}

}  // namespace kit
