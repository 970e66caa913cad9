/*
 * Builds a whole 16-bit mono PCM WAV image in memory, a 44-byte header followed by the samples,
 * and then writes it with one fwrite. If the write or the close fails, the file is removed.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/sounds/sound_files.h"

namespace sounds {

namespace {

// Least significant byte first; for example, 0x1234 with two bytes gives 0x34, 0x12.
void PutLittleEndian(std::vector<unsigned char>& bytes, std::uint32_t value, int byteCount) {
  for (int i = 0; i < byteCount; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Copies exactly four characters, without the terminator.
void PutTag(std::vector<unsigned char>& bytes, const char* tag) {
  bytes.insert(bytes.end(), tag, tag + 4);
}

}  // namespace

bool WriteWav(const std::string& path, const Samples& samples) {
  constexpr std::uint32_t channels = 1;
  constexpr std::uint32_t bitsPerSample = 16;
  constexpr std::uint32_t blockAlign = channels * bitsPerSample / 8;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * blockAlign;

  std::vector<unsigned char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // This size counts everything after the field: 4 (WAVE) + 24 (fmt chunk) + 8 (data header) + the
  // data.
  PutLittleEndian(bytes, 36 + dataBytes, 4);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  PutLittleEndian(bytes, 16, 4);  // size of the PCM format chunk
  PutLittleEndian(bytes, 1, 2);   // PCM
  PutLittleEndian(bytes, channels, 2);
  PutLittleEndian(bytes, SampleRate, 4);
  // Bytes per second: SampleRate × 2.
  PutLittleEndian(bytes, SampleRate * blockAlign, 4);
  PutLittleEndian(bytes, blockAlign, 2);
  PutLittleEndian(bytes, bitsPerSample, 2);
  PutTag(bytes, "data");
  PutLittleEndian(bytes, dataBytes, 4);
  for (float s : samples) {
    // Scaling by 32767 maps −1 to −32767 and 1 to 32767; for example, 0.5 gives 16383.5, which
    // rounds to 16384.
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    // Casting through int16 keeps the two's-complement low 16 bits; for example, −1 becomes
    // 0xFFFF.
    PutLittleEndian(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
  }

  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  std::remove(path.c_str());
  return false;
}

}  // namespace sounds
