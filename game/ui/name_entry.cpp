/*
 * Reads the entry key held in a frame, applies it to the name being typed, and waits until every
 * entry key is up again. The three functions share no state; the name lives with the caller and is
 * changed only through ApplyEntryKey.
 */
#include "game/ui/name_entry.h"

#include "platform/kit.h"

// Every key is tested and later hits overwrite earlier ones. Backspace beats Enter, Enter beats
// Space, and Space beats any letter; with A and C both held, C is returned.
EntryKey ReadHeldEntryKey() {
  EntryKey key;
  for (int id = KeyId::LetterA; id <= KeyId::LetterZ; ++id)
    if (KControls::KeyDown(id))
      key = {EntryKeyKind::Character, static_cast<char>('A' + (id - KeyId::LetterA))};
  if (KControls::KeyDown(KeyId::Space)) key = {EntryKeyKind::Character, ' '};
  // Enter and Backspace carry character 0, since only the Character kind uses it.
  if (KControls::KeyDown(KeyId::Enter)) key = {EntryKeyKind::Enter, 0};
  if (KControls::KeyDown(KeyId::Backspace)) key = {EntryKeyKind::Backspace, 0};
  return key;
}

void ApplyEntryKey(std::string& name, const EntryKey& key) {
  switch (key.kind) {
    case EntryKeyKind::Character:
      // Once the name is NameMaxLength long, the typed character overwrites the last one, so the
      // name never grows past that length.
      if (name.size() < NameMaxLength)
        name += key.character;
      else
        name.back() = key.character;
      break;
    case EntryKeyKind::Backspace:
      // Backspace on an empty name does nothing.
      if (!name.empty()) name.pop_back();
      break;
    case EntryKeyKind::Enter:
    case EntryKeyKind::None:
      break;
  }
}

void WaitEntryKeysReleased() {
  for (int id = KeyId::LetterA; id <= KeyId::LetterZ; ++id) KControls::WaitKeyReleased(id);
  KControls::WaitKeyReleased(KeyId::Space);
  KControls::WaitKeyReleased(KeyId::Backspace);
  KControls::WaitKeyReleased(KeyId::Enter);
}
