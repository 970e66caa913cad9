#include "platform/sound_decode.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kDecodeChunkFrames = 1024;

// libvorbisfile reads from memory through these.
using MemorySource = OggMemorySource;

size_t ReadMemory(void* target, size_t size, size_t count, void* source) {
  MemorySource& memory = *static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const size_t wanted = size * count;
  const size_t left = memory.size - memory.position;
  const size_t bytes = wanted < left ? wanted : left;
  if (bytes > 0) std::memcpy(target, memory.data + memory.position, bytes);
  memory.position += bytes;
  return bytes / size;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  MemorySource& memory = *static_cast<MemorySource*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(memory.position);
  if (whence == SEEK_END) base = static_cast<ogg_int64_t>(memory.size);
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(memory.size)) return -1;
  memory.position = static_cast<std::size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

const ov_callbacks kMemoryCallbacks = {ReadMemory, SeekMemory, nullptr, TellMemory};

// Converts interleaved samples of any SDL format to the device's stereo
// floats, all in one go (the streaming converter loses its tail on flush
// when it resamples).
bool ConvertToDevice(SDL_AudioFormat format, int channels, int rate, const void* samples,
                     std::size_t byteCount, const DeviceFormat& device, PcmBuffer& pcm) {
  if (channels <= 0 || channels > 8 || rate <= 0) return false;
  if (byteCount > static_cast<std::size_t>(INT32_MAX / 16)) return false;
  SDL_AudioCVT conversion;
  const int built = SDL_BuildAudioCVT(&conversion, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                                      kDeviceChannels, device.rate);
  if (built < 0) return false;
  const std::size_t inputFrameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  const std::size_t usable = byteCount - byteCount % inputFrameBytes;
  std::vector<Uint8> buffer(usable * static_cast<std::size_t>(conversion.len_mult) + 64);
  if (usable > 0) std::memcpy(buffer.data(), samples, usable);
  conversion.buf = buffer.data();
  conversion.len = static_cast<int>(usable);
  if (built == 1 && SDL_ConvertAudio(&conversion) != 0) return false;
  const std::size_t converted = built == 1 ? static_cast<std::size_t>(conversion.len_cvt) : usable;
  pcm.resize(converted / sizeof(float));
  if (!pcm.empty()) std::memcpy(pcm.data(), buffer.data(), pcm.size() * sizeof(float));
  return true;
}

// Appends up to one chunk of decoded frames, interleaved; 0 at the end,
// negative on damaged data.
long DecodeChunk(OggVorbis_File& file, int channels, std::vector<float>& interleaved) {
  float** planes = nullptr;
  int section = 0;
  long frames = 0;
  // A hole in the data is skipped: decoding goes on after it.
  do {
    frames = ov_read_float(&file, &planes, kDecodeChunkFrames, &section);
  } while (frames == OV_HOLE);
  if (frames <= 0) return frames;
  // A chained file may change its channel count; such parts are skipped.
  const vorbis_info* info = ov_info(&file, section);
  if (!info || info->channels != channels) return frames;
  const std::size_t start = interleaved.size();
  interleaved.resize(start + static_cast<std::size_t>(frames) * channels);
  for (long frame = 0; frame < frames; ++frame)
    for (int channel = 0; channel < channels; ++channel)
      interleaved[start + frame * channels + channel] = planes[channel][frame];
  return frames;
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  bytes.clear();
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  return !std::ferror(file.get());
}

bool IsOggVorbis(const std::vector<std::uint8_t>& bytes) {
  MemorySource source{bytes.data(), bytes.size(), 0};
  OggVorbis_File file;
  if (ov_test_callbacks(&source, &file, nullptr, 0, kMemoryCallbacks) != 0) return false;
  ov_clear(&file);
  return true;
}

bool DecodeOggSound(const std::vector<std::uint8_t>& bytes, const DeviceFormat& device, PcmBuffer& pcm) {
  MemorySource source{bytes.data(), bytes.size(), 0};
  OggVorbis_File file;
  if (ov_open_callbacks(&source, &file, nullptr, 0, kMemoryCallbacks) != 0) return false;
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  std::vector<float> interleaved;
  long got = 0;
  while ((got = DecodeChunk(file, channels, interleaved)) > 0) {
  }
  ov_clear(&file);
  if (got < 0 && interleaved.empty()) return false;
  return ConvertToDevice(AUDIO_F32SYS, channels, static_cast<int>(rate), interleaved.data(),
                         interleaved.size() * sizeof(float), device, pcm);
}

bool DecodeWavSound(const std::vector<std::uint8_t>& bytes, const DeviceFormat& device, PcmBuffer& pcm) {
  if (bytes.empty()) return false;
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!memory) return false;
  SDL_AudioSpec spec;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(memory, 1, &spec, &samples, &length)) return false;
  const bool converted =
      ConvertToDevice(spec.format, spec.channels, spec.freq, samples, length, device, pcm);
  SDL_FreeWAV(samples);
  return converted;
}

MusicDecoder::MusicDecoder(const std::vector<std::uint8_t>& bytes, const DeviceFormat& device)
    : bytes_(bytes) {
  source_ = {bytes_.data(), bytes_.size(), 0};
  if (ov_open_callbacks(&source_, &file_, nullptr, 0, kMemoryCallbacks) != 0) return;
  const vorbis_info* info = ov_info(&file_, -1);
  if (!info || info->channels <= 0 || info->channels > 8) {
    ov_clear(&file_);
    return;
  }
  sourceChannels_ = info->channels;
  converter_ = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(sourceChannels_),
                                  static_cast<int>(info->rate), AUDIO_F32SYS, kDeviceChannels, device.rate);
  if (!converter_) {
    ov_clear(&file_);
    return;
  }
  interleaved_.reserve(static_cast<std::size_t>(kDecodeChunkFrames) * sourceChannels_);
  ready_ = true;
}

MusicDecoder::~MusicDecoder() {
  if (!ready_) return;
  SDL_FreeAudioStream(converter_);
  ov_clear(&file_);
}

void MusicDecoder::Restart(bool loop) {
  if (!ready_) return;
  loop_ = loop;
  finished_ = false;
  ov_pcm_seek(&file_, 0);
  SDL_AudioStreamClear(converter_);
}

bool MusicDecoder::DecodeMore() {
  interleaved_.clear();
  long got = DecodeChunk(file_, sourceChannels_, interleaved_);
  if (got == 0 && loop_) {
    // The end joins straight onto the start: no gap, no click of silence.
    ov_pcm_seek(&file_, 0);
    got = DecodeChunk(file_, sourceChannels_, interleaved_);
  }
  if (got <= 0) {
    SDL_AudioStreamFlush(converter_);
    return false;
  }
  SDL_AudioStreamPut(converter_, interleaved_.data(), static_cast<int>(interleaved_.size() * sizeof(float)));
  return true;
}

int MusicDecoder::Read(float* frames, int frameCount) {
  if (!ready_ || finished_) return 0;
  const int wantedBytes = frameCount * kDeviceChannels * static_cast<int>(sizeof(float));
  bool more = true;
  while (more && SDL_AudioStreamAvailable(converter_) < wantedBytes) more = DecodeMore();
  const int gotBytes = SDL_AudioStreamGet(converter_, frames, wantedBytes);
  if (gotBytes < wantedBytes && !more) finished_ = true;
  return gotBytes > 0 ? gotBytes / (kDeviceChannels * static_cast<int>(sizeof(float))) : 0;
}
