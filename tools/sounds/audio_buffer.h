// Plain sample buffers shared by the synthesisers and the file writers.
#pragma once

#include <cstddef>
#include <vector>

namespace sounds {

// Every sound of the installation is made at CD rate.
constexpr int SampleRate = 44100;

// Mono samples, nominally in [-1, 1].
using Samples = std::vector<float>;

// Two channels of equal length.
struct StereoSamples {
  Samples left;
  Samples right;
};

// Number of samples that last `seconds` (rounded to the nearest sample).
std::size_t FramesFor(double seconds);

// Largest absolute sample value.
float PeakLevel(const Samples& samples);
float PeakLevel(const StereoSamples& samples);

// Root mean square of samples [first, first + count), clipped to the buffer.
float RmsLevel(const Samples& samples, std::size_t first = 0, std::size_t count = static_cast<std::size_t>(-1));
float RmsLevel(const StereoSamples& samples);

// Scales so that the peak becomes `peak`; silence stays silence.
void ScaleToPeak(Samples& samples, float peak);
void ScaleToPeak(StereoSamples& samples, float peak);

// Adds `source` x gain into `target` starting at `offset`; whatever would run
// past the end of `target` is dropped.
void MixInto(Samples& target, const Samples& source, std::size_t offset, float gain);

// Adds `source` x gain into `target` starting at `offset`, wrapping around
// the end of `target` to its start, so that a loop stays seamless.
void MixIntoWrapped(Samples& target, const Samples& source, std::size_t offset, float gain);

}  // namespace sounds
