#include "tools/sounds/sound_catalogue.h"

#include "tools/sounds/effects.h"
#include "tools/sounds/songs.h"
#include "tools/sounds/sound_files.h"

namespace sounds {

const std::vector<SoundFile>& SoundCatalogue() {
  // Levels: the game plays every effect at the mixer's top level and the
  // music at about 80 %, so the effects sit a little under full scale
  // (room for several at once over the music), the frequent ones (hover,
  // landing, drop) lower, and the music well below the effects.
  static const std::vector<SoundFile> catalogue{
      {"click.ogg", SoundFormat::OggVorbis, MakeClick, nullptr, 0.55f},
      {"over.ogg", SoundFormat::OggVorbis, MakeOver, nullptr, 0.30f},
      {"spin.ogg", SoundFormat::OggVorbis, MakeSpin, nullptr, 0.50f},
      {"Clear.ogg", SoundFormat::OggVorbis, MakeClear, nullptr, 0.55f},
      {"Swirl.ogg", SoundFormat::OggVorbis, MakeSwirl, nullptr, 0.50f},
      {"Pop.wav", SoundFormat::Wav, MakePop, nullptr, 0.45f},
      {"Set.wav", SoundFormat::Wav, MakeSet, nullptr, 0.40f},
      {"Move.wav", SoundFormat::Wav, MakeMove, nullptr, 0.45f},
      {"Levelup.ogg", SoundFormat::OggVorbis, MakeLevelup, nullptr, 0.55f},
      {"tik.ogg", SoundFormat::OggVorbis, MakeTik, nullptr, 0.55f},
      {"Main.ogg", SoundFormat::OggVorbis, nullptr, MainMenuSong, 0.45f},
      {"Select.ogg", SoundFormat::OggVorbis, nullptr, ModeSelectSong, 0.45f},
      {"theme.ogg", SoundFormat::OggVorbis, nullptr, PlayingSong, 0.40f},
  };
  return catalogue;
}

Samples RenderEffect(const SoundFile& file) {
  if (!file.makeEffect) return {};
  Samples samples = file.makeEffect();
  ScaleToPeak(samples, file.peak);
  return samples;
}

StereoSamples RenderMusic(const SoundFile& file) {
  if (!file.makeSong) return {};
  StereoSamples samples = RenderLoop(file.makeSong());
  ScaleToPeak(samples, file.peak);
  return samples;
}

bool WriteSoundFile(const SoundFile& file, const std::string& directory, std::string& error) {
  const std::string path = directory + "/" + file.name;
  bool written = false;
  if (file.makeSong) {
    written = WriteOggVorbis(path, RenderMusic(file), VorbisQuality);
  } else if (file.format == SoundFormat::Wav) {
    written = WriteWav(path, RenderEffect(file));
  } else {
    written = WriteOggVorbis(path, RenderEffect(file), VorbisQuality);
  }
  if (!written) error = "cannot write " + path;
  return written;
}

}  // namespace sounds
