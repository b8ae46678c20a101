#pragma once
// Shared pieces of the patch engine's tests: an owner that records what the engine reports, and
// a patch server on the loopback HTTP server serving a PatchServerFolder.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Launcher/Common/Transfer/MCTransferOwner.h"
#include "support/LoopbackServers.h"
#include "support/PatchFiles.h"

namespace enginekit {

struct Message {
    uint32_t message;
    uintptr_t code;
    std::string text;     // lParam's text for codes 1, 8 and 11
    uint32_t value = 0;   // lParam's number (code 14: the version behind it)
};

class RecordingOwner : public MCTransferOwner {
public:
    intptr_t SendTransferMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        Message m{message, wParam, {}};
        if (message == kMsgPatchNotify && (wParam == 1 || wParam == 8 || wParam == 11) && lParam)
            m.text = reinterpret_cast<const char*>(lParam);
        else if (message == kMsgPatchNotify && wParam == 14 && lParam)
            m.value = *reinterpret_cast<const uint32_t*>(lParam);
        else
            m.value = static_cast<uint32_t>(lParam);
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(m);
        return 0;
    }
    std::vector<Message> Messages() {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    // Codes of kMsgPatchNotify in order.
    std::vector<uintptr_t> Codes() {
        std::vector<uintptr_t> out;
        for (const Message& m : Messages())
            if (m.message == kMsgPatchNotify) out.push_back(m.code);
        return out;
    }
    // lParam of the stop message, or -1 when none came.
    int StopReason() {
        for (const Message& m : Messages())
            if (m.message == kMsgPatchStopped) return static_cast<int>(m.value);
        return -1;
    }

    std::mutex mutex;
    std::vector<Message> messages;
    std::vector<MCTransferProgress> progress;
    std::vector<std::string> progressNames;
};

inline void RecordProgress(const MCTransferProgress& p, MCTransferOwner* owner) {
    auto* o = static_cast<RecordingOwner*>(owner);
    std::lock_guard<std::mutex> lock(o->mutex);
    o->progress.push_back(p);
    o->progressNames.push_back(p.name);
}

// Serves every object of folder below basePath ("/kavel" + "/" + object), answering ranges.
inline void Serve(kit::HttpTestServer& server, const kit::PatchServerFolder& folder, const std::string& basePath) {
    for (const auto& [name, bytes] : folder.Objects()) {
        std::string object = name;
        for (char& c : object)
            if (c == '\\') c = '/';
        server.ServeFile(basePath + "/" + object, bytes);
    }
}

inline size_t CountRequests(const kit::HttpTestServer& server, const std::string& target) {
    size_t n = 0;
    for (const auto& r : server.Requests())
        if (r.target == target) ++n;
    return n;
}

inline bool WaitFor(const std::function<bool()>& pred, int ms = 10000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

}  // namespace enginekit
