// The kit's own small mixer on one SDL audio device: effects play from
// decoded memory, music is decoded on the audio thread as it plays.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sound_decode.h"

class AudioMixer {
 public:
  // Null when no audio device can be opened: the program then runs silent.
  static AudioMixer* Open();
  // A mixer no device drives: whoever holds it pulls the samples with Mix
  // (rendering sound offline, checking the mix).
  static AudioMixer* Unattached(const DeviceFormat& format);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const DeviceFormat& Format() const { return format_; }

  // Plays pcm from its start at gain (0..1); a sound of the same owner that
  // is still sounding is restarted instead. pcm must outlive the voice:
  // owners call Stop before freeing it.
  void StartEffect(const void* owner, const PcmBuffer* pcm, float gain, bool loop);
  // Plays music from its start; its gain is level x music volume, read
  // while it plays so volume changes are heard at once.
  void StartMusic(const void* owner, MusicDecoder* music, int level, bool loop);
  void SetMusicVolume(int percent);
  // Silences every voice of owner; afterwards the owner may free its data.
  void Stop(const void* owner);

  // Mixes frameCount stereo frames into out (the device callback).
  void Mix(float* out, int frameCount);

 private:
  explicit AudioMixer(SDL_AudioDeviceID device, const DeviceFormat& format);

  struct EffectVoice {
    const void* owner = nullptr;
    const PcmBuffer* pcm = nullptr;
    std::size_t position = 0;  // in samples
    float gain = 0;
    bool loop = false;
  };
  struct MusicVoice {
    const void* owner = nullptr;
    MusicDecoder* music = nullptr;
    int level = 0;
  };

  void MixEffects(float* out, int frameCount);
  void MixMusic(float* out, int frameCount);

  SDL_AudioDeviceID device_;
  DeviceFormat format_;
  std::vector<EffectVoice> effects_;
  std::vector<MusicVoice> music_;
  std::vector<float> musicScratch_;
  int musicVolume_ = 100;
};

// Gain for the audio device of a heard level (0..99, 99 full).
float GainOfLevel(int level);
