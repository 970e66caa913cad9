/*
 * Lengths at the fixed sample rate, peak and root-mean-square levels, scaling to a peak, and
 * additive mixing that either drops or wraps what runs past the end. The stereo forms take one
 * gain from the louder channel's peak and apply it to both, so their balance is kept.
 */
#include "tools/sounds/audio_buffer.h"

#include <algorithm>
#include <cmath>

namespace sounds {

std::size_t FramesFor(double seconds) {
  if (seconds <= 0.0) return 0;
  // For example, 0.5 s gives 22050 frames.
  return static_cast<std::size_t>(std::lround(seconds * SampleRate));
}

float PeakLevel(const Samples& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

float PeakLevel(const StereoSamples& samples) {
  return std::max(PeakLevel(samples.left), PeakLevel(samples.right));
}

float RmsLevel(const Samples& samples, std::size_t first, std::size_t count) {
  if (first >= samples.size()) return 0.0f;
  // Comparing the room left with count keeps first + count from overflowing with the default
  // count; size 10, first 4 gives last 10.
  const std::size_t last = samples.size() - first < count ? samples.size() : first + count;
  if (last == first) return 0.0f;
  double sum = 0.0;
  for (std::size_t i = first; i < last; ++i) sum += double(samples[i]) * samples[i];
  return static_cast<float>(std::sqrt(sum / double(last - first)));
}

float RmsLevel(const StereoSamples& samples) {
  const float left = RmsLevel(samples.left);
  const float right = RmsLevel(samples.right);
  return std::sqrt((left * left + right * right) / 2.0f);
}

void ScaleToPeak(Samples& samples, float peak) {
  const float current = PeakLevel(samples);
  if (current <= 0.0f) return;
  // For example, a peak of 0.5 scaled to 0.9 multiplies every sample by 1.8.
  const float gain = peak / current;
  for (float& s : samples) s *= gain;
}

void ScaleToPeak(StereoSamples& samples, float peak) {
  const float current = PeakLevel(samples);
  if (current <= 0.0f) return;
  const float gain = peak / current;
  for (float& s : samples.left) s *= gain;
  for (float& s : samples.right) s *= gain;
}

void MixInto(Samples& target, const Samples& source, std::size_t offset, float gain) {
  if (offset >= target.size()) return;
  const std::size_t count = std::min(source.size(), target.size() - offset);
  for (std::size_t i = 0; i < count; ++i) target[offset + i] += source[i] * gain;
}

void MixIntoWrapped(Samples& target, const Samples& source, std::size_t offset, float gain) {
  if (target.empty()) return;
  // A source longer than the target wraps more than once, adding onto itself.
  std::size_t position = offset % target.size();
  for (float s : source) {
    target[position] += s * gain;
    if (++position == target.size()) position = 0;
  }
}

}  // namespace sounds
