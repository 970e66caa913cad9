/*
 * Decodes sound files into per-channel float samples in [-1, 1]: Ogg Vorbis through
 * libvorbisfile's float reader, and WAV by loading the whole file and walking its RIFF chunk list.
 * DecodeSoundFile picks one of the two decoders from the path's extension. Each decoder returns
 * nothing on any open or parse failure. A WAV result is returned as soon as its first data chunk
 * is read, so that chunk must come after a valid fmt chunk.
 */
#include "decoded_sound_support.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

std::optional<DecodedSound> DecodeOggVorbis(const std::string& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return std::nullopt;
  // Rate and channel count are read once, from the current logical bitstream (-1), and sized into
  // channelSamples before any audio is read.
  const vorbis_info* info = ov_info(&file, -1);
  DecodedSound sound;
  sound.sampleRate = static_cast<int>(info->rate);
  sound.channels = info->channels;
  sound.channelSamples.resize(static_cast<std::size_t>(info->channels));
  bool failed = false;
  while (true) {
    float** pcm = nullptr;
    int section = 0;
    // Each call yields up to 4096 frames, with pcm[c] holding channel c. A result of 0 means end
    // of stream and a negative result means a read error; either one stops the loop.
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      failed = true;
      break;
    }
    for (int c = 0; c < sound.channels; ++c) {
      sound.channelSamples[c].insert(sound.channelSamples[c].end(), pcm[c], pcm[c] + frames);
    }
  }
  // Runs on both the success and the failure path, before the result is chosen.
  ov_clear(&file);
  if (failed) return std::nullopt;
  return sound;
}

namespace {

// Builds the value from the highest byte down, so the first byte ends up least significant. For
// example, 44 AC 00 00 with count 4 gives 0xAC44, which is 44100. The caller must ensure that at +
// count is within bytes.
std::uint32_t ReadLittleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[at + i];
  return value;
}

// Compares four raw bytes with no terminator, and is false when fewer than four bytes remain.
bool TagAt(const std::vector<unsigned char>& bytes, std::size_t at, const char* tag) {
  return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

}  // namespace

std::optional<DecodedSound> DecodeWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A RIFF WAVE header is "RIFF", a 4-byte size and "WAVE", so the chunks start at offset 12.
  if (bytes.size() < 12 || !TagAt(bytes, 0, "RIFF") || !TagAt(bytes, 8, "WAVE")) return std::nullopt;

  DecodedSound sound;
  bool haveFormat = false;
  std::size_t at = 12;
  // Each chunk is a 4-byte tag, a 4-byte little-endian body size and then the body.
  while (at + 8 <= bytes.size()) {
    const std::size_t size = ReadLittleEndian(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    // A chunk that claims more bytes than the file holds rejects the whole file.
    if (body + size > bytes.size()) return std::nullopt;
    if (TagAt(bytes, at, "fmt ")) {
      // The body must be at least 16 bytes and its first field (format tag) must be 1.
      if (size < 16 || ReadLittleEndian(bytes, body, 2) != 1) return std::nullopt;  // PCM only
      sound.channels = static_cast<int>(ReadLittleEndian(bytes, body + 2, 2));
      sound.sampleRate = static_cast<int>(ReadLittleEndian(bytes, body + 4, 4));
      sound.bitsPerSample = static_cast<int>(ReadLittleEndian(bytes, body + 14, 2));
      // Only 16-bit data with at least one channel is accepted.
      haveFormat = sound.channels > 0 && sound.bitsPerSample == 16;
      if (!haveFormat) return std::nullopt;
    } else if (TagAt(bytes, at, "data")) {
      if (!haveFormat) return std::nullopt;
      sound.channelSamples.assign(static_cast<std::size_t>(sound.channels), {});
      // A frame is 2 bytes per channel, and a trailing partial frame is dropped: 10 bytes of
      // stereo give 2 frames, and the last 2 bytes are ignored.
      const std::size_t frames = size / (2u * static_cast<std::size_t>(sound.channels));
      for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < sound.channels; ++c) {
          // Samples are interleaved, so frame f of channel c starts at body + 2 * (f * channels +
          // c). The cast reinterprets the 16 bits as signed.
          const auto raw = static_cast<std::int16_t>(ReadLittleEndian(bytes, body + 2 * (f * sound.channels + c), 2));
          // Dividing by 32768 maps -32768..32767 onto [-1, 1).
          sound.channelSamples[c].push_back(raw / 32768.0f);
        }
      }
      return sound;
    }
    // A chunk with a body of 3 bytes puts the next chunk at body + 4.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

std::optional<DecodedSound> DecodeSoundFile(const std::string& path) {
  // The match is case-sensitive, so ".OGG" goes to the WAV decoder.
  const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
  return ogg ? DecodeOggVorbis(path) : DecodeWav(path);
}
