// What a frame costs the real kit, as process CPU time per frame (the "CPU"
// column; software GL renders on worker threads, hence process time rather
// than thread time). Flip sleeps to keep frames 14 ms apart, so the wall
// time is no figure of cost.
//
// Made-up frames of the playing screen's make-up:
//   UnchangedFrame     the playing screen drawn again exactly: nothing to draw
//   PacingAndEventsOnly the floor under every frame: SDL's sleep to the next
//                      frame and its event poll alone, without the kit
//   PointerMovingFrame the playing screen with the pointer moving (and the
//                      clock changing now and then): the typical change
//   SpinningBoardFrame the playing screen while the board turns
//   TypicalFrame       a busy frame where everything moves: a screen-sized
//                      backdrop, 120 blended ball sprites, a line of text, a
//                      few fills and turned sprites
//   EmptyFrame         a clear of another colour than the last frame's
//   GrabScreen         a screen grab of the playing screen
// and, with --replay, the game's own frames recorded by the kit
// (ROTARIX_RECORD_FRAMES), one case for each --scene NAME:FIRST:LAST (frames
// FIRST to LAST of the recording, played round and round).
//
// The kit's way of making frames is its own choice, or ROTARIX_FRAMES
// ("opengl", "pixman"); --full-screen opens the window full screen (the
// picture scaled to the screen with bars) instead of 640 x 480.
//
// Needs a display:
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp'
//       <build>/bench/frame_bench [--full-screen] [--replay FILE --scene NAME:FIRST:LAST...]
//       (one command line)
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/frame_recording.h"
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

  explicit Scene(bool windowed) {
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
    ready = display.Create(kWidth, kHeight, 32, windowed, "Rotarix frame bench") &&
            backdrop.Load(backdropPath.c_str(), false, false, true) &&
            balls.Load(ballsPath.c_str(), true, false, true) &&
            font.Load(fontPath.c_str(), true, false, true);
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
    DrawText(0, 455);
    KGraphic::FillRect(500, 10, 620, 40, 0, 0, 0, 0.5f);
    KGraphic::FillRect(10, 10, 60, 30, 1, 0, 0, 1);
    for (int i = 0; i < 4; ++i)
      balls.DrawRegionFx(0, 0, kSpriteSize, kSpriteSize, 300, 200, static_cast<float>(frame * 10 + i * 90),
                         1.2f, 0.7f);
    display.Flip(false);
  }

  // The playing screen's make-up: the layout behind the board (opaque
  // pieces, 16 columns, 20 faded buttons, the board's backdrop), 81 balls
  // under the board's view, its blended frame, the bottom strip, the panel's
  // text and the pointer with its shadow.
  void DrawPlayingFrame(float boardAngle, int pointerX, int pointerY, int clock) {
    display.SetView(0, 0, 0, 1, true);
    backdrop.DrawRegion(1, 198, 151, 404, 0, 105);
    backdrop.DrawRegion(2, 300, 152, 471, 0, 310);
    for (int i = 0; i < 16; ++i) backdrop.DrawRegion(479, 1, 511, 480, static_cast<float>(151 + 32 * i), 0);
    for (int row = 0; row < 9; ++row) {
      balls.DrawRegionFx(0, 0, 34, 34, 200, static_cast<float>(86 + 34 * row), 0, 1, 0.7f);
      balls.DrawRegionFx(0, 0, 34, 34, 558, static_cast<float>(86 + 34 * row), 0, 1, 0.7f);
    }
    backdrop.DrawRegionFx(0, 0, 86, 67, 170, 20, 0, 1, 0.7f);
    backdrop.DrawRegionFx(86, 0, 172, 67, 535, 20, 0, 1, 0.7f);
    backdrop.DrawRegion(191, 0, 511, 320, 235, 80);
    display.SetView(76, 0, boardAngle, 1, false);
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        const float sx = static_cast<float>(((x + y) % 8) * kSpriteSize);
        balls.DrawRegionBlended(sx, 0, sx + kSpriteSize, kSpriteSize, static_cast<float>(164 + 34 * x),
                                static_cast<float>(86 + 34 * y));
      }
    backdrop.DrawRegionBlended(7, 7, 315, 315, 166, 87);
    display.ResetView();
    for (int i = 0; i < 8; ++i) balls.DrawRegionBlended(0, 0, 40, 40, static_cast<float>(170 + 66 * i), 410);
    DrawText(clock, 440);
    balls.DrawRegionBlended(0, 0, 32, 32, static_cast<float>(pointerX + 3), static_cast<float>(pointerY + 3));
    balls.DrawRegionBlended(40, 0, 72, 32, static_cast<float>(pointerX), static_cast<float>(pointerY));
    display.Flip(false);
  }

  // A line of text-sized pieces; `variant` changes its first glyph.
  void DrawText(int variant, float y) {
    for (int i = 0; i < kGlyphs; ++i) {
      const float sx = static_cast<float>(((i + (i == 0 ? variant : 0)) * 13) % 240);
      font.DrawRegionBlended(sx, 0, sx + 11, 16, static_cast<float>(20 + i * 10), y);
    }
  }
};

Scene* scene = nullptr;

bool SceneReady(benchmark::State& state) {
  if (scene && scene->ready) return true;
  state.SkipWithError("no window: run under xvfb-run (see the top of frame_bench.cpp)");
  return false;
}

void UnchangedFrame(benchmark::State& state) {
  if (!SceneReady(state)) return;
  for (auto _ : state) scene->DrawPlayingFrame(0, 400, 250, 0);
}
BENCHMARK(UnchangedFrame)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// What Flip's pacing and event poll cost by themselves: the same process,
// SDL subsystems and window, a sleep to 14 ms after the last frame and every
// pending event, and nothing recorded, compared or drawn. An unchanged frame
// costs this plus the recording and comparing of its draws.
void PacingAndEventsOnly(benchmark::State& state) {
  if (!SceneReady(state)) return;
  constexpr Uint32 kShortestFrameMs = 14;
  Uint32 last = SDL_GetTicks();
  for (auto _ : state) {
    const Uint32 elapsed = SDL_GetTicks() - last;
    if (elapsed < kShortestFrameMs) SDL_Delay(kShortestFrameMs - elapsed);
    last = SDL_GetTicks();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
  }
}
BENCHMARK(PacingAndEventsOnly)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// The pointer crosses the board and back, three pixels a frame; the clock
// changes once a second.
void PointerMovingFrame(benchmark::State& state) {
  if (!SceneReady(state)) return;
  int frame = 0;
  for (auto _ : state) {
    const int step = frame % 200;
    const int x = 250 + 3 * (step < 100 ? step : 200 - step);
    scene->DrawPlayingFrame(0, x, 200 + frame % 7, frame / 70);
    ++frame;
  }
}
BENCHMARK(PointerMovingFrame)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

// A quarter turn a degree a frame, as the board's spin.
void SpinningBoardFrame(benchmark::State& state) {
  if (!SceneReady(state)) return;
  int frame = 0;
  for (auto _ : state) scene->DrawPlayingFrame(static_cast<float>(1 + frame++ % 89), 578, 53, 0);
}
BENCHMARK(SpinningBoardFrame)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

void TypicalFrame(benchmark::State& state) {
  if (!SceneReady(state)) return;
  int frame = 0;
  for (auto _ : state) scene->DrawTypicalFrame(frame++);
  state.SetItemsProcessed(frame);
}
BENCHMARK(TypicalFrame)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);

// Each frame a clear of another colour, so each is drawn and shown.
void EmptyFrame(benchmark::State& state) {
  if (!SceneReady(state)) return;
  int frame = 0;
  for (auto _ : state) {
    const float grey = (frame++ % 2) ? 0.25f : 0.75f;
    scene->display.SetClearColor(grey, grey, grey, 1);
    scene->display.SetView(0, 0, 0, 1, true);
    scene->display.Flip(false);
  }
  scene->display.SetClearColor(0, 0, 0, 1);
}
BENCHMARK(EmptyFrame)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMillisecond);

// A grab of the last shown frame, drawn once so the work really happens
// before the clock stops (GL works asynchronously).
void GrabScreen(benchmark::State& state) {
  if (!SceneReady(state)) return;
  scene->DrawPlayingFrame(0, 400, 250, 0);
  const bool openGl = SDL_GL_GetCurrentContext() != nullptr;
  for (auto _ : state) {
    KGraphic grab;
    if (!grab.GrabScreen()) state.SkipWithError("the grab failed");
    if (openGl) glFinish();
  }
}
BENCHMARK(GrabScreen)->MeasureProcessCPUTime()->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

// ---- The game's own frames --------------------------------------------

struct ReplayedScene {
  std::string name;
  std::size_t first = 0, last = 0;  // frames of the recording, both included
};

kit::Recording recording;

// Frames first to last, round and round, after the two before them (so
// that the frames the kit keeps are the recorded ones).
void ReplayScene(benchmark::State& state, const ReplayedScene& replayed) {
  if (!SceneReady(state)) return;
  if (replayed.last >= recording.frames.size() || replayed.first > replayed.last) {
    state.SkipWithError("no such frames in the recording");
    return;
  }
  kit::FrameReplay replay(scene->display);
  const std::size_t lead = std::min<std::size_t>(replayed.first, 2);
  replay.PrepareFor(recording, replayed.first - lead);
  replay.PlayFrames(recording, replayed.first - lead, replayed.first);
  std::size_t frame = replayed.first;
  for (auto _ : state) {
    replay.PlayFrames(recording, frame, frame + 1);
    frame = frame == replayed.last ? replayed.first : frame + 1;
  }
  // What the replay made goes before the next case starts its own.
  scene->display.SetClearColor(0, 0, 0, 1);
  scene->display.ResetView();
}

// The command line's own options: false (with a message) for a wrong one.
bool ReadOptions(int argc, char** argv, bool& windowed, std::vector<ReplayedScene>& scenes) {
  std::string recordingPath;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--full-screen") {
      windowed = false;
    } else if (option == "--replay" && i + 1 < argc) {
      recordingPath = argv[++i];
    } else if (option == "--scene" && i + 1 < argc) {
      ReplayedScene replayed;
      const std::string text = argv[++i];
      const std::size_t colon = text.find(':');
      if (colon == std::string::npos ||
          std::sscanf(text.c_str() + colon + 1, "%zu:%zu", &replayed.first, &replayed.last) != 2) {
        std::fprintf(stderr, "--scene NAME:FIRST:LAST, not %s\n", text.c_str());
        return false;
      }
      replayed.name = text.substr(0, colon);
      scenes.push_back(replayed);
    } else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return false;
    }
  }
  if (scenes.empty()) return true;
  std::string error;
  if (recordingPath.empty() || !kit::ReadRecording(recordingPath, recording, error)) {
    std::fprintf(stderr, "%s\n", recordingPath.empty() ? "--scene needs --replay FILE" : error.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bool windowed = true;
  std::vector<ReplayedScene> scenes;
  if (!ReadOptions(argc, argv, windowed, scenes)) return 2;
  for (const ReplayedScene& replayed : scenes)
    benchmark::RegisterBenchmark(("Replay/" + replayed.name).c_str(),
                                 [replayed](benchmark::State& state) { ReplayScene(state, replayed); })
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->MinTime(3.0)
        ->Unit(benchmark::kMillisecond);
  KitStartUp();
  {
    auto owned = std::make_unique<Scene>(windowed);
    scene = owned.get();
    benchmark::RunSpecifiedBenchmarks();
    scene = nullptr;
  }
  benchmark::Shutdown();
  KitShutDown();
  return 0;
}
