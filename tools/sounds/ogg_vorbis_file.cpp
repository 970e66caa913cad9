/*
 * Encodes planar float audio into an Ogg Vorbis file with libvorbis. EncodeToFile opens the file
 * and drives a VorbisEncoder through Start, Write and Finish in that order. If any of those steps
 * fails, or closing the file fails, it deletes the file. The encoder owns the Vorbis info,
 * comment, analysis and block states and the Ogg stream, and flags record which of them were set
 * up. Write copies audio into the analysis buffer chunk by chunk, and Drain turns ready blocks
 * into packets and pages that go straight to the file.
 */
#include <vorbis/vorbisenc.h>

#include <cstdio>

#include "tools/sounds/sound_files.h"

namespace sounds {

namespace {

// The libvorbis encoder state, torn down in reverse order of set-up.
class VorbisEncoder {
 public:
  // These two are set up unconditionally, so the destructor may always clear them even when Start
  // is never called or fails early.
  VorbisEncoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~VorbisEncoder() {
    // Only the stages that Start got through are cleared, so a failure halfway leaves nothing
    // uninitialised to clear.
    if (streamReady_) ogg_stream_clear(&stream_);
    if (blockReady_) vorbis_block_clear(&block_);
    if (dspReady_) vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  // Call once, before Write and Finish. On false the file is left partly written, and EncodeToFile
  // removes it.
  bool Start(int channels, float quality, std::FILE* file) {
    file_ = file;
    if (vorbis_encode_init_vbr(&info_, channels, SampleRate, quality) != 0) return false;
    vorbis_comment_add_tag(&comment_, "ENCODER", "Rotarix make_sounds");
    if (vorbis_analysis_init(&dsp_, &info_) != 0) return false;
    dspReady_ = true;
    if (vorbis_block_init(&dsp_, &block_) != 0) return false;
    blockReady_ = true;
    // A fixed serial number keeps the files identical from build to build.
    if (ogg_stream_init(&stream_, 0x526f7478) != 0) return false;
    streamReady_ = true;

    ogg_packet identification, comments, codebooks;
    // The three header packets must go into the stream before any audio packet.
    vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    // The headers end on a page of their own so audio starts on a fresh page.
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) {
      if (!WritePage(page)) return false;
    }
    return true;
  }

  // Feeds `frames` frames; channel c of frame i is at channelData[c][i].
  bool Write(const float* const* channelData, int channels, long frames) {
    // Audio goes in at most 1024 frames at a time; for example, 2500 frames are fed as 1024, 1024
    // and 452.
    constexpr long chunk = 1024;
    for (long done = 0; done < frames; done += chunk) {
      const long count = frames - done < chunk ? frames - done : chunk;
      // Gives one buffer per channel, each with room for count frames.
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
      for (int c = 0; c < channels; ++c) {
        for (long i = 0; i < count; ++i) buffer[c][i] = channelData[c][done + i];
      }
      vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
      // Draining after every chunk sends finished pages to the file rather than letting them pile
      // up in the stream.
      if (!Drain()) return false;
    }
    return true;
  }

  bool Finish() {
    // Reporting zero frames marks the end of the input, so the encoder releases its last blocks.
    vorbis_analysis_wrote(&dsp_, 0);
    return Drain();
  }

 private:
  bool Drain() {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      // With a null packet the result goes to the bitrate manager, and flushpacket below collects
      // it from there.
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        // Pageout returns only full pages; a partly filled page stays buffered.
        while (ogg_stream_pageout(&stream_, &page) != 0) {
          if (!WritePage(page)) return false;
        }
      }
    }
    // Whatever is left once the stream has ended goes out as the last page.
    if (vorbis_analysis_blockout(&dsp_, &block_) == 0) {
      ogg_page page;
      while (ogg_stream_flush(&stream_, &page) != 0) {
        if (!WritePage(page)) return false;
      }
    }
    return true;
  }

  // The header is written before the body; because of the short circuit, a short header write
  // skips the body.
  bool WritePage(const ogg_page& page) {
    return std::fwrite(page.header, 1, page.header_len, file_) == static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, file_) == static_cast<size_t>(page.body_len);
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
  // Each flag is set only after its init call succeeds and is read only by the destructor.
  bool dspReady_ = false;
  bool blockReady_ = false;
  bool streamReady_ = false;
  // Not owned: EncodeToFile opens and closes it.
  std::FILE* file_ = nullptr;
};

bool EncodeToFile(const std::string& path, const float* const* channelData, int channels, long frames,
                  float quality) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool encoded = false;
  {
    VorbisEncoder encoder;
    // The short circuit means a failed stage skips every later one.
    encoded = encoder.Start(channels, quality, file) && encoder.Write(channelData, channels, frames) &&
              encoder.Finish();
  }
  // fclose flushes buffered output, so a failure here also counts as a failed write.
  const bool closed = std::fclose(file) == 0;
  if (encoded && closed) return true;
  std::remove(path.c_str());
  return false;
}

}  // namespace

bool WriteOggVorbis(const std::string& path, const Samples& mono, float quality) {
  // An empty vector gives zero frames: the Write loop never runs, and only the headers and the end
  // of the stream go out.
  const float* channels[] = {mono.data()};
  return EncodeToFile(path, channels, 1, static_cast<long>(mono.size()), quality);
}

bool WriteOggVorbis(const std::string& path, const StereoSamples& stereo, float quality) {
  // Mismatched lengths are rejected before any file is opened.
  if (stereo.left.size() != stereo.right.size()) return false;
  const float* channels[] = {stereo.left.data(), stereo.right.data()};
  return EncodeToFile(path, channels, 2, static_cast<long>(stereo.left.size()), quality);
}

}  // namespace sounds
