// Every sound file of the installation: its exact name, its format, how it
// is made and how loud it ends up.
#pragma once

#include <string>
#include <vector>

#include "tools/sounds/audio_buffer.h"
#include "tools/sounds/music.h"

namespace sounds {

enum class SoundFormat { OggVorbis, Wav };

struct SoundFile {
  std::string name;  // exact file name inside snd/, case included
  SoundFormat format;
  Samples (*makeEffect)();  // a one-shot effect, or null for music
  Song (*makeSong)();       // a looping piece, or null for an effect
  float peak;               // final peak level (full scale 1.0)
};

// All thirteen files: the nine effects of the game, the launcher's click and
// the three pieces of music.
const std::vector<SoundFile>& SoundCatalogue();

// The finished samples of an effect, at its catalogue level.
Samples RenderEffect(const SoundFile& file);
// The finished loop of a piece of music, at its catalogue level.
StereoSamples RenderMusic(const SoundFile& file);

// Vorbis quality of every Ogg file.
constexpr float VorbisQuality = 0.4f;

// Renders and writes one file into `directory`. On failure returns false and
// says why in `error`.
bool WriteSoundFile(const SoundFile& file, const std::string& directory, std::string& error);

}  // namespace sounds
