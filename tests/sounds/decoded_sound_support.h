// Reads the sound files back the way a player would: Ogg Vorbis through
// libvorbisfile, WAV by walking its RIFF chunks.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DecodedSound {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;  // 16 for WAV; 0 for Vorbis (decoded as float)
  // One vector per channel, samples in [-1, 1].
  std::vector<std::vector<float>> channelSamples;

  std::size_t Frames() const { return channelSamples.empty() ? 0 : channelSamples[0].size(); }
  double Seconds() const { return sampleRate > 0 ? double(Frames()) / sampleRate : 0.0; }
};

// Nothing when the file is missing or not a valid Ogg Vorbis stream.
std::optional<DecodedSound> DecodeOggVorbis(const std::string& path);
// Nothing when the file is missing or not a PCM RIFF WAVE file.
std::optional<DecodedSound> DecodeWav(const std::string& path);
// By extension, as the game does: ".ogg" is Vorbis, anything else WAV.
std::optional<DecodedSound> DecodeSoundFile(const std::string& path);
