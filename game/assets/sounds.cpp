/*
 * Loads, plays and releases the game's sound. The nine effects are loaded into a table indexed by
 * Effect, in the order of EffectFiles. Each screen streams its own looping piece into a numbered
 * music slot. PlayCue maps an event to its effect through EffectOf and plays it only if it loaded,
 * so an effect whose file is missing stays silent. Volumes are global and are handed to the kit
 * after loading.
 */
#include "game/assets/sounds.h"

namespace {

// In loading order, matching Effect.
constexpr std::array<const char*, static_cast<int>(Effect::Count)> EffectFiles = {
    "snd\\click.ogg", "snd\\over.ogg", "snd\\spin.ogg",  "snd\\Clear.ogg",   "snd\\Swirl.ogg",
    "snd\\Pop.wav",   "snd\\Set.wav",  "snd\\Move.wav", "snd\\Levelup.ogg",
};

// Effects are loaded at twice the usual volume: the kit caps the heard level
// at 99, so they play at the top level down to an effects volume of 50.
constexpr int EffectVolume = 200;

Effect EffectOf(Cue cue) {
  switch (cue) {
    case Cue::ButtonHovered:
      return Effect::Over;
    case Cue::ButtonPressed:
    case Cue::ScoresPageChosen:
      return Effect::Click;
    case Cue::SpinAccepted:
    case Cue::LeavingGame:
      return Effect::Spin;
    case Cue::LineFound:
    case Cue::TutorialReleased:
    case Cue::TutorialPageChange:
      return Effect::Clear;
    case Cue::RestartPressed:
      return Effect::Swirl;
    case Cue::BallDropped:
      return Effect::Pop;
    case Cue::BallsLanded:
      return Effect::Set;
    case Cue::RowSlid:
      return Effect::Move;
    case Cue::LevelCompleted:
      return Effect::Levelup;
  }
  return Effect::Click;
}

}  // namespace

void ApplyVolumes(const GameOptions& options) { KSample::SetGlobalVolumes(options.musicVolume, options.sfxVolume); }

void StartMusic(MusicSlots& music, int slot, const char* file) {
  auto piece = std::make_unique<KSample>();
  // A piece that cannot be streamed is destroyed here, and the slot is left untouched.
  if (!piece->LoadStream(KFiles::ExePath(file).c_str())) return;
  piece->PlayStream(true);
  // The piece starts before it is stored; storing it in a slot that is already filled releases the
  // old piece.
  music[slot] = std::move(piece);
}

void ReleaseMusic(MusicSlots& music) {
  for (auto& piece : music) piece.reset();
}

void LoadSounds(SoundEffects& effects, const GameOptions& options) {
  for (int i = 0; i < static_cast<int>(Effect::Count); ++i) {
    auto effect = std::make_unique<KSample>();
    if (effect->Load(KFiles::ExePath(EffectFiles[i]).c_str(), EffectVolume, false)) {
      effects[i] = std::move(effect);
    } else {
      // Resetting on failure also drops an effect left from an earlier load, so that index plays
      // nothing.
      effects[i].reset();
    }
  }
  ApplyVolumes(options);
}

void ReleaseSounds(SoundEffects& effects) {
  for (auto& effect : effects) effect.reset();
}

const char* EffectFile(Effect effect) {
  const int index = static_cast<int>(effect);
  // A value outside the nine effects, such as Effect::Count, returns a name with no characters
  // instead of reading past the table.
  if (index < 0 || index >= static_cast<int>(Effect::Count)) return "";
  return EffectFiles[index];
}

void PlayCue(const SoundEffects& effects, Cue cue) {
  const auto& effect = effects[static_cast<int>(EffectOf(cue))];
  if (effect) effect->Play();
}

void PlayCues(const SoundEffects& effects, Cue cue, int times) {
  for (int i = 0; i < times; ++i) PlayCue(effects, cue);
}
