#pragma once
// A recording screen port for model tests: installed for the recorder's life in place of the
// windows, it keeps every line posted, every result code, every window asked for, every change told to a
// window and every message box shown and still standing, and answers "is it open" from what it was told
// ("does it exist" from the ids a test puts in `existing`).
#include "utility/ScreenPort.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kit {

class ScreenPortRecorder {
public:
    struct Line {
        std::string text;
        short type;
        bool operator==(const Line&) const = default;
    };

    ScreenPortRecorder() : m_previous(screens::GetScreenPort()) {
        s_current = this;
        screens::ScreenPort port;
        // The handlers' boxes and the item model's windows stay the screens' own.
        port.handlers = m_previous.handlers;
        port.items = m_previous.items;
        port.postLine = [](const std::string& text, short type) { s_current->lines.push_back({text, type}); };
        port.postResult = [](screens::ResultTable table, int code) { s_current->results.push_back({table, code}); };
        port.openWindow = [](int id, int) { s_current->open.insert(id); };
        port.closeWindow = [](int id) { s_current->open.erase(id); };
        port.toggleWindow = [](int id) {
            if (!s_current->open.erase(id)) s_current->open.insert(id);
        };
        port.isWindowOpen = [](int id) { return s_current->open.count(id) != 0; };
        port.windowExists = [](int id) { return s_current->existing.count(id) != 0; };
        port.windowChanged = [](int id, int change) {
            s_current->changes.push_back({id, change});
            return s_current->existing.count(id) != 0;
        };
        port.showBox = [](const screens::Box& box) { return s_current->boxes.push_back(box), true; };
        port.closeBoxes = [](int windowId, int kind, bool all) {
            auto& boxes = s_current->boxes;
            for (auto it = boxes.begin(); it != boxes.end();) {
                if (it->windowId != windowId || it->kind != kind) {
                    ++it;
                    continue;
                }
                it = boxes.erase(it);
                if (!all) break;
            }
        };
        port.closeBoxOfKind = [](int kind) {
            auto& boxes = s_current->boxes;
            for (auto it = boxes.begin(); it != boxes.end(); ++it)
                if (it->kind == kind) return boxes.erase(it), true;
            return false;
        };
        port.hasBoxOfKind = [](int kind) {
            for (const screens::Box& box : s_current->boxes)
                if (box.kind == kind) return true;
            return false;
        };
        port.keyboardWalking = [] { return s_current->keyboardWalking; };
        port.showNotification = [](const std::string& text, bool firstCaption) {
            s_current->notifications.push_back({text, firstCaption});
        };
        screens::SetScreenPort(port);
    }
    ~ScreenPortRecorder() {
        screens::SetScreenPort(m_previous);
        s_current = nullptr;
    }
    ScreenPortRecorder(const ScreenPortRecorder&) = delete;
    ScreenPortRecorder& operator=(const ScreenPortRecorder&) = delete;

    std::vector<Line> lines;
    std::vector<std::pair<screens::ResultTable, int>> results;
    std::set<int> open;
    std::set<int> existing;
    std::vector<std::pair<int, int>> changes;  // window id, change kind
    std::vector<screens::Box> boxes;
    bool keyboardWalking = false;  // what the screens answer when asked whether the keyboard walks
    std::vector<std::pair<std::string, bool>> notifications;  // the banner's text, whether its first caption

private:
    inline static ScreenPortRecorder* s_current = nullptr;
    screens::ScreenPort m_previous;
};

}  // namespace kit
