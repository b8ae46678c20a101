// The real client's whole frame standing in town: KavelClient (under the display the kit starts for it,
// the software rasteriser on its own thread, LP_NUM_THREADS=0, as scripts/measure-frame.sh runs it) in
// the demo world (kavel-demoserver on a fresh world, the laid-out game folder's sample data), its first
// character at the start point in town facing the meadow, the camera still, the interface the demo's set
// file lays out. The client runs with DeveloperFrameRateTrace 3 (the draw counts and the pass clock on,
// one pixel read at each change of pass), so that its passes are measured apart too.
// Each benchmark is a pair of two counters (BM_*BesidePlain): an iteration is one second of the
// client's own frames (resumed, caught up with the world, stopped again), its process's CPU time a frame
// over them (clock_getcpuclockid) or one pass's from its "frame passes:" line, and then the plain side's
// frames drawn in this process on the same device code at the client's back-buffer size:
// - plain_ms: the triangles the town frame drew in one of its frames, drawn whole (a recorded frame does
//   not start from the still picture), recorded by the client itself (DeveloperFrameDrawsFile: every
//   draw's vertices as the rasteriser got them, in clip space mapped onto the back buffer whatever its
//   viewport or target, and the size of its first texture), drawn as a clear, a few prepared batches and
//   the present: one vertex buffer, one program (the texture times the vertex colour, read bilinearly),
//   one array texture a texture size holding a layer a texture of the frame (a pattern of the same size;
//   the frame's own texels are not recorded), the depth test on; the opaque draws' batches first, then,
//   blending on and depth writes off, the blended ones'. For a pass, its recorded draws drawn one by one;
// - empty_ms (the whole frame only): the client's own loop with no frame current (bench/ClientLoop.h: the
//   loop's pacing and pump, the clear, the frame's finish, the present): what any frame costs.
// The passes are weighed standing in town (BM_TownPass*), at the pond's shore, where the water and its
// reflection show (BM_PondPass*), and running a circle while the camera turns (BM_TownMoving*,
// BM_MovingPass*: the auto-run key and the Left arrow held, as scripts/measure-frame.sh's "moving" place),
// where no frame can start from the still picture; that record is of a frame under way.
#include "ClientLoop.h"
#include "BenchPairs.h"

#include "EngineLib/Src/render/FramePassClock.h"
#include "platform/Clock.h"
#include "platform/gfx/DrawRecord.h"
#include "platform/gfx/RenderDevice.h"
#include "support/DemoClientRoad.h"

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <signal.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace bench_townframe {

// An iteration of the real client's benchmarks is a second of its frames, timed in milliseconds.
KAVEL_BENCH_NO_WARM_UP();

// As scripts/measure-frame.sh: the client settles this long in the game frame before it is measured.
constexpr int kSettleMs = 3000;

double CpuSecondsOf(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1.0;
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The demo world and the client standing in town, made once for the program's benchmarks; the
// client's frame drawn once into a record. The client is stopped (SIGSTOP) while it is not measured.
struct Town {
    kit::DemoServer demo;
    kit::DemoGameClient game;
    kit::TempFolder scratch{"kavel-townframe"};
    gfx::FrameDrawRecord record;
    double settledDraws = 0;  // a frame, the fewest of three seconds after the record
    std::string why;
    bool ready = false;
    static constexpr int kCatchUpSeconds = 10;
    static constexpr double kCatchUpDrawsAllowed = 4;
    static constexpr int kMovingRecords = 8;
    // A hang guard: the client traces a line of each kind every second (the first second after a
    // resume may take several on loaded cores, stepping over the time it stood stopped).
    static constexpr int kTraceWaitMs = 30000;

    // In town at the start point, standing or running a circle while the camera turns, or at the pond
    // (the fishing room's middle, on its shore, facing the water: the water's surface and its
    // reflection of the sky and the shore).
    enum class Place { Still, Moving, Pond };
    const Place place;
    explicit Town(Place where) : place(where) {
        const bool pond = place == Place::Pond;
        // Inherited by the client; read by this process's own context when it is made.
        setenv("LP_NUM_THREADS", "0", 1);
        const std::string drawsFile = scratch.Path() + "/frame.draws";
        if (!demo.Start({"--fresh"}, why)) return;
        if (pond && !kit::TakeDemoToThePond(demo, why)) return;
        // KAVEL_TOWN_SETTINGS adds run settings, lines separated by ';' (to set two ways side by side).
        std::string settings = "setvariable DeveloperFrameRateTrace 3\nsetvariable DeveloperFrameDrawsFile " + drawsFile + "\n";
        if (const char* extra = std::getenv("KAVEL_TOWN_SETTINGS"))
            for (char c : std::string(extra) + ";") settings += c == ';' ? '\n' : c;
        if (!game.Enter(demo, why, settings)) return;
        if (!game.OnTheGameScreen()) {
            why = "the game screen never came\n" + game.client.Stderr();
            return;
        }
        // A record of a settled frame: the one of the next second after the old file went.
        const auto recordNext = [&] {
            std::error_code ignored;
            std::filesystem::remove(drawsFile, ignored);
            if (!kit::Eventually([&] { return std::filesystem::exists(drawsFile); }, 10000))
                return why = "the client wrote no record of its draws", false;
            return gfx::ReadDrawRecord(drawsFile, record, why);
        };
        if (place == Place::Moving) {
            // The auto-run key (the player runs where the camera looks), then the arrow held: a circle
            // (held until the end: the client's display is the kit's own and goes with it).
            kit::X11Session& x = game.client.x;
            const unsigned long window = game.client.window.window;
            if (!x.SendKey(window, "Num_Lock", true) || !x.SendKey(window, "Num_Lock", false) || !x.SendKey(window, "Left", true)) {
                why = "the keys did not reach the client's window";
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        if (!recordNext()) return;
        if (place == Place::Moving) {
            // The circle's view changes from second to second (from no figure in view to the whole
            // town's): of a record a second over kMovingRecords seconds, the one that drew the most
            // triangles is kept, what the dearest view of the circle costs drawn plainly.
            gfx::FrameDrawRecord dearest = record;
            for (int second = 1; second < kMovingRecords; ++second) {
                if (!recordNext()) return;
                if (Triangles(record) > Triangles(dearest)) {
                    dearest = record;
                    game.SaveShot("bench-town-moving");
                }
            }
            record = std::move(dearest);
        }
        if (place != Place::Pond) game.SaveShot(place == Place::Moving ? "bench-town-moving-last" : "bench-town");
        // At the pond the camera turns (the left arrow held a moment at a time) until the water's
        // surface is drawn on the screen, not only its reflection into its texture.
        for (int turns = 0; pond && !ShowsWaterSurface(); ++turns) {
            if (turns == 40) {
                why = "the pond's water never came into view";
                game.SaveShot("bench-pond-no-water");
                return;
            }
            game.client.x.SendKey(game.client.window.window, "Left", true);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            game.client.x.SendKey(game.client.window.window, "Left", false);
            if (!recordNext()) return;
        }
        if (pond) {
            // Settled again after the turns.
            std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
            if (!recordNext()) return;
            game.SaveShot("bench-pond");
        }
        size_t from = game.client.process.StderrSize();
        settledDraws = 1e9;
        for (int second = 0; second < 3; ++second) {
            const double draws = NextDraws(from);
            if (draws < 0) {
                why = "the client traced no frame counts";
                return;
            }
            settledDraws = std::min(settledDraws, draws);
        }
        ready = Pause();
    }
    static size_t Triangles(const gfx::FrameDrawRecord& r) {
        size_t n = 0;
        for (const gfx::RecordedDraw& d : r.draws) n += d.vertices.size() / 3;
        return n;
    }
    bool ShowsWaterSurface() const {
        return std::any_of(record.draws.begin(), record.draws.end(),
                           [](const gfx::RecordedDraw& d) { return d.pass == FramePassClock::kWater && !d.intoTexture; });
    }
    bool Pause() { return ::kill(game.client.process.Pid(), SIGSTOP) == 0; }
    bool Resume() { return ::kill(game.client.process.Pid(), SIGCONT) == 0; }

    // The client's next whole trace line starting with prefix after the offset from in its error
    // output (woken as it writes), from moved past it. Empty when none came within the hang guard or
    // the client ended first: then the place is no longer ready, and why says what became of the
    // client (the benchmarks after skip at once, with that reason).
    std::string NextLine(const std::string& prefix, size_t& from) {
        kit::ClientProcess& process = game.client.process;
        size_t at = std::string::npos;
        std::string line;
        bool ended = false;
        process.WaitUntil([&] {
            at = process.FindInStderr(prefix, from);
            if (at != std::string::npos) line = process.StderrLineAt(at);
            ended = line.empty() && !Runs();
            return !line.empty() || ended;
        }, kTraceWaitMs);
        if (line.empty()) {
            // The last line it wrote since, if any.
            std::string last = process.Stderr().substr(std::min(from, process.StderrSize()));
            last.erase(last.find_last_not_of('\n') + 1);
            if (const size_t start = last.find_last_of('\n'); start != std::string::npos) last.erase(0, start + 1);
            why = "the client's trace ended: no \"" + prefix + "\" line " +
                  (ended ? std::string("(the client has ended)") : "in " + std::to_string(kTraceWaitMs / 1000) + " s") +
                  (last.empty() ? std::string() : "; its last line: " + last);
            ready = false;
            return std::string();
        }
        from = at + line.size();
        return line;
    }
    // Whether the client still runs (a process that ended but was not yet waited for is a zombie).
    bool Runs() const {
        std::FILE* stat = std::fopen(("/proc/" + std::to_string(game.client.process.Pid()) + "/stat").c_str(), "r");
        if (!stat) return false;
        char state = 0;
        const bool read = std::fscanf(stat, "%*d (%*[^)]) %c", &state) == 1;
        std::fclose(stat);
        return read && state != 'Z' && state != 'X';
    }
    // Until the client traces another second of frames; its frame rate, 0 when none came.
    double NextSecond(size_t& from) {
        const std::string line = NextLine("frame rate: ", from);
        return line.empty() ? 0.0 : std::atof(line.c_str() + 12);
    }
    // The milliseconds a frame a "frame passes:" line gives the pass; below 0 when it does not name it.
    static double PassMs(const std::string& line, FramePassClock::Pass pass) {
        for (const char* before : {": ", ", "}) {
            const std::string key = std::string(before) + FramePassClock::Name(pass) + " ";
            if (const size_t at = line.find(key); at != std::string::npos) return std::atof(line.c_str() + at + key.size());
        }
        return -1.0;
    }
    // One second of the client's frames: its processor time a frame over them, how many there were
    // and how many of them started from the still picture, and its "frame passes:" line.
    struct Second {
        double frameMs = 0, frames = 0, fromPicture = 0;
        std::string passes;
    };
    // Resumes the client, lets it catch up with the world (CatchUp), takes the next second and stops it
    // again. False, with why saying so, when the client could not be resumed or its trace ended.
    bool TraceSecond(Second& second) {
        if (!Resume()) {
            why = "the client could not be resumed (it has ended)";
            ready = false;
            return false;
        }
        size_t from = game.client.process.StderrSize();
        if (!CatchUp(from)) {
            Pause();
            return false;
        }
        const pid_t pid = game.client.process.Pid();
        const double cpu0 = CpuSecondsOf(pid);
        const auto t0 = std::chrono::steady_clock::now();
        const double rate = NextSecond(from);
        const double cpu1 = CpuSecondsOf(pid);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // The second's counts come before its passes: how many of its frames started from the picture.
        const std::string counts = rate > 0 ? NextLine("frame counts: ", from) : std::string();
        second.passes = counts.empty() ? std::string() : NextLine("frame passes:", from);
        Pause();
        if (second.passes.empty()) return false;
        if (cpu0 < 0 || cpu1 < 0) {
            why = "the client's processor time could not be read";
            return false;
        }
        // The second's frames: its rate times its length.
        const double n = std::max(1.0, std::round(rate * seconds));
        second.frameMs = (cpu1 - cpu0) * 1000.0 / n;
        double traced = 0, restored = 0;
        if (const size_t of = counts.find("; of "); of != std::string::npos &&
            std::sscanf(counts.c_str() + of, "; of %lf frames %lf started", &traced, &restored) == 2)
            second.frames = traced, second.fromPicture = restored;
        return true;
    }
    // The draws a frame of the next second's "frame counts:" line; below 0 when none came.
    double NextDraws(size_t& from) {
        const std::string line = NextLine("frame counts: ", from);
        return line.empty() ? -1.0 : std::atof(line.c_str() + 14);
    }
    // After a resume: the world went on while the client stood stopped (the residents and the wolves
    // walked their rounds), and its first seconds show the figures walking to where the server has them
    // now, which standing in town for real it would not. Seconds are let pass until one draws no more
    // than the settled frames did (a figure's few draws more allowed: one may set off meanwhile), at
    // most kCatchUpSeconds; from is left after that second's last line. False when the client traced
    // nothing.
    // Running and turning, no second is settled: the first two after the resume are let pass (the first
    // steps over the time the client stood stopped).
    bool CatchUp(size_t& from) {
        if (place == Place::Moving) {
            for (int second = 0; second < 2; ++second)
                if (NextDraws(from) < 0 || NextLine("frame passes:", from).empty()) return false;
            return true;
        }
        for (int second = 0; second < kCatchUpSeconds; ++second) {
            const double draws = NextDraws(from);
            if (draws < 0) return false;
            const bool settled = second > 0 && draws <= settledDraws + kCatchUpDrawsAllowed;
            if (NextLine("frame passes:", from).empty()) return false;
            if (settled) return true;
        }
        return true;
    }
};

using Place = Town::Place;
// Each place is made at its first use and its static's life begins once it is made, after the display
// the kit starts for the process with the first client: so it goes before that display at the exit
// (its client's X connection closed on a live server; the other way round Xlib ended the program).
Town* ThePlace(Place place) {
    switch (place) {
        case Place::Moving: {
            static std::unique_ptr<Town> moving = std::make_unique<Town>(Place::Moving);
            return moving.get();
        }
        case Place::Pond: {
            static std::unique_ptr<Town> pond = std::make_unique<Town>(Place::Pond);
            return pond.get();
        }
        case Place::Still: break;
    }
    static std::unique_ptr<Town> still = std::make_unique<Town>(Place::Still);
    return still.get();
}
// The town (running, or the pond), or null with the run skipped when the client did not come there
// or its trace ended.
Town* ReadyTown(benchmark::State& state, Place place = Place::Still) {
    Town* town = ThePlace(place);
    if (town->ready) return town;
    const char* where = place == Place::Pond     ? "the client at the pond: "
                        : place == Place::Moving ? "the client running in town: "
                                                 : "the client standing in town: ";
    kavelbench::SkipRun(state, where + town->why);
    return nullptr;
}


// The device in this process at the recorded back buffer's size, its loop with no frame current, and
// the recorded triangles prepared for plain drawing.
struct PlainRig {
    std::unique_ptr<kavelbench::ClientLoop> loop;
    GLuint program = 0, vao = 0, buffer = 0;
    struct Batch {
        GLuint texture;
        GLint first;
        GLsizei count;
        bool blended;
        GLsizei viewportWidth, viewportHeight;  // the draw's target's size; 0: the back buffer
    };
    std::vector<Batch> batches;
    std::vector<GLuint> textures;
    size_t triangles = 0;
    double kpx = 0;  // the triangles' screen area (those in front of the eye), in thousands of pixels
    size_t draws = 0;  // of the record's, those drawn
    uint32_t width = 0, height = 0;
    bool ready = false;

    // All the recorded draws, or those of one of the frame's passes (FramePassClock::Pass). Batched:
    // a batch for each texture size, opaque before blended. Apart: each draw its own, in the frame's
    // order, at its target's size (a draw into a texture fills as many pixels as it filled there).
    explicit PlainRig(const gfx::FrameDrawRecord& record, int pass = -1, bool apart = false)
        : width(record.width), height(record.height) {
        loop = std::make_unique<kavelbench::ClientLoop>(false, int(record.width), int(record.height));
        if (!loop->ready) return;
        gfx::RenderDevice& device = loop->gl.Device();
        device.Clear(gfx::clear::Target, 0, 1.0f, 0);  // the context current
        ready = Prepare(record, pass, apart);
    }
    ~PlainRig() {
        if (!loop || !loop->ready) return;
        glDeleteProgram(program);
        glDeleteBuffers(1, &buffer);
        glDeleteVertexArrays(1, &vao);
        if (!textures.empty()) glDeleteTextures(GLsizei(textures.size()), textures.data());
    }

    static GLuint Compile(GLenum kind, const char* source) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }
    bool Prepare(const gfx::FrameDrawRecord& record, int pass, bool apart) {
        const GLuint vs = Compile(GL_VERTEX_SHADER, R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec3 aTex;
layout(location = 2) in vec4 aColor;
out vec3 vTex;
out vec4 vColor;
void main() { gl_Position = aPos; vTex = aTex; vColor = aColor; })");
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, R"(#version 330 core
uniform sampler2DArray uTex;
in vec3 vTex;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = texture(uTex, vTex) * vColor; })");
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) return false;

        // A layer for each texture in the array of its size; draws without one read a 1 x 1 white one.
        std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> sizes;  // size -> textures
        std::vector<std::pair<uint32_t, uint32_t>> sizeOf(record.textures.size());
        std::vector<uint32_t> layerOf(record.textures.size());
        for (uint32_t t = 0; t < record.textures.size(); ++t) {
            const uint32_t w = std::clamp(record.textures[t].width, 1u, 4096u), h = std::clamp(record.textures[t].height, 1u, 4096u);
            sizeOf[t] = {w, h};
            layerOf[t] = uint32_t(sizes[{w, h}].size());
            sizes[{w, h}].push_back(t);
        }
        sizes[{1u, 1u}];
        std::map<std::pair<uint32_t, uint32_t>, GLuint> arrayOf;
        for (const auto& [size, members] : sizes) {
            const GLsizei layers = GLsizei(std::max<size_t>(1, members.size()));
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D_ARRAY, name);
            std::vector<uint32_t> texels(size_t(size.first) * size.second * size_t(layers));
            for (size_t i = 0; i < texels.size(); ++i) {
                const size_t x = i % size.first, y = (i / size.first) % size.second;
                texels[i] = size == std::pair<uint32_t, uint32_t>{1u, 1u} ? 0xFFFFFFFFu
                                                                           : (((x ^ y) & 8) ? 0xFFC0B090u : 0x80706050u);
            }
            glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, GLsizei(size.first), GLsizei(size.second), layers, 0, GL_BGRA,
                         GL_UNSIGNED_BYTE, texels.data());
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            textures.push_back(name);
            arrayOf[size] = name;
        }

        // The vertices batch by batch: opaque before blended, each by its texture's size.
        struct Vertex {
            float x, y, z, w, u, v, layer;
            uint32_t colour;
        };
        std::map<std::pair<bool, GLuint>, std::vector<Vertex>> grouped;
        std::vector<Vertex> all;
        for (const gfx::RecordedDraw& d : record.draws) {
            if (pass >= 0 && d.pass != uint32_t(pass)) continue;
            ++draws;
            const bool textured = d.texture != gfx::RecordedDraw::kNoTexture;
            const GLuint array = arrayOf[textured ? sizeOf[d.texture] : std::pair<uint32_t, uint32_t>{1u, 1u}];
            const float layer = textured ? float(layerOf[d.texture]) : 0.0f;
            const uint32_t targetW = apart && d.targetWidth ? d.targetWidth : width, targetH = apart && d.targetHeight ? d.targetHeight : height;
            if (apart) batches.push_back({array, GLint(all.size()), GLsizei(d.vertices.size()), d.blended,
                                          GLsizei(targetW), GLsizei(targetH)});
            std::vector<Vertex>& into = apart ? all : grouped[{d.blended, array}];
            for (const gfx::RecordedVertex& v : d.vertices) into.push_back({v.x, v.y, v.z, v.w, v.u, v.v, layer, v.colour});
            triangles += d.vertices.size() / 3;
            for (size_t i = 0; i + 2 < d.vertices.size(); i += 3) {
                const gfx::RecordedVertex* t = &d.vertices[i];
                if (t[0].w <= 0 || t[1].w <= 0 || t[2].w <= 0) continue;
                auto px = [&](const gfx::RecordedVertex& v) { return (v.x / v.w + 1) * 0.5 * targetW; };
                auto py = [&](const gfx::RecordedVertex& v) { return (1 - v.y / v.w) * 0.5 * targetH; };
                const double area = std::abs((px(t[1]) - px(t[0])) * (py(t[2]) - py(t[0])) - (px(t[2]) - px(t[0])) * (py(t[1]) - py(t[0]))) / 2;
                kpx += std::min(area, double(targetW) * targetH) / 1000.0;
            }
        }
        for (const auto& [key, vertices] : grouped) {
            batches.push_back({key.second, GLint(all.size()), GLsizei(vertices.size()), key.first, 0, 0});
            all.insert(all.end(), vertices.begin(), vertices.end());
        }
        GLint oldVao = 0, oldBuffer = 0;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldBuffer);
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(all.size() * sizeof(Vertex)), all.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(16));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(28));
        glBindVertexArray(GLuint(oldVao));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(oldBuffer));
        return glGetError() == GL_NO_ERROR;
    }

    // One frame: the device's clear, the batches, the device's present.
    void Frame() {
        Clear();
        Batches();
        loop->gl.Device().Present(nullptr, nullptr, nullptr);
    }
    void Clear() { loop->gl.Device().Clear(gfx::clear::Target | gfx::clear::ZBuffer | gfx::clear::Stencil, 0xFF000000u, 1.0f, 0); }
    // The batches. The device's own bindings and states are put back after them (it keeps them as it
    // set them).
    void Batches() {
        GLint oldProgram = 0, oldVao = 0, oldTexture = 0, oldActive = 0, oldBlend[4] = {};
        GLint oldViewport[4];
        glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &oldActive);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D_ARRAY, &oldTexture);
        glGetIntegerv(GL_BLEND_SRC_RGB, &oldBlend[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &oldBlend[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &oldBlend[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &oldBlend[3]);
        glGetIntegerv(GL_VIEWPORT, oldViewport);
        const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE),
                        scissor = glIsEnabled(GL_SCISSOR_TEST), stencil = glIsEnabled(GL_STENCIL_TEST);
        GLint oldDepthFunc = 0;
        GLboolean oldDepthMask = GL_TRUE;
        glGetIntegerv(GL_DEPTH_FUNC, &oldDepthFunc);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &oldDepthMask);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glViewport(0, 0, GLsizei(width), GLsizei(height));
        glUseProgram(program);
        glBindVertexArray(vao);
        bool blending = false;
        GLsizei viewW = GLsizei(width), viewH = GLsizei(height);
        for (const Batch& b : batches) {
            if (b.blended != blending) {
                (b.blended ? glEnable : glDisable)(GL_BLEND);
                glDepthMask(b.blended ? GL_FALSE : GL_TRUE);
                blending = b.blended;
            }
            const GLsizei w = b.viewportWidth ? b.viewportWidth : GLsizei(width), h = b.viewportHeight ? b.viewportHeight : GLsizei(height);
            if (w != viewW || h != viewH) glViewport(0, 0, w, h), viewW = w, viewH = h;
            glBindTexture(GL_TEXTURE_2D_ARRAY, b.texture);
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
        }
        glBindTexture(GL_TEXTURE_2D_ARRAY, GLuint(oldTexture));
        glActiveTexture(GLenum(oldActive));
        glBindVertexArray(GLuint(oldVao));
        glUseProgram(GLuint(oldProgram));
        glBlendFuncSeparate(GLenum(oldBlend[0]), GLenum(oldBlend[1]), GLenum(oldBlend[2]), GLenum(oldBlend[3]));
        glViewport(oldViewport[0], oldViewport[1], oldViewport[2], oldViewport[3]);
        glDepthFunc(GLenum(oldDepthFunc));
        glDepthMask(oldDepthMask);
        (depth ? glEnable : glDisable)(GL_DEPTH_TEST);
        (blend ? glEnable : glDisable)(GL_BLEND);
        (cull ? glEnable : glDisable)(GL_CULL_FACE);
        (scissor ? glEnable : glDisable)(GL_SCISSOR_TEST);
        (stencil ? glEnable : glDisable)(GL_STENCIL_TEST);
    }
};

// A pair's two sides by turns in one benchmark, each iteration a second of the client's frames
// (resumed, caught up with the world, stopped again) and then the plain side's frames drawn here, each
// side's milliseconds a frame averaged into its counter (a counter pair): on the kept cores a run's
// frames grew dearer by up to 1.7 times from its first repetitions to its last on both sides alike (the
// other cores' load), and two benchmarks' medians of five, run at other times of the run, missed goals
// by a fifth with the same work. The whole frame's plain side is the recorded triangles drawn whole
// (the clear, the batches, the present), and beside it the empty loop (no frame current: what any
// frame costs); a pass's is its recorded draws drawn one by one, timed as the pass clock times the real
// pass: this process's CPU from the batches' start to a pixel read after them (the clear before, read
// out too, and the present after are outside). Its from_picture counter is the share of the client's
// seconds' frames that started from the still picture (the client's "frame counts:" lines).
constexpr int kWholePlainFrames = 20;
constexpr int kPassPlainFrames = 30;

// The milliseconds a frame over the given number of frames, each frame giving the seconds of this
// process's CPU it timed.
template <typename DrawFrame>
double PlainMs(int frames, DrawFrame frame) {
    double cpu = 0;
    for (int i = 0; i < frames; ++i) cpu += frame();
    return cpu * 1000.0 / frames;
}
// The seconds of this process's CPU a call takes.
template <typename Call>
double CpuOf(Call call) {
    const double cpu0 = plat::ProcessCpuSeconds();
    call();
    return plat::ProcessCpuSeconds() - cpu0;
}

// pass: -1 for the whole frame. The rig is made for each run of a benchmark and gone at its end (the
// engine's services are the process's: they must not outlive the program's own objects at its exit).
void BesidePlain(benchmark::State& state, Place place, int pass) {
    Town* town = ReadyTown(state, place);
    if (!town) return;
    PlainRig rig(town->record, pass, pass >= 0);
    if (!rig.loop->ready) {
        kavelbench::SkipRun(state, "the loop did not start (no display or no game folder)");
        return;
    }
    if (!rig.ready) {
        kavelbench::SkipRun(state, "the recorded triangles could not be prepared");
        return;
    }
    if (rig.draws == 0) {
        kavelbench::SkipRun(state, "the recorded frame has no draws in this pass");
        return;
    }
    gfx::RenderDevice& device = rig.loop->gl.Device();
    std::vector<uint32_t> pixel;
    double client = 0, plain = 0, empty = 0, frames = 0, fromPicture = 0;
    for (auto _ : state) {
        Town::Second second;
        if (!town->TraceSecond(second)) {
            state.SkipWithError(town->why.c_str());
            break;
        }
        const double clientMs = pass < 0 ? second.frameMs : Town::PassMs(second.passes, FramePassClock::Pass(pass));
        if (clientMs < 0) {
            state.SkipWithError("the client's \"frame passes:\" line does not name the pass");
            break;
        }
        client += clientMs;
        frames += second.frames, fromPicture += second.fromPicture;
        if (pass < 0) {
            plain += PlainMs(kWholePlainFrames, [&] { return CpuOf([&] { rig.Frame(); }); });
            empty += PlainMs(kWholePlainFrames, [&] { return CpuOf([&] { rig.loop->Frame(); }); });
        } else {
            plain += PlainMs(kPassPlainFrames, [&] {
                rig.Clear();
                device.ReadBackBuffer(0, 0, 1, 1, pixel);
                const double cpu = CpuOf([&] {
                    rig.Batches();
                    device.ReadBackBuffer(0, 0, 1, 1, pixel);
                });
                device.Present(nullptr, nullptr, nullptr);
                return cpu;
            });
        }
        state.SetIterationTime(clientMs / 1000.0);
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["client_ms"] = client / n;
    state.counters["plain_ms"] = plain / n;
    if (pass < 0) state.counters["empty_ms"] = empty / n;
    state.counters["from_picture"] = frames > 0 ? fromPicture / frames : 0.0;
    state.counters["draws_recorded"] = double(rig.draws);
    state.counters["triangles"] = double(rig.triangles);
    state.counters["kpx"] = rig.kpx;
}

void BM_TownFrameBesidePlain(benchmark::State& state) { BesidePlain(state, Place::Still, -1); }
void BM_TownMovingFrameBesidePlain(benchmark::State& state) { BesidePlain(state, Place::Moving, -1); }
void BM_TownPassBesidePlain(benchmark::State& state, FramePassClock::Pass pass) { BesidePlain(state, Place::Still, pass); }
void BM_PondPassBesidePlain(benchmark::State& state, FramePassClock::Pass pass) { BesidePlain(state, Place::Pond, pass); }
void BM_MovingPassBesidePlain(benchmark::State& state, FramePassClock::Pass pass) { BesidePlain(state, Place::Moving, pass); }
// Three seconds of the client's frames a repetition for the whole frame, one for a pass.
BENCHMARK(BM_TownFrameBesidePlain)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TownMovingFrameBesidePlain)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
#define KAVEL_PLACE_PASS(place, name, pass)                                                                 \
    BENCHMARK_CAPTURE(BM_##place##PassBesidePlain, name, FramePassClock::pass)                          \
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)
#define KAVEL_TOWN_PASS(name, pass) KAVEL_PLACE_PASS(Town, name, pass)
#define KAVEL_POND_PASS(name, pass) KAVEL_PLACE_PASS(Pond, name, pass)
#define KAVEL_MOVING_PASS(name, pass) KAVEL_PLACE_PASS(Moving, name, pass)
#define KAVEL_PASS_PAIR(place, name, goal) \
    KAVEL_BENCH_COUNTER_PAIR("BM_" #place "PassBesidePlain/" #name, "client_ms", "plain_ms", goal)

// The plain side of each pass draws the pass's recorded draws one by one, as the client must (each
// figure, window and piece of ground is a draw of its own), not batched as the whole frame's is.
// Standing in town the recorded frame has no draws in the sky, water and sun-shadow passes (the town
// shows no water, the dome is drawn only into the water's reflection, the sample data makes no sun
// shadow map): the water and the sky are weighed at the pond. The effects pass has one draw of two
// triangles (1 kpx): what it costs is its walk over the figures and effect lists, no drawing to weigh.
//
// The figures' pass may cost its meshes drawn one by one plainly (what a frame drawn whole draws: 70
// draws, 3,000 triangles, 540 kpx, 2.8-4.6 ms) and, with every figure drawn (none held by the picture:
// the figures in view keep moving), what the client's figure effect does beyond a plain draw: its state
// and binning in the rasteriser at each draw (about 55 us a draw against the plain draw's 15: 2.8 ms),
// the per-pixel highlight (3.5-4 ms over the figures' pixels), the skinning in the vertex stage (some
// 9,000 vertices blended from four palette matrices, the recorded ones already in clip space: 0.5 ms)
// and the standing figures' signing (0.3 ms): (4.4 + 7.4) / 4.4 = 2.7 with every figure drawn. Standing
// still, the resting figures come from the picture and those whose idle plays are drawn: at most three
// quarters of the figures' cost in a frame (the NPCs' idles come and go), 0.75 x 11.8 / 4.4 = 2.0;
// 0.60-0.95x measured: at most 1.75x, under three times the lowest.
KAVEL_TOWN_PASS(entities, kEntities);
KAVEL_PASS_PAIR(Town, entities, 1.75);
// The ground's pass, the camera still, signs the ground's draws every frame (0.3 ms: 0.05 of the plain
// ground's 15 draws, 440 kpx, 6.0-7.8 ms) and draws them only in the frames that do not start from the
// picture: two for each change of the still part (a figure joining it or leaving it), at most two
// changes a second now that a figure which moves again waits longer to come back (4 of 20 frames),
// each drawing the ground through the device at no more than half as much again as its plain batch (the
// terrain pass's own pair measures 1.1-1.3x). 0.05 + 0.2 x 1.5. A ground drawn every frame would be
// over 1x; 0.04-0.14x measured.
KAVEL_TOWN_PASS(terrain, kTerrain);
KAVEL_PASS_PAIR(Town, terrain, 0.35);
// The projected shadows' pass may cost its draw plainly (one draw of two triangles, 95 kpx: 0.7-1.1 ms)
// and what the real pass adds: the shadow's two pictures read at each pixel where the plain draw reads
// one (at most the plain draw's filling again: 0.88 ms), the walk over the visible figures choosing who
// casts with the shadow effect's selection and its draw through the device (0.1 ms), and each caster
// whose pose changed drawn again into its picture (a target switch, the picture's clear and the
// caster's skinned meshes: the pass clock's 1.1-1.3 ms with the characters in view standing against
// 3.2-3.8 ms while they walk, 2.5 ms). (0.88 + 0.88 + 0.1 + 2.5) / 0.88. The recorded frame, drawn
// when no caster had moved, holds no caster's picture. Measured by turns with the plain side 1.68-2.65x:
// at most 4.5x, under three times the lowest.
KAVEL_TOWN_PASS(shadows, kShadows);
KAVEL_PASS_PAIR(Town, shadows, 4.5);
// The interface's pass may cost its sprites drawn one by one plainly (38 draws, 2,400 triangles, 310
// kpx: 6.9-9.5 ms) and what it does beside them: the windows' walk, their pictures' signatures and the
// texts laid out (1.0 ms allowed, as for the whole frame) and the device's work at each draw (20 us:
// 0.8 ms). (7.7 + 1.8) / 7.7. The pass also holds the frame's finish before the present, which has no
// figure of its own here.
KAVEL_TOWN_PASS(interface, kInterface);
KAVEL_PASS_PAIR(Town, interface, 1.23);
// The water's pass at the pond: the shore and the player mirrored into the 512 x 512 reflection (cut at
// the water by the clip plane, which the record cuts as the rasteriser does) and the water's surface,
// its leaves over the back buffer. It may cost its 31 draws one by one plainly (2,900 triangles, 13.7
// ms) and what the real pass adds: the device's work at each draw (20 us: 0.6 ms), the reflection's
// target switch and clear (260 kpx: 0.1 ms) and the surface's program, which reads the reflection and
// the water's picture and blends where the plain draw reads one picture, over the surface's leaves, a
// third of the pass's pixels (allowed twice their plain filling: 9.1 ms). (13.7 + 0.7 + 9.1) / 13.7 =
// 1.7; 0.58-0.94x measured.
KAVEL_POND_PASS(water, kWater);
KAVEL_PASS_PAIR(Pond, water, 1.7);
// The sky's pass at the pond: the cloud layer's quad and the dome drawn around the eye into the
// reflection (2 draws, 42 triangles). It may cost them drawn plainly (3.0-3.4 ms, most of it the dome's
// pixels) and the dome's program at each of its pixels, which works out the daylight's colour for the
// pixel's direction (the sky model's exponentials and an arc cosine) where the plain draw reads a
// picture: allowed as much again as the plain filling. (3.3 + 3.3) / 3.3.
KAVEL_POND_PASS(sky, kSky);
KAVEL_PASS_PAIR(Pond, sky, 2.0);

// The town frame may cost what all it shows costs drawn plainly (the recorded frame is drawn whole: the
// ground and every figure, none of it from the still picture) and what the frame must do that a plain
// draw cannot, each taken from the frame's work by its pass clock and counts (scripts/measure-frame.sh
// on two pinned cores): the still picture copied back where the last frame drew (0.9 ms), the game's
// step (2.0 ms), the device's and the rasteriser's own work at each of the frame's draws (at most 52 a
// frame standing still, 20 us a draw allowed: 1.0 ms), what the interface and the name tags do beside
// their sprites (the windows' walk, their pictures' signatures, the texts laid out: 1.0 ms allowed) and
// the still part's draws signed every frame (the ground and the standing figures: 0.4 ms). 5.3 ms over
// the plain draw's 12.8 ms of process CPU a frame (1024 x 768, 128 draws, 6,000 triangles, 1,400 kpx,
// the rasteriser on one thread): (12.8 + 5.3) / 12.8. The picture is what keeps the frame under it:
// standing still, the figures and the ground drawn every frame cost some 20 ms, 1.6x.
KAVEL_BENCH_COUNTER_PAIR("BM_TownFrameBesidePlain", "client_ms", "plain_ms", 1.41);
// Running a circle while the camera turns (BM_Moving*, BM_TownMoving*): nothing can come from the still
// picture, so every frame draws the ground, the figures and the casters' pictures whole. Each pass may
// cost its recorded draws drawn plainly one by one and what it does beyond them, as for the still frame.
// The record is the dearest of eight seconds of the circle; the measured seconds see the circle's other
// views too, from no figure to the town's whole row of them.
// The figures (20 draws, the like figures in batches, 5,800 triangles, 120 kpx, plain 2.3 ms): the
// figure effect's state at each draw (40 us a draw more than a plain one: 0.8 ms), the highlight over
// their pixels (7 us a kpx, as standing: 0.85 ms), the batches' skinning on the processor (0.5 ms), and
// the seconds whose view holds more figures than the record (the circle's mean half as many again as the
// record's: 1.1 ms). (2.3 + 2.1 + 1.1) / 2.3 = 2.4; 1.1-2.35x measured.
KAVEL_MOVING_PASS(entities, kEntities);
KAVEL_PASS_PAIR(Moving, entities, 2.4);
// The ground drawn every frame (15 draws, 1,970 kpx, plain 3.9 ms): at most the terrain pass's own limit
// of twice its plain batch (its layers' reads, the light and the fog once a pixel, a draw a leaf).
KAVEL_MOVING_PASS(terrain, kTerrain);
KAVEL_PASS_PAIR(Moving, terrain, 2.0);
// The projected shadows (4 draws, 150 kpx, plain 1.25-3.4 ms on the loaded machine): every caster drawn
// again into its picture, as while the characters walk (2.5 ms), the second picture's reads within the
// plain filling's swing. (2.1 + 2.5) / 2.1 = 2.2; 0.63-2.06x measured as two benchmarks, 0.53-0.93x by
// turns: at most 1.5x, under three times the lowest.
KAVEL_MOVING_PASS(shadows, kShadows);
KAVEL_PASS_PAIR(Moving, shadows, 1.5);
// The interface does what it does standing (its windows from their pictures): the still pass's 1.23x.
KAVEL_MOVING_PASS(interface, kInterface);
KAVEL_PASS_PAIR(Moving, interface, 1.23);
// The moving frame may cost its triangles drawn plainly (the dearest record: about 80 draws, 11,000-13,000
// triangles, 2,600 kpx: 11-13 ms) and what it must do beyond them: the device's work at each draw (20 us:
// 1.6 ms), the game's step (2.0 ms), the interface's and name tags' work beside their sprites (1.0 ms),
// the ground's layers beyond the plain batch (the terrain pass's 1.1x: 0.4 ms), the casters drawn again
// into their pictures (2.5 ms) and the figures of the circle's fuller views (1.1 ms, as for their pass).
// No still part is signed or copied back. (12 + 8.6) / 12 = 1.7; 1.45-1.79x measured.
KAVEL_BENCH_COUNTER_PAIR("BM_TownMovingFrameBesidePlain", "client_ms", "plain_ms", 1.7);
// No goal: the empty frame is what any frame costs (the loop, the clear, the present); a multiple of it
// would be a frame budget, not the work. The figure shows how much of the frame is drawing at all.
KAVEL_BENCH_COUNTER_PAIR("BM_TownFrameBesidePlain", "client_ms", "empty_ms", 0);

}  // namespace bench_townframe
