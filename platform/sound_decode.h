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

// A whole sound decodes to at most three minutes of stereo at 44.1 kHz:
// this many samples (64 MB as floats), counted in the file's own format as
// it is decoded and again at the device's before it is converted. The
// game's effects last under two seconds; the one piece of music decoded
// whole (Main.ogg, by the launcher) under forty.
inline constexpr std::size_t kLongestSoundSamples = 3 * 60 * 44100 * 2;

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
// from the start without a gap when looping. The parts of a chained file
// may differ in channel count and rate. Read runs on the audio thread with
// the device locked, so each call does a bounded amount of decoding: a file
// that yields no sound (no frames in a whole pass, damaged data) ends the
// music rather than keeping the thread busy.
class MusicDecoder {
 public:
  MusicDecoder(const std::vector<std::uint8_t>& bytes, const DeviceFormat& device);
  ~MusicDecoder();
  MusicDecoder(const MusicDecoder&) = delete;
  MusicDecoder& operator=(const MusicDecoder&) = delete;

  bool Ready() const { return ready_; }
  // Back to the start; with loop, the end leads straight back to it.
  void Restart(bool loop);
  // Fills up to frameCount frames: fewer once the music has ended, and
  // now and then when a file asks for more decoding than one call does.
  int Read(float* frames, int frameCount);
  bool Finished() const { return finished_; }

 private:
  enum class Step { Decoded, Ended, Failed };
  // Opens the bytes from their start (again).
  bool Reopen();
  Step DecodeStep();
  bool FollowFormat(int channels, long rate);
  int TakeCarried(std::uint8_t* target, int wantedBytes);

  const std::vector<std::uint8_t>& bytes_;
  OggMemorySource source_;
  OggVorbis_File file_{};
  bool fileOpen_ = false;
  // Converts the part being decoded to the device's format.
  SDL_AudioStream* converter_ = nullptr;
  int sourceChannels_ = 0;
  long sourceRate_ = 0;
  int deviceRate_ = 0;
  // Frames asked of the decoder per step: fewer for a low rate, so that one
  // step never converts to more than about a chunk at the device rate.
  int chunkFrames_ = 0;
  bool ready_ = false;
  bool loop_ = false;
  bool finished_ = true;
  // Frames decoded since the piece last started from its beginning.
  long framesThisPass_ = 0;
  std::vector<float> interleaved_;
  // Device frames left in a converter when the next part changed format;
  // played before anything of the new part.
  std::vector<float> carried_;
  std::size_t carriedAt_ = 0;
};
