// The name typed in the end-of-game box: which held key counts, and what a
// key does to the name.
#pragma once

#include <string>

#include "common/score_protocol.h"

inline constexpr size_t NameMaxLength = LongestPlayerName;

enum class EntryKeyKind { None, Character, Enter, Backspace };

struct EntryKey {
  EntryKeyKind kind = EntryKeyKind::None;
  char character = 0;  // 'A'..'Z' or ' ' for EntryKeyKind::Character
};

// Tests the keys in their table order (A to Z, Space, Enter, Backspace);
// with several held the last in that order wins.
EntryKey ReadHeldEntryKey();
// A letter or space is appended while the name is shorter than 31
// characters and replaces the last one after that; Backspace removes the
// last character. Enter changes nothing here.
void ApplyEntryKey(std::string& name, const EntryKey& key);
// One press gives one character: waits until each entry key is up, in the
// order A to Z, Space, Backspace, Enter.
void WaitEntryKeysReleased();
