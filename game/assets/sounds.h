// The screens' music, the nine sound effects, and the one list of which
// effect marks which event.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/kit.h"

// The options of the side panel that the kit applies: global volumes in
// percent. (The game speed is GameSession::speed.)
struct GameOptions {
  int16_t sfxVolume = 80;
  int16_t musicVolume = 99;
};
// Hands both volumes to the kit, music first.
void ApplyVolumes(const GameOptions& options);

// One streamed piece per screen; at most one slot is filled at a time.
inline constexpr int MusicSlotCount = 10;
using MusicSlots = std::array<std::unique_ptr<KSample>, MusicSlotCount>;
namespace MusicSlot {
inline constexpr int MainMenu = 1;    // "snd\Main.ogg"
inline constexpr int ModeSelect = 2;  // "snd\Select.ogg"
inline constexpr int Playing = 3;     // "snd\theme.ogg"
}  // namespace MusicSlot
// Streams a piece from its start, looping; silent if it cannot be read.
void StartMusic(MusicSlots& music, int slot, const char* file);
// Releasing a piece stops it.
void ReleaseMusic(MusicSlots& music);

// The nine sound effects, in their loading order.
enum class Effect { Click, Over, Spin, Clear, Swirl, Pop, Set, Move, Levelup, Count };
using SoundEffects = std::array<std::unique_ptr<KSample>, static_cast<int>(Effect::Count)>;
// Loads the nine effects, then hands the volumes to the kit; an effect that
// cannot be read stays silent.
void LoadSounds(SoundEffects& effects, const GameOptions& options);
void ReleaseSounds(SoundEffects& effects);
// The file of an effect, e.g. "snd\\click.ogg".
const char* EffectFile(Effect effect);

// What happened, for the one list of which effect marks which event.
enum class Cue {
  ButtonHovered,     // the pointer reaches a button other than the last one
  ButtonPressed,     // menu buttons, tutorial button, quit to menu
  ScoresPageChosen,  // the second click after "QUIT THE GAME AND VIEW ..."
  SpinAccepted,
  LeavingGame,       // quit to menu, as the zoom-out starts
  LineFound,
  TutorialReleased,  // the tutorial button after its release
  TutorialPageChange,
  RestartPressed,
  BallDropped,
  BallsLanded,
  RowSlid,
  LevelCompleted,
};
// Plays the cue's effect from its start; silent when the effect is missing.
void PlayCue(const SoundEffects& effects, Cue cue);
// The cue `times` times: one per line found or ball dropped.
void PlayCues(const SoundEffects& effects, Cue cue, int times);
