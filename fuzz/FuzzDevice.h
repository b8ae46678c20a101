#pragma once
// The recording device the drawing targets run on: made once, a 640 x 480 windowed device.
#include "platform/gfx/RecordingDevice.h"

namespace fuzzkit {

inline gfx::RecordingDevice& RecordingDevice() {
    static gfx::RecordingDevice* device = [] {
        auto* d = new gfx::RecordingDevice();
        static int window;
        d->Init();
        d->SetWindow(&window, &window, &window);
        d->CreateDevice(0, true, 640, 480, nullptr, nullptr, nullptr);
        return d;
    }();
    return *device;
}

}  // namespace fuzzkit
