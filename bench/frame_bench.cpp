// What a frame costs the real kit: a typical busy frame (a screen-sized
// opaque backdrop, ~120 blended ball-sized sprites, a line of text-sized
// blits, a few fills and turned sprites, then Flip), an empty frame, and a
// screen grab. Flip sleeps to keep frames 14 ms apart, so the figure that
// matters is the process CPU time per frame (the "CPU" column; software GL
// renders on worker threads, hence process time rather than thread time).
//
// Needs a display:
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp'
//       <build>/bench/frame_bench        (one command line)
#include <benchmark/benchmark.h>

#include <SDL_opengl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/kit.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSprites = 120;
constexpr int kSpriteSize = 40;
constexpr int kGlyphs = 60;

// An uncompressed 32-bit TGA, top row first, from a colour function.
template <typename Colour>
void WriteTga(const std::string& path, int width, int height, Colour colour) {
  std::vector<std::uint8_t> bytes(18, 0);
  bytes[2] = 2;  // true colour, no run-length coding
  bytes[12] = width & 0xFF;
  bytes[13] = (width >> 8) & 0xFF;
  bytes[14] = height & 0xFF;
  bytes[15] = (height >> 8) & 0xFF;
  bytes[16] = 32;
  bytes[17] = 0x28;  // top row first, 8 alpha bits
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgba = colour(x, y);
      bytes.push_back(static_cast<std::uint8_t>(rgba >> 8));   // blue
      bytes.push_back(static_cast<std::uint8_t>(rgba >> 16));  // green
      bytes.push_back(static_cast<std::uint8_t>(rgba >> 24));  // red
      bytes.push_back(static_cast<std::uint8_t>(rgba));        // alpha
    }
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// The window and the pictures every case draws with, made once.
struct Scene {
  KDisplay display;
  KGraphic backdrop;
  KGraphic balls;
  KGraphic font;
  bool ready = false;

  Scene() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("rotarix_frame_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string backdropPath = (folder / "backdrop.tga").string();
    const std::string ballsPath = (folder / "balls.tga").string();
    const std::string fontPath = (folder / "font.tga").string();
    WriteTga(backdropPath, kWidth, kHeight,
             [](int x, int y) { return static_cast<std::uint32_t>((x * 7) << 24 | (y * 5) << 16 | 0x4000FF); });
    // Eight round balls in a row: opaque inside, transparent outside.
    WriteTga(ballsPath, kSpriteSize * 8, kSpriteSize, [](int x, int y) {
      const int dx = x % kSpriteSize - kSpriteSize / 2;
      const int dy = y - kSpriteSize / 2;
      const bool inside = dx * dx + dy * dy < (kSpriteSize / 2) * (kSpriteSize / 2);
      return inside ? static_cast<std::uint32_t>((x * 3) << 24 | 0x80C000FF) : 0u;
    });
    WriteTga(fontPath, 256, 256, [](int x, int y) { return (x ^ y) & 4 ? 0xFFFFFFFFu : 0u; });

    KGraphic::SetFilter(false);
    ready = display.Create(kWidth, kHeight, 32, true, "Rotarix frame bench") &&
            backdrop.Load(backdropPath.c_str(), false, false, true) &&
            balls.Load(ballsPath.c_str(), true, false, true) && font.Load(fontPath.c_str(), true, false, true);
    std::filesystem::remove_all(folder);
  }

  void DrawTypicalFrame(int frame) {
    display.SetView(0, 0, 0, 1, true);
    backdrop.DrawRegion(0, 0, kWidth, kHeight, 0, 0);
    for (int i = 0; i < kSprites; ++i) {
      const float sx = static_cast<float>((i % 8) * kSpriteSize);
      balls.DrawRegionBlended(sx, 0, sx + kSpriteSize, kSpriteSize, static_cast<float>(40 + (i % 12) * 45),
                              static_cast<float>(20 + (i / 12) * 44 + frame % 3));
    }
    for (int i = 0; i < kGlyphs; ++i) {
      const float sx = static_cast<float>((i * 13) % 240);
      font.DrawRegionBlended(sx, 0, sx + 11, 16, static_cast<float>(20 + i * 10), 455);
    }
    KGraphic::FillRect(500, 10, 620, 40, 0, 0, 0, 0.5f);
    KGraphic::FillRect(10, 10, 60, 30, 1, 0, 0, 1);
    for (int i = 0; i < 4; ++i)
      balls.DrawRegionFx(0, 0, kSpriteSize, kSpriteSize, 300, 200, static_cast<float>(frame * 10 + i * 90),
                         1.2f, 0.7f);
    display.Flip(false);
  }
};

Scene* scene = nullptr;

bool SceneReady(benchmark::State& state) {
  if (scene && scene->ready) return true;
  state.SkipWithError("no window: run under xvfb-run (see the top of frame_bench.cpp)");
  return false;
}

void TypicalFrame(benchmark::State& state) {
  if (!SceneReady(state)) return;
  int frame = 0;
  for (auto _ : state) scene->DrawTypicalFrame(frame++);
  state.SetItemsProcessed(frame);
}
BENCHMARK(TypicalFrame)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

void EmptyFrame(benchmark::State& state) {
  if (!SceneReady(state)) return;
  for (auto _ : state) {
    scene->display.SetView(0, 0, 0, 1, true);
    scene->display.Flip(false);
  }
}
BENCHMARK(EmptyFrame)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// A grab of the last shown frame, drawn once so the copy really happens
// before the clock stops (GL works asynchronously).
void GrabScreen(benchmark::State& state) {
  if (!SceneReady(state)) return;
  scene->DrawTypicalFrame(0);
  for (auto _ : state) {
    KGraphic grab;
    if (!grab.GrabScreen()) state.SkipWithError("the grab failed");
    grab.DrawRegion(0, 0, 1, 1, 0, 0);
    glFinish();
  }
}
BENCHMARK(GrabScreen)->MeasureProcessCPUTime()->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  KitStartUp();
  {
    auto owned = std::make_unique<Scene>();
    scene = owned.get();
    benchmark::RunSpecifiedBenchmarks();
    scene = nullptr;
  }
  benchmark::Shutdown();
  KitShutDown();
  return 0;
}
