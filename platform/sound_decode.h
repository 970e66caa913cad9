// Turning sound files into the audio device's samples: whole effects at
// load time, music piece by piece while it plays.
#pragma once

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>
#include <vector>

// The mixer's sample format: 32-bit float, two channels, interleaved.
struct DeviceFormat {
  int rate = 44100;
};
inline constexpr int kDeviceChannels = 2;

// Interleaved stereo frames at the device rate.
using PcmBuffer = std::vector<float>;

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes);
bool IsOggVorbis(const std::vector<std::uint8_t>& bytes);

// A whole sound decoded: Ogg Vorbis or RIFF WAVE. False when the bytes are
// neither or are damaged.
bool DecodeOggSound(const std::vector<std::uint8_t>& bytes, const DeviceFormat& device, PcmBuffer& pcm);
bool DecodeWavSound(const std::vector<std::uint8_t>& bytes, const DeviceFormat& device, PcmBuffer& pcm);

// Bytes in memory as libvorbisfile reads them.
struct OggMemorySource {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

// Music decoded as it plays, from Ogg Vorbis bytes held in memory; repeats
// from the start without a gap when looping.
class MusicDecoder {
 public:
  MusicDecoder(const std::vector<std::uint8_t>& bytes, const DeviceFormat& device);
  ~MusicDecoder();
  MusicDecoder(const MusicDecoder&) = delete;
  MusicDecoder& operator=(const MusicDecoder&) = delete;

  bool Ready() const { return ready_; }
  // Back to the start; with loop, the end leads straight back to it.
  void Restart(bool loop);
  // Fills up to frameCount frames; fewer only once the music has ended.
  int Read(float* frames, int frameCount);
  bool Finished() const { return finished_; }

 private:
  bool DecodeMore();

  const std::vector<std::uint8_t>& bytes_;
  OggMemorySource source_;
  OggVorbis_File file_{};
  SDL_AudioStream* converter_ = nullptr;
  int sourceChannels_ = 0;
  bool ready_ = false;
  bool loop_ = false;
  bool finished_ = true;
  std::vector<float> interleaved_;
};
