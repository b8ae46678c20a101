#pragma once
// The raw keyboard in place of DirectInput: the keys of the main window by DirectInput key code
// (the set-1 scan code, with 0x80 added for the extended keys: DIK_UP is 0xC8), as an immediate
// state of 256 bytes (0x80 = down) and as a buffer of key events. The window's message queue feeds
// it each key as the key's WM_KEYDOWN / WM_KEYUP is taken, so it runs in step with the messages.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat {

struct RawKeyEvent {
    uint8_t dik = 0;
    bool down = false;
    uint32_t time = 0;  // tick count
    bool secret = false;  // typed into a password or code box: never traced
    // Taken while an edit box had the keyboard: the box got the key, whatever has the keyboard by
    // the time a reader looks (a line ended by Return in the same tick).
    bool toBox = false;
};

// DirectInput key code of a physical key given by its USB usage id; 0 for keys without one.
uint8_t DikFromScancode(int usbScancode);

// Fed by the message pump of the main window; secret when the key goes to a password or code box,
// toBox when it goes to any edit box.
void RecordRawKey(int usbScancode, bool down, uint32_t time, bool secret = false, bool toBox = false);
// Lost focus: every key up, the buffer kept; every device reports its input lost until it is
// acquired again with the focus back.
void ReleaseAllRawKeys();
// The main window has the focus again: devices may be acquired.
void RestoreRawKeys();
// Whether the main window has the focus (as the last focus event said; true before any).
bool HasInputFocus();

// In place of GetAsyncKeyState: whether the key of the virtual-key code is down now or was pressed
// since the last query of that key (the query clears the latter).
bool AsyncKeyDown(uint32_t vk);
// In place of GetKeyState: whether the key of the virtual-key code was down as of the key message
// taken last from the window's queue (keys still waiting there not counted).
bool KeyStateDown(uint32_t vk);
// Forgets every press no query has seen yet (keys held now still answer as down): a poller that
// starts must not act on keys pressed before it began.
void ForgetKeyPresses();

class DirectInput {
public:
    // Null when there is no main window to read keys from.
    static DirectInput* Create();
    ~DirectInput();
    DirectInput(const DirectInput&) = delete;
    DirectInput& operator=(const DirectInput&) = delete;

    bool IsKeyDown(uint8_t dik) const;
    void GetKeyboardState(uint8_t (&state)[256]) const;
    // Appends and removes the key events since the last read (at most the buffer's 256 newest).
    size_t ReadBufferedKeys(std::vector<RawKeyEvent>& out);

    // The device form of the game's keyboards: kDeviceBufferSize events a read; input is lost on
    // focus loss until Acquire succeeds with the focus back.
    static constexpr size_t kDeviceBufferSize = 8;
    enum Result : int { kOk = 0, kInputLost = 1, kNotAcquired = 2 };
    // Moves at most capacity of the oldest buffered events into out; kInputLost while the input
    // is lost (nothing read).
    Result GetDeviceData(RawKeyEvent* out, size_t capacity, size_t& count);
    // kOk when the device is usable again (the buffer starts empty), else kInputLost.
    Result Acquire();
    void Unacquire();
    bool IsAcquired() const;

private:
    DirectInput() = default;
};

}  // namespace plat
