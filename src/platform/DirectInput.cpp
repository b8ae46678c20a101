/*
 * Keeps one process-wide keyboard state, fed a key at a time by RecordRawKey, and answers from it
 * by DirectInput code, by virtual-key code and as buffered events. Create registers a reader with
 * its own buffer for each DirectInput object and the destructor drops it, so one object's reads
 * take no events from another. Focus loss lets go of all keys and marks every reader lost.
 * ReadBufferedKeys recovers by itself once the focus is back, while GetDeviceData needs a
 * successful Acquire first. One mutex guards all of this state.
 */
#include "platform/DirectInput.h"

#include "platform/Window.h"

#include <deque>
#include <mutex>
#include <utility>

namespace plat {

namespace {

// Limit for each reader; at 256 waiting events the oldest gives way to the new one.
constexpr size_t kBufferSize = 256;

struct RawKeyboard {
    std::mutex mutex;
    uint8_t state[256] = {};
    // By virtual-key code: down now, and pressed since the last asynchronous query.
    bool vkDown[256] = {};
    // Set on a press and left alone by the release, so a tap that begins and ends between two
    // queries is still seen once.
    bool vkPressed[256] = {};
    bool focused = true;
    // Each interface reads its own buffer of key events.
    struct Reader {
        // Serves as a key for ReaderOf and is compared, not dereferenced.
        const DirectInput* owner;
        std::deque<RawKeyEvent> events;
        bool acquired = true;
        // Set by focus loss. While it is set, RecordRawKey adds nothing to this buffer.
        bool lost = false;
    };
    std::vector<Reader> readers;
    // Call with the mutex held, and drop the pointer before unlocking: adding or erasing a reader
    // can move the others within the vector.
    Reader* ReaderOf(const DirectInput* owner) {
        for (auto& r : readers)
            if (r.owner == owner) return &r;
        return nullptr;
    }
};

RawKeyboard& Keyboard() {
    static RawKeyboard k;
    return k;
}

}  // namespace

uint8_t DikFromScancode(int usbScancode) {
    const KeyCode k = KeyFromScancode(usbScancode);
    // The top bit marks extended keys below, so a scan code must fit in seven bits. Zero stands
    // for "no key".
    if (k.scan == 0 || k.scan > 0x7F) return 0;
    // DirectInput numbers these two the other way from their key messages' scan codes: Num Lock (0x45,
    // extended in a message) is its 0x45, Pause (0x45 plain) its 0xC5.
    if (k.vk == VK_NUMLOCK) return 0x45;
    if (k.vk == VK_PAUSE) return 0xC5;
    // An extended key with scan code 0x48 gives 0x48 | 0x80 = 0xC8; the plain key of the same scan
    // code stays 0x48.
    return uint8_t(k.scan | (k.extended ? 0x80 : 0));
}

void RecordRawKey(int usbScancode, bool down, uint32_t time, bool secret, bool toBox) {
    const uint8_t dik = DikFromScancode(usbScancode);
    if (dik == 0) return;
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    const uint32_t vk = KeyFromScancode(usbScancode).vk;
    // The modifiers also answer by side, as the left-control or right-shift key asked alone.
    uint32_t sided = 0;
    switch (usbScancode) {
    case 224: sided = VK_LCONTROL; break;
    case 228: sided = VK_RCONTROL; break;
    case 225: sided = VK_LSHIFT; break;
    case 229: sided = VK_RSHIFT; break;
    case 226: sided = VK_LMENU; break;
    case 230: sided = VK_RMENU; break;
    default: break;
    }
    // Left Shift marks both VK_SHIFT's general code and VK_LSHIFT if the key table gives the
    // general one; for other keys sided is 0 and is skipped.
    for (uint32_t key : {vk, sided}) {
        if (key == 0 || key >= 256) continue;
        k.vkDown[key] = down;
        if (down) k.vkPressed[key] = true;
    }
    k.state[dik] = down ? 0x80 : 0;
    for (auto& reader : k.readers) {
        if (reader.lost || !reader.acquired) continue;
        if (reader.events.size() == kBufferSize) reader.events.pop_front();
        reader.events.push_back({dik, down, time, secret, toBox});
    }
}

// No release events are queued for the keys let go here, and presses not yet queried stay in
// vkPressed until AsyncKeyDown or ForgetKeyPresses clears them.
void ReleaseAllRawKeys() {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    for (uint8_t& s : k.state) s = 0;
    for (bool& d : k.vkDown) d = false;
    k.focused = false;
    for (auto& reader : k.readers) reader.lost = true;
}

// Leaves the readers marked lost, since each recovers through its own calls.
void RestoreRawKeys() {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    k.focused = true;
}

bool HasInputFocus() {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    return k.focused;
}

bool AsyncKeyDown(uint32_t vk) {
    if (vk >= 256) return false;
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    // For a key tapped once since the last query this gives true now and false on the next call; a
    // held key gives true each time.
    const bool result = k.vkDown[vk] || k.vkPressed[vk];
    k.vkPressed[vk] = false;
    return result;
}

bool KeyStateDown(uint32_t vk) {
    if (vk >= 256) return false;
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    return k.vkDown[vk];
}

void ForgetKeyPresses() {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    for (bool& pressed : k.vkPressed) pressed = false;
}

DirectInput* DirectInput::Create() {
    if (!MainWindow::Exists()) return nullptr;
    auto* input = new DirectInput();
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    // Created without the focus, the reader starts out lost, just as if the focus had gone later.
    k.readers.push_back({input, {}, true, !k.focused});
    return input;
}

DirectInput::~DirectInput() {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    for (auto it = k.readers.begin(); it != k.readers.end(); ++it) {
        if (it->owner != this) continue;
        k.readers.erase(it);
        break;
    }
}

bool DirectInput::IsKeyDown(uint8_t dik) const {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    return (k.state[dik] & 0x80) != 0;
}

void DirectInput::GetKeyboardState(uint8_t (&state)[256]) const {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    for (int i = 0; i < 256; ++i) state[i] = k.state[i];
}

// Events buffered before a focus loss are still delivered, even while the reader is lost.
size_t DirectInput::ReadBufferedKeys(std::vector<RawKeyEvent>& out) {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    RawKeyboard::Reader* reader = k.ReaderOf(this);
    if (!reader) return 0;
    // The raw reader needs no acquiring: it takes keys again as soon as the focus is back.
    if (reader->lost && k.focused) reader->lost = false;
    std::deque<RawKeyEvent>* buffer = &reader->events;
    const size_t n = buffer->size();
    out.insert(out.end(), buffer->begin(), buffer->end());
    buffer->clear();
    return n;
}

// Takes from the front, so order is kept over several calls: with 10 events waiting and a capacity
// of 8, one call gives 8 and the next 2. A count of 0 with kOk means that nothing was waiting.
DirectInput::Result DirectInput::GetDeviceData(RawKeyEvent* out, size_t capacity, size_t& count) {
    count = 0;
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    RawKeyboard::Reader* reader = k.ReaderOf(this);
    if (!reader || reader->lost) return kInputLost;
    if (!reader->acquired) return kNotAcquired;
    while (count < capacity && !reader->events.empty()) {
        out[count++] = reader->events.front();
        reader->events.pop_front();
    }
    return kOk;
}

DirectInput::Result DirectInput::Acquire() {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    RawKeyboard::Reader* reader = k.ReaderOf(this);
    if (!reader || !k.focused) return kInputLost;
    // Events from before the loss are dropped, but acquiring a device that was not lost keeps what
    // is waiting.
    if (reader->lost) reader->events.clear();
    reader->lost = false;
    reader->acquired = true;
    return kOk;
}

// Leaves the lost flag as it is, so a lost device still reports kInputLost rather than
// kNotAcquired.
void DirectInput::Unacquire() {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    if (RawKeyboard::Reader* reader = k.ReaderOf(this)) {
        reader->acquired = false;
        reader->events.clear();
    }
}

bool DirectInput::IsAcquired() const {
    RawKeyboard& k = Keyboard();
    std::lock_guard<std::mutex> lock(k.mutex);
    const RawKeyboard::Reader* reader = k.ReaderOf(this);
    return reader && reader->acquired && !reader->lost;
}

}  // namespace plat
