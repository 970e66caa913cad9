/*
 * Mixes float stereo frames for one SDL audio device from two kinds of voices: effects copied from
 * decoded memory and music pulled from decoders as it plays. Open builds the mixer before opening
 * the device, so the callback's user pointer is valid from the first call, and then unpauses the
 * device. Unattached builds one with no device, whose holder calls Mix itself. Each start, stop
 * and volume call holds the device lock, so the audio thread is not inside Mix while a voice
 * changes. Mix clears the output, adds the effects and then the music, and clamps each sample.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/kit.h"

namespace {

// When all 32 effect voices are busy, a new effect takes over a sounding one rather than being
// dropped.
constexpr int kMostEffectVoices = 32;
constexpr int kMostMusicVoices = 4;
constexpr int kDeviceRate = 44100;
constexpr Uint16 kDeviceBufferFrames = 1024;
// Level 99 is full gain.
constexpr int kTopLevel = 99;

// SDL passes the length in bytes. Dividing by channels times sizeof(float) gives frames: for
// example, 8192 bytes of stereo float is 1024 frames.
void MixCallback(void* user, Uint8* stream, int length) {
  static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream),
                                      length / static_cast<int>(kDeviceChannels * sizeof(float)));
}

// Holds the device's lock for a scope: the audio thread is not inside Mix
// meanwhile.
class DeviceLock {
 public:
  // Device 0 marks an unattached mixer, and no lock is taken then.
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  ~DeviceLock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

}  // namespace

// Clamped first, then scaled: -5 gives 0, 33 gives 0.333 and 150 gives 1.
float GainOfLevel(int level) {
  return static_cast<float>(std::clamp(level, 0, kTopLevel)) / kTopLevel;
}

AudioMixer* AudioMixer::Open() {
  SDL_AudioSpec wanted{};
  wanted.freq = kDeviceRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kDeviceChannels;
  wanted.samples = kDeviceBufferFrames;
  wanted.callback = MixCallback;
  SDL_AudioSpec obtained{};
  // The mixer is made before the device starts, so the callback always
  // finds it; SDL converts to whatever the hardware wants.
  AudioMixer* mixer = new AudioMixer(0, DeviceFormat{kDeviceRate});
  wanted.userdata = mixer;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device == 0) {
    std::fprintf(stderr, "No sound device: %s\n", SDL_GetError());
    delete mixer;
    return nullptr;
  }
  mixer->device_ = device;
  // Unpausing starts the callback, so Mix only runs from here on.
  SDL_PauseAudioDevice(device, 0);
  return mixer;
}

AudioMixer* AudioMixer::Unattached(const DeviceFormat& format) { return new AudioMixer(0, format); }

AudioMixer::AudioMixer(SDL_AudioDeviceID device, const DeviceFormat& format)
    : device_(device), format_(format) {
  effects_.resize(kMostEffectVoices);
  music_.resize(kMostMusicVoices);
  // Holds four device buffers of frames; MixMusic reads the decoder in chunks no longer than this.
  musicScratch_.resize(static_cast<std::size_t>(kDeviceBufferFrames) * kDeviceChannels * 4);
}

AudioMixer::~AudioMixer() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void AudioMixer::StartEffect(const void* owner, const PcmBuffer* pcm, float gain, bool loop) {
  DeviceLock lock(device_);
  EffectVoice* chosen = nullptr;
  // A voice the owner already holds is reused (the last match), so the same owner restarts instead
  // of stacking.
  for (EffectVoice& voice : effects_)
    if (voice.owner == owner) chosen = &voice;
  if (!chosen)
    for (EffectVoice& voice : effects_)
      if (!voice.owner) chosen = &voice;
  if (!chosen) {
    // Every voice busy: the one that has played longest gives way.
    chosen = &*std::max_element(effects_.begin(), effects_.end(),
                                [](const EffectVoice& a, const EffectVoice& b) { return a.position < b.position; });
  }
  *chosen = EffectVoice{owner, pcm, 0, gain, loop};
}

void AudioMixer::StartMusic(const void* owner, MusicDecoder* music, int level, bool loop) {
  DeviceLock lock(device_);
  MusicVoice* chosen = nullptr;
  for (MusicVoice& voice : music_)
    if (voice.owner == owner) chosen = &voice;
  if (!chosen)
    for (MusicVoice& voice : music_)
      if (!voice.owner) chosen = &voice;
  // With every music voice busy, the first one is taken over.
  if (!chosen) chosen = &music_.front();
  // The restart is done under the lock, while the audio thread is not reading this decoder.
  music->Restart(loop);
  *chosen = MusicVoice{owner, music, level};
}

void AudioMixer::SetMusicVolume(int percent) {
  DeviceLock lock(device_);
  musicVolume_ = percent;
}

void AudioMixer::Stop(const void* owner) {
  DeviceLock lock(device_);
  for (EffectVoice& voice : effects_)
    if (voice.owner == owner) voice = EffectVoice{};
  for (MusicVoice& voice : music_)
    if (voice.owner == owner) voice = MusicVoice{};
}

void AudioMixer::Mix(float* out, int frameCount) {
  // Cleared because every voice adds into out.
  std::fill(out, out + static_cast<std::size_t>(frameCount) * kDeviceChannels, 0.0f);
  MixEffects(out, frameCount);
  MixMusic(out, frameCount);
  // Clamped after all the sums: two effects at 0.8 add to 1.6 and are heard as 1.
  for (int i = 0; i < frameCount * kDeviceChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::MixEffects(float* out, int frameCount) {
  const std::size_t wanted = static_cast<std::size_t>(frameCount) * kDeviceChannels;
  for (EffectVoice& voice : effects_) {
    if (!voice.owner) continue;
    const PcmBuffer& pcm = *voice.pcm;
    std::size_t written = 0;
    while (written < wanted) {
      // A looping voice wraps to its start; an empty buffer would wrap forever, so it is freed
      // instead.
      if (voice.position >= pcm.size()) {
        if (!voice.loop || pcm.empty()) {
          voice = EffectVoice{};
          break;
        }
        voice.position = 0;
      }
      // Bounded both by what is left to write and by what is left of pcm, counted in samples, not
      // frames.
      const std::size_t count = std::min(wanted - written, pcm.size() - voice.position);
      for (std::size_t i = 0; i < count; ++i) out[written + i] += pcm[voice.position + i] * voice.gain;
      written += count;
      voice.position += count;
    }
  }
}

void AudioMixer::MixMusic(float* out, int frameCount) {
  const int scratchFrames = static_cast<int>(musicScratch_.size() / kDeviceChannels);
  for (MusicVoice& voice : music_) {
    if (!voice.owner) continue;
    // Computed on each callback, so a SetMusicVolume call is heard from the next buffer.
    const float gain = GainOfLevel(HeardLevel(voice.level, musicVolume_));
    int done = 0;
    while (done < frameCount) {
      const int chunk = std::min(frameCount - done, scratchFrames);
      const int got = voice.music->Read(musicScratch_.data(), chunk);
      for (int i = 0; i < got * kDeviceChannels; ++i)
        out[done * kDeviceChannels + i] += musicScratch_[i] * gain;
      done += got;
      // A short read means the decoder gave all it had, and the rest of this buffer stays silent
      // for this voice.
      if (got < chunk) break;
    }
    // A finished decoder frees its voice, but the decoder itself stays with its owner.
    if (voice.music->Finished()) voice = MusicVoice{};
  }
}
