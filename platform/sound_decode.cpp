#include "platform/sound_decode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kDecodeChunkFrames = 1024;
// Music is decoded on the audio thread while it holds the device's lock, and
// the game's thread waits for that lock to start a sound: one Read does at
// most this many decoding steps, whatever the file holds (a piece at 44.1 kHz
// needs one to five).
constexpr int kMostDecodeStepsPerRead = 64;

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

long TellMemory(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

// Read from the start, as a stream that cannot seek. A file that can seek
// is first searched through for all its chained parts, and libvorbisfile
// 1.3.7 leaks what it has read of them when a later part is damaged. Music
// goes back to its start by opening the bytes again.
const ov_callbacks kMemoryCallbacks = {ReadMemory, nullptr, nullptr, TellMemory};

// Converts interleaved samples of any SDL format to the device's stereo
// floats, all in one go (the streaming converter loses its tail on flush
// when it resamples). Refuses a sound longer than kLongestSoundSamples in
// either format before it makes the conversion's buffer.
bool ConvertToDevice(SDL_AudioFormat format, int channels, int rate, const void* samples,
                     std::size_t byteCount, const DeviceFormat& device, PcmBuffer& pcm) {
  if (channels <= 0 || channels > 8 || rate <= 0) return false;
  if (byteCount > static_cast<std::size_t>(INT32_MAX / 16)) return false;
  const std::size_t sampleBytes = SDL_AUDIO_BITSIZE(format) / 8;
  const std::size_t inputFrameBytes = sampleBytes * channels;
  const std::uint64_t frames = byteCount / inputFrameBytes;
  const std::uint64_t deviceFrames = frames * static_cast<std::uint64_t>(device.rate) / rate + 1;
  if (frames * channels > kLongestSoundSamples || deviceFrames * kDeviceChannels > kLongestSoundSamples)
    return false;
  SDL_AudioCVT conversion;
  const int built = SDL_BuildAudioCVT(&conversion, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                                      kDeviceChannels, device.rate);
  if (built < 0) return false;
  const std::size_t usable = frames * inputFrameBytes;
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

// One step of decoding: up to `most` frames of the part being read, one
// plane per channel, with that part's format.
struct DecodedChunk {
  long frames = 0;  // decoded; 0 at the end, OV_HOLE at a hole, other negatives on damaged data
  float** planes = nullptr;
  int channels = 0;
  long rate = 0;
};

DecodedChunk DecodeChunk(OggVorbis_File& file, int most) {
  DecodedChunk chunk;
  int section = 0;
  chunk.frames = ov_read_float(&file, &chunk.planes, most, &section);
  if (chunk.frames > 0) {
    const vorbis_info* info = ov_info(&file, section);
    chunk.channels = info ? info->channels : 0;
    chunk.rate = info ? info->rate : 0;
  }
  return chunk;
}

void AppendInterleaved(const DecodedChunk& chunk, std::vector<float>& interleaved) {
  const std::size_t start = interleaved.size();
  interleaved.resize(start + static_cast<std::size_t>(chunk.frames) * chunk.channels);
  for (long frame = 0; frame < chunk.frames; ++frame)
    for (int channel = 0; channel < chunk.channels; ++channel)
      interleaved[start + frame * chunk.channels + channel] = chunk.planes[channel][frame];
}

std::uint32_t ReadLittle32(const std::uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void WriteLittle32(std::uint8_t* bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// SDL sets aside as many bytes as a chunk of a WAVE file claims before it
// reads them, so a 44-byte file could have it reserve 4 GB. It is handed a
// copy whose chunks claim no more than the bytes that follow them; a file
// cut short then plays as far as it goes, as SDL would play it. Like SDL,
// the chunks are looked for after "RIFF", its length and "WAVE", or right
// after "WAVE" when a file starts with it.
std::vector<std::uint8_t> WithChunksWithinFile(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kChunkHeaderBytes = 8;
  const auto startsWith = [&bytes](const char* tag) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), tag, 4) == 0;
  };
  std::vector<std::uint8_t> copy = bytes;
  std::size_t at = 0;
  if (startsWith("RIFF")) at = 12;
  else if (startsWith("WAVE")) at = 4;
  else return copy;
  while (at + kChunkHeaderBytes <= copy.size()) {
    const std::uint32_t claimed = ReadLittle32(&copy[at + 4]);
    const std::size_t left = copy.size() - at - kChunkHeaderBytes;
    if (claimed > left) {
      WriteLittle32(&copy[at + 4], static_cast<std::uint32_t>(left));
      break;
    }
    // Chunks start on even offsets.
    at += kChunkHeaderBytes + claimed + (claimed & 1);
  }
  return copy;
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
  std::size_t decodedSamples = 0;  // parts skipped included: they take time too
  bool damaged = false;
  for (;;) {
    const DecodedChunk chunk = DecodeChunk(file, kDecodeChunkFrames);
    // A hole in the data is skipped: decoding goes on after it.
    if (chunk.frames == OV_HOLE) continue;
    if (chunk.frames <= 0) {
      damaged = chunk.frames < 0;
      break;
    }
    decodedSamples += static_cast<std::size_t>(chunk.frames) * chunk.channels;
    if (decodedSamples > kLongestSoundSamples) {
      ov_clear(&file);
      return false;
    }
    // A chained file may change its channel count; such parts are skipped.
    if (chunk.channels == channels) AppendInterleaved(chunk, interleaved);
  }
  ov_clear(&file);
  if (damaged && interleaved.empty()) return false;
  return ConvertToDevice(AUDIO_F32SYS, channels, static_cast<int>(rate), interleaved.data(),
                         interleaved.size() * sizeof(float), device, pcm);
}

bool DecodeWavSound(const std::vector<std::uint8_t>& bytes, const DeviceFormat& device, PcmBuffer& pcm) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  const std::vector<std::uint8_t> within = WithChunksWithinFile(bytes);
  SDL_RWops* memory = SDL_RWFromConstMem(within.data(), static_cast<int>(within.size()));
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
    : bytes_(bytes), deviceRate_(device.rate) {
  if (!Reopen()) return;
  const vorbis_info* info = ov_info(&file_, -1);
  if (!info || !FollowFormat(info->channels, info->rate)) return;
  ready_ = true;
}

MusicDecoder::~MusicDecoder() {
  if (converter_) SDL_FreeAudioStream(converter_);
  if (fileOpen_) ov_clear(&file_);
}

bool MusicDecoder::Reopen() {
  if (fileOpen_) ov_clear(&file_);
  source_ = {bytes_.data(), bytes_.size(), 0};
  fileOpen_ = ov_open_callbacks(&source_, &file_, nullptr, 0, kMemoryCallbacks) == 0;
  return fileOpen_;
}

void MusicDecoder::Restart(bool loop) {
  if (!ready_) return;
  loop_ = loop;
  finished_ = !Reopen();
  framesThisPass_ = 0;
  SDL_AudioStreamClear(converter_);
  carried_.clear();
  carriedAt_ = 0;
}

// A new converter when a part differs in format from the one before.
bool MusicDecoder::FollowFormat(int channels, long rate) {
  if (channels == sourceChannels_ && rate == sourceRate_) return true;
  if (channels <= 0 || channels > 8 || rate <= 0 || rate > INT32_MAX) return false;
  SDL_AudioStream* next = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                             AUDIO_F32SYS, kDeviceChannels, deviceRate_);
  if (!next) return false;
  if (converter_) {
    SDL_AudioStreamFlush(converter_);
    const int held = SDL_AudioStreamAvailable(converter_);
    if (held > 0) {
      const std::size_t start = carried_.size();
      carried_.resize(start + static_cast<std::size_t>(held) / sizeof(float));
      const int got = SDL_AudioStreamGet(converter_, carried_.data() + start, held);
      carried_.resize(start + static_cast<std::size_t>(got > 0 ? got : 0) / sizeof(float));
    }
    SDL_FreeAudioStream(converter_);
  }
  converter_ = next;
  sourceChannels_ = channels;
  sourceRate_ = rate;
  const long scaled = static_cast<long>(static_cast<std::int64_t>(kDecodeChunkFrames) * rate / deviceRate_);
  chunkFrames_ = static_cast<int>(std::clamp<long>(scaled, 1, kDecodeChunkFrames));
  interleaved_.reserve(static_cast<std::size_t>(kDecodeChunkFrames) * channels);
  return true;
}

MusicDecoder::Step MusicDecoder::DecodeStep() {
  const DecodedChunk chunk = DecodeChunk(file_, chunkFrames_);
  // A hole in the data is skipped: decoding goes on after it.
  if (chunk.frames == OV_HOLE) return Step::Decoded;
  if (chunk.frames == 0 && loop_ && framesThisPass_ > 0) {
    // The end joins straight onto the start: no gap, no click of silence.
    framesThisPass_ = 0;
    return Reopen() ? Step::Decoded : Step::Failed;
  }
  // The end (of a piece played once, or of a whole pass that gave nothing
  // to play), or damaged data.
  if (chunk.frames <= 0) return chunk.frames == 0 ? Step::Ended : Step::Failed;
  if (!FollowFormat(chunk.channels, chunk.rate)) return Step::Failed;
  framesThisPass_ += chunk.frames;
  interleaved_.clear();
  AppendInterleaved(chunk, interleaved_);
  SDL_AudioStreamPut(converter_, interleaved_.data(), static_cast<int>(interleaved_.size() * sizeof(float)));
  return Step::Decoded;
}

int MusicDecoder::TakeCarried(std::uint8_t* target, int wantedBytes) {
  const std::size_t left = (carried_.size() - carriedAt_) * sizeof(float);
  const std::size_t bytes = std::min(left, static_cast<std::size_t>(wantedBytes));
  if (bytes > 0) std::memcpy(target, carried_.data() + carriedAt_, bytes);
  carriedAt_ += bytes / sizeof(float);
  if (carriedAt_ == carried_.size()) {
    carried_.clear();
    carriedAt_ = 0;
  }
  return static_cast<int>(bytes);
}

int MusicDecoder::Read(float* frames, int frameCount) {
  if (!ready_ || finished_ || frameCount <= 0) return 0;
  constexpr int kFrameBytes = kDeviceChannels * static_cast<int>(sizeof(float));
  const int wantedBytes = frameCount * kFrameBytes;
  Step step = Step::Decoded;
  for (int steps = 0; steps < kMostDecodeStepsPerRead && step == Step::Decoded; ++steps) {
    const std::size_t carriedBytes = (carried_.size() - carriedAt_) * sizeof(float);
    if (carriedBytes + static_cast<std::size_t>(SDL_AudioStreamAvailable(converter_)) >=
        static_cast<std::size_t>(wantedBytes))
      break;
    step = DecodeStep();
  }
  if (step != Step::Decoded) SDL_AudioStreamFlush(converter_);
  auto* target = reinterpret_cast<std::uint8_t*>(frames);
  int gotBytes = TakeCarried(target, wantedBytes);
  const int converted = SDL_AudioStreamGet(converter_, target + gotBytes, wantedBytes - gotBytes);
  if (converted > 0) gotBytes += converted;
  if (gotBytes < wantedBytes && step != Step::Decoded) finished_ = true;
  return gotBytes / kFrameBytes;
}
