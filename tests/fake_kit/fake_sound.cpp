// KSample of the fake kit: sounds are checked by their file's signature and
// every play is recorded with the level it would be heard at.
#include <algorithm>
#include <fstream>

#include "platform/kit.h"
#include "tests/fake_kit/fake_kit_state.h"

using FakeKit::detail::Get;

namespace {

constexpr int NewSoundVolume = 80;
constexpr int TopLevel = 99;

// The first bytes of a file ("" when it cannot be read).
std::string Signature(const std::string& path, size_t count) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes(count, '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return bytes;
}

bool IsOgg(const std::string& path) { return Signature(path, 4) == "OggS"; }

bool IsWave(const std::string& path) {
  const std::string head = Signature(path, 12);
  return head.size() == 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0;
}

bool Exists(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

}  // namespace

struct KSample::Impl {
  std::string name;  // "" while nothing is loaded
  int volume = NewSoundVolume;
  bool loop = false;
};

int HeardLevel(int volume, int globalVolume) {
  return std::min(volume * globalVolume / 100, TopLevel);
}

KSample::KSample() : impl_(new Impl) {}

KSample::~KSample() {
  if (!impl_->name.empty()) Get().log.releasedSounds.push_back(impl_->name);
  delete impl_;
}

namespace {

// A sound that is loaded again loses what it held, also when the load fails.
void Unload(KSample::Impl& sound) {
  if (!sound.name.empty()) Get().log.releasedSounds.push_back(sound.name);
  sound.name.clear();
}

}  // namespace

bool KSample::Load(const char* path, int volume, bool loop) {
  Unload(*impl_);
  impl_->volume = volume;
  impl_->loop = loop;
  const std::string fullPath = path ? path : "";
  const bool ogg = FakeKit::detail::EndsWith(fullPath, ".ogg");
  if (ogg ? !IsOgg(fullPath) : !IsWave(fullPath)) return false;
  impl_->name = FakeKit::detail::NameInInstall(fullPath);
  Get().log.loadedSounds.push_back(impl_->name);
  return true;
}

void KSample::Play() {
  if (impl_->name.empty()) return;
  Get().log.sounds.push_back({impl_->name, HeardLevel(impl_->volume, Get().log.effectsVolume),
                              false, impl_->loop});
}

void KSample::SetGlobalVolumes(int music, int effects) {
  if (music >= 0) Get().log.musicVolume = music;
  if (effects >= 0) Get().log.effectsVolume = effects;
}

bool KSample::LoadStream(const char* path) {
  Unload(*impl_);
  const std::string fullPath = path ? path : "";
  if (!Exists(fullPath)) return false;
  if (!IsOgg(fullPath)) {
    Get().log.messageBoxes.emplace_back(fullPath, "error could not detect ogg file");
    return false;
  }
  impl_->name = FakeKit::detail::NameInInstall(fullPath);
  Get().log.loadedSounds.push_back(impl_->name);
  return true;
}

void KSample::PlayStream(bool loop) {
  if (impl_->name.empty()) return;
  impl_->loop = loop;
  Get().log.sounds.push_back({impl_->name, HeardLevel(impl_->volume, Get().log.musicVolume),
                              true, loop});
}
