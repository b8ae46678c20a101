#pragma once
// What the model asks of the application object: a system voice, the voices' switch, a display
// change and a portal's warp. The application object (GameClientManagerClass) is the one
// implementation; the model reaches it here, through virtual operations whose type lives in the
// model, so a model-alone program links without the application object (also with the sanitizers'
// type checks, which name the type of every object they call through).
class ClientApplication {
public:
    // The running application object, or null (the model alone, a tool, most tests).
    static ClientApplication* Get() { return s_current; }

    // The sound system's result, or -1 when nothing played.
    virtual int PlaySystemVoice(const char* name) = 0;
    virtual void SetVoicesOn(bool on) = 0;
    // True when the device took the mode.
    virtual bool ChangeDisplayMode(bool windowed, int width, int height, int depth, bool storeInOptions) = 0;
    // A portal's warp of the player, carried out at the next frame.
    virtual void SetPendingWarp(float x, float y, float z) = 0;

protected:
    ClientApplication() { s_current = this; }
    virtual ~ClientApplication();
    ClientApplication(const ClientApplication&) = delete;
    ClientApplication& operator=(const ClientApplication&) = delete;

private:
    static inline ClientApplication* s_current = nullptr;
};
