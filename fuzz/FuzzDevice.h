#pragma once
// The recording devices the drawing targets run on: made once, 640 x 480 windowed devices.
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

// An old adapter: textures of at most 4 x 4 and no compressed formats, so a loader halves what it
// reads and unpacks compressed levels.
inline gfx::RecordingDevice& SmallRecordingDevice() {
    static gfx::RecordingDevice* device = [] {
        auto* d = new gfx::RecordingDevice();
        static int window;
        d->caps.maxTextureWidth = d->caps.maxTextureHeight = 4;
        d->textureFormats = {gfx::fmt::A8R8G8B8, gfx::fmt::X8R8G8B8, gfx::fmt::R5G6B5, gfx::fmt::A4R4G4B4,
                             gfx::fmt::A1R5G5B5};
        d->Init();
        d->SetWindow(&window, &window, &window);
        d->CreateDevice(0, true, 640, 480, nullptr, nullptr, nullptr);
        return d;
    }();
    return *device;
}

}  // namespace fuzzkit
