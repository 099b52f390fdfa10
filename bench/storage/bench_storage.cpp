// Stored preferences and PNG costs on the frame path.
//
// Prefs reads happen in Start/Update of menu and gameplay components, so a
// read must stay far below a microsecond. A frame that writes a value pays
// for the map update and, once per commit interval, the commit itself; the
// frame benchmark averages that over frames at 60 fps. The store is written
// under $SALON_BENCH_DIR (else $TMPDIR, else /tmp); use a real disk there.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Png.h"
#include "engine/storage/Prefs.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

class BenchFolder {
public:
    BenchFolder() {
        const char* base = std::getenv("SALON_BENCH_DIR");
        if (!base || !*base) base = std::getenv("TMPDIR");
        if (!base || !*base) base = "/tmp";
        std::string pattern = std::string(base) + "/salon-bench-storage-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    std::string File(const char* name) const { return path_ + "/" + name; }
    bool ok() const { return !path_.empty(); }

private:
    std::string path_;
};

// Opens a store holding every key the game uses.
bool OpenGameStore(const BenchFolder& dir, benchmark::State& state) {
    if (!dir.ok() || !Prefs::Open(dir.File("prefs.db"))) {
        state.SkipWithError("cannot open a store");
        return false;
    }
    Prefs::SetInt("CompletedLevels", 4);
    Prefs::SetInt("Coin", 12500);
    Prefs::SetInt("Volume", 1);
    Prefs::SetInt("Quality", 2);
    Prefs::SetString("Note", "Shown");
    Prefs::SetString("Shown", "Set");
    Prefs::SetString("Tutorial", "Shown");
    Prefs::SetString("PNH", "Shown");
    Prefs::SetString("ShopName", "Kim's Cuts");
    Prefs::Save();
    return true;
}

void BM_PrefsGetInt(benchmark::State& state) {
    BenchFolder dir;
    if (!OpenGameStore(dir, state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("CompletedLevels"));
    Prefs::Close();
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsHasKey(benchmark::State& state) {
    BenchFolder dir;
    if (!OpenGameStore(dir, state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::HasKey("Tutorial"));
    Prefs::Close();
}
BENCHMARK(BM_PrefsHasKey);

// One frame of the game loop that changes a stored integer: SetInt, then the
// engine's Tick with a 60 fps frame time. Every 60th frame commits.
void BM_PrefsFrameWritingOne(benchmark::State& state) {
    BenchFolder dir;
    if (!OpenGameStore(dir, state)) return;
    int coin = 0;
    for (auto _ : state) {
        Prefs::SetInt("Coin", ++coin);
        Prefs::Tick(1.0 / 60.0);
    }
    Prefs::Close();
}
// Whole commit intervals, so the average carries its share of commits.
BENCHMARK(BM_PrefsFrameWritingOne)->Iterations(60 * 200);

// The commit alone: what the frame that commits pays.
void BM_PrefsCommitOneChange(benchmark::State& state) {
    BenchFolder dir;
    if (!OpenGameStore(dir, state)) return;
    int coin = 0;
    for (auto _ : state) {
        Prefs::SetInt("Coin", ++coin);
        Prefs::Save();
    }
    Prefs::Close();
}
BENCHMARK(BM_PrefsCommitOneChange)->Unit(benchmark::kMicrosecond);

engine::RgbaImage Screenshot(int w, int h) {
    engine::RgbaImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(static_cast<size_t>(w) * h * 4);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            const int noise = static_cast<int>(seed >> 29);
            p[0] = static_cast<uint8_t>((x * 255 / w + noise) & 0xff);
            p[1] = static_cast<uint8_t>((y * 255 / h + noise) & 0xff);
            p[2] = static_cast<uint8_t>(((x ^ y) & 0x3f) + 96);
            p[3] = 255;
        }
    return img;
}

void BM_PngEncodeScreenshot(benchmark::State& state) {
    const engine::RgbaImage img = Screenshot(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint8_t> out;
    for (auto _ : state) engine::EncodePng(img, out);
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_PngEncodeScreenshot)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_PngDecodeScreenshot(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    engine::EncodePng(Screenshot(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))), bytes);
    engine::RgbaImage img;
    for (auto _ : state) engine::DecodePng(bytes.data(), bytes.size(), img);
}
BENCHMARK(BM_PngDecodeScreenshot)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
