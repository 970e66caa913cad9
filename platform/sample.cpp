/*
 * Gives KSample its sound through Impl: Load decodes a whole effect into the device's format,
 * while LoadStream keeps Ogg bytes and a MusicDecoder reading from them. Play and PlayStream hand
 * these to the shared mixer in kit::State().audio and do nothing when there is no mixer. Every
 * load and the destructor first call Silence, so the mixer has stopped using Impl's data before it
 * changes or is freed. The effects volume is read at each Play, while the music volume is pushed
 * to the mixer at once.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_mixer.h"
#include "platform/kit_internal.h"
#include "platform/sound_decode.h"

namespace {

constexpr int kNewSampleVolume = 80;

kit::AudioState& Audio() { return kit::State().audio; }

DeviceFormat CurrentDeviceFormat() {
  AudioMixer* mixer = Audio().mixer;
  // Without a mixer, sounds are decoded for a default DeviceFormat.
  return mixer ? mixer->Format() : DeviceFormat{};
}

bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

struct KSample::Impl {
  int volume = kNewSampleVolume;
  bool loop = false;
  PcmBuffer effect;  // a whole decoded effect
  bool hasEffect = false;
  std::vector<std::uint8_t> musicBytes;  // music, still encoded
  std::unique_ptr<MusicDecoder> music;

  // Takes this sound off the mixer before its data changes or goes.
  void Silence() {
    // The mixer knows a sound by its Impl pointer, the same one Play and PlayStream pass as impl_.
    if (AudioMixer* mixer = Audio().mixer) mixer->Stop(this);
  }
};

KSample::KSample() : impl_(new Impl) {}

KSample::~KSample() {
  // Stops playback before the effect's buffer is freed by the delete.
  impl_->Silence();
  delete impl_;
}

bool KSample::Load(const char* path, int volume, bool loop) {
  impl_->Silence();
  impl_->hasEffect = false;
  impl_->effect.clear();
  impl_->volume = volume;
  impl_->loop = loop;
  const std::string name = path ? path : "";
  std::vector<std::uint8_t> bytes;
  // A missing sound leaves the game silent where it would have played.
  if (!ReadFileBytes(name, bytes)) return false;
  // The suffix test is case sensitive, so any name not ending in lowercase ".ogg" goes to the WAV
  // decoder.
  const bool decoded = EndsWith(name, ".ogg") ? DecodeOggSound(bytes, CurrentDeviceFormat(), impl_->effect)
                                              : DecodeWavSound(bytes, CurrentDeviceFormat(), impl_->effect);
  if (!decoded) {
    std::fprintf(stderr, "%s: the sound could not be decoded\n", name.c_str());
    impl_->effect.clear();
    return false;
  }
  impl_->hasEffect = true;
  return true;
}

void KSample::Play() {
  AudioMixer* mixer = Audio().mixer;
  if (!mixer || !impl_->hasEffect) return;
  // The effects volume in force now sets this playing's level.
  mixer->StartEffect(impl_, &impl_->effect, GainOfLevel(HeardLevel(impl_->volume, Audio().effectsVolume)),
                     impl_->loop);
}

void KSample::SetGlobalVolumes(int music, int effects) {
  kit::AudioState& audio = Audio();
  // A negative value leaves that volume as it is.
  if (music >= 0) audio.musicVolume = music;
  if (effects >= 0) audio.effectsVolume = effects;
  // Only music is updated here; a new effects volume applies from the next Play.
  if (audio.mixer) audio.mixer->SetMusicVolume(audio.musicVolume);
}

bool KSample::LoadStream(const char* path) {
  impl_->Silence();
  // The decoder holds a reference to musicBytes, so it must go before those bytes are read over.
  impl_->music.reset();
  const std::string name = path ? path : "";
  if (!ReadFileBytes(name, impl_->musicBytes)) {
    impl_->musicBytes.clear();
    return false;
  }
  if (!IsOggVorbis(impl_->musicBytes)) {
    impl_->musicBytes.clear();
    KFiles::MessageBox(name.c_str(), "error could not detect ogg file");
    return false;
  }
  // The decoder reads musicBytes in place, so those bytes must live as long as it does.
  impl_->music = std::make_unique<MusicDecoder>(impl_->musicBytes, CurrentDeviceFormat());
  if (!impl_->music->Ready()) {
    impl_->music.reset();
    impl_->musicBytes.clear();
    KFiles::MessageBox(name.c_str(), "error could not detect ogg file");
    return false;
  }
  return true;
}

void KSample::PlayStream(bool loop) {
  AudioMixer* mixer = Audio().mixer;
  if (!mixer || !impl_->music) return;
  mixer->SetMusicVolume(Audio().musicVolume);
  // The music volume is set before starting, so this piece starts at the level currently in force.
  mixer->StartMusic(impl_, impl_->music.get(), impl_->volume, loop);
}
