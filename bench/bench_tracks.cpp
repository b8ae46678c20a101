// The animation mixer's hot path: a track's pose at a time, on 60-key tracks with unevenly spaced
// keys, against a plain binary search for the keys around the time and the same interpolation.
#include "EngineLib/Src/actor/NuvorCoreTrack.h"

#include "BenchPairs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace bench_tracks {

// Builds one fixed set of tracks and sampling times, then times two ways of turning a track and a
// time into a translation and a rotation. Both benchmarks borrow the same data and step through it
// with the same counter, so iteration n of each handles the same track and time. The pair
// registered at the end compares them by their benchmark names.
constexpr int kKeys = 60;
constexpr float kDuration = 2.0f;

struct Tracks {
    std::vector<std::unique_ptr<NuvorCoreTrack>> tracks;
    std::vector<float> times;  // sampling times, scattered
    Tracks() {
        // The fixed seed repeats the same data on each run; the jitter draws come before the
        // sampling times, so changing the number of keys or tracks also changes the times.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
        for (int t = 0; t < 40; ++t) {
            auto track = std::make_unique<NuvorCoreTrack>();
            track->SetKeyframeCount(kKeys);
            for (int k = 0; k < kKeys; ++k) {
                NuvorCoreKeyframe* key = track->GetKeyframe(k);
                const float even = kDuration * float(k) / float(kKeys - 1);
                // Jitter is at most 0.3 * 2 / 60 = 0.01 against an even spacing of 2 / 59, about
                // 0.034, so neighbours stay at least about 0.014 apart and times ascend, as the
                // binary search requires. The end keys stay exactly at 0 and kDuration.
                key->time = k == 0 || k == kKeys - 1 ? even : even + jitter(random) * kDuration / kKeys;
                key->translation = gfx::Vector3(float(k), float(t), 0);
                key->rotation = gfx::Quaternion(0, std::sin(float(k) * 0.05f), 0, std::cos(float(k) * 0.05f));
            }
            tracks.push_back(std::move(track));
        }
        std::uniform_real_distribution<float> at(0.0f, kDuration);
        for (int i = 0; i < 4096; ++i) times.push_back(at(random));
    }
};

const Tracks& TheTracks() {
    // Built on the first call, which both benchmarks make before their timed loop.
    static const Tracks tracks;
    return tracks;
}

void BM_TrackSample(benchmark::State& state) {
    const Tracks& data = TheTracks();
    gfx::Vector3 translation;
    gfx::Quaternion rotation;
    size_t i = 0;
    for (auto _ : state) {
        const float t = data.times[i % data.times.size()];
        data.tracks[i % data.tracks.size()]->Sample(t, kDuration, translation, rotation);
        benchmark::DoNotOptimize(translation);
        benchmark::DoNotOptimize(rotation);
        ++i;
    }
}
BENCHMARK(BM_TrackSample);

void BM_BinarySearchSample(benchmark::State& state) {
    const Tracks& data = TheTracks();
    gfx::Vector3 translation;
    gfx::Quaternion rotation;
    size_t i = 0;
    for (auto _ : state) {
        const float t = data.times[i % data.times.size()];
        NuvorCoreTrack& track = *data.tracks[i % data.tracks.size()];
        const NuvorCoreKeyframe* first = track.GetKeyframe(0);
        // Pointer arithmetic relies on the track's keyframes being contiguous.
        const NuvorCoreKeyframe* last = first + track.GetKeyframeCount();
        const NuvorCoreKeyframe* next =
            std::upper_bound(first, last, t, [](float time, const NuvorCoreKeyframe& key) { return time < key.time; });
        if (next == first || next == last) {
            const NuvorCoreKeyframe& key = next == first ? *first : *(last - 1);
            translation = key.translation;
            rotation = key.rotation;
        } else {
            // Here a.time <= t < next->time, so the divisor is positive and f lies in [0, 1); a
            // time exactly on a key gives f = 0.
            const NuvorCoreKeyframe& a = *(next - 1);
            const float f = (t - a.time) / (next->time - a.time);
            translation = a.translation;
            translation.Lerp(f, next->translation);
            rotation = a.rotation;
            rotation.Slerp(f, next->rotation);
        }
        benchmark::DoNotOptimize(translation);
        benchmark::DoNotOptimize(rotation);
        ++i;
    }
}
BENCHMARK(BM_BinarySearchSample);


// The structure replaces the plain way of the same work: it must be no slower than it (1x).
KAVEL_BENCH_PAIR("BM_TrackSample", "BM_BinarySearchSample", 1.0);

}  // namespace bench_tracks
