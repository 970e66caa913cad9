// Writers of the two sound formats the game reads.
#pragma once

#include <string>

#include "tools/sounds/audio_buffer.h"

namespace sounds {

// RIFF WAVE, 16-bit PCM, mono, SampleRate. Samples are clipped to [-1, 1].
// False (and no partial file left behind) when the file cannot be written.
bool WriteWav(const std::string& path, const Samples& samples);

// Ogg Vorbis at SampleRate through libvorbisenc's VBR mode; quality 0 to 1
// (0.4 is about 128 kbit/s for stereo). False when encoding or writing fails.
bool WriteOggVorbis(const std::string& path, const Samples& mono, float quality);
bool WriteOggVorbis(const std::string& path, const StereoSamples& stereo, float quality);

}  // namespace sounds
