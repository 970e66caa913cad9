// What any decoded sound must be, whatever the file held.
#pragma once

#include "platform/sound_decode.h"
#include "tests/fuzz/fuzz_support.h"

inline void CheckDecodedSound(bool decoded, const PcmBuffer& pcm) {
  if (!decoded) return;
  Require(pcm.size() % kDeviceChannels == 0, "whole stereo frames");
  Require(pcm.size() <= kLongestSoundSamples, "no longer than the longest sound");
}
