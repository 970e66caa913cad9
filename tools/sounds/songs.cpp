#include "tools/sounds/songs.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace sounds {

namespace {

// The pieces are fixed data: a typo in them is a programming error.
Chord ChordOf(const std::string& name) {
  const std::optional<Chord> chord = ParseChord(name);
  if (!chord) throw std::invalid_argument("unknown chord " + name);
  return *chord;
}

std::vector<NoteEvent> Tune(const std::string& text, double startBeat, float velocity, int transpose = 0) {
  std::optional<std::vector<NoteEvent>> notes = ParseTune(text, startBeat, velocity);
  if (!notes) throw std::invalid_argument("malformed tune " + text);
  for (NoteEvent& note : *notes) note.note += transpose;
  return *notes;
}

// One sustained chord a bar, each voiced near the last for smooth movement.
Part PadChords(const std::vector<std::string>& progression, int beatsPerBar, int centre, float gain) {
  Part part{Instrument::Pad, gain, 0.0f, {}};
  for (std::size_t bar = 0; bar < progression.size(); ++bar) {
    for (int note : VoiceChord(ChordOf(progression[bar]), centre)) {
      part.notes.push_back({double(bar) * beatsPerBar, double(beatsPerBar), note, 0.8f});
    }
  }
  return part;
}

// A bass figure repeated every bar: each step plays the root (0), the fifth
// (7) or the octave (12) of the bar's chord.
struct BassStep {
  double beat;
  double beats;
  int interval;
  float velocity;
};

Part BassLine(const std::vector<std::string>& progression, int beatsPerBar, const std::vector<BassStep>& figure,
              float gain) {
  Part part{Instrument::Bass, gain, 0.0f, {}};
  for (std::size_t bar = 0; bar < progression.size(); ++bar) {
    const int root = 36 + (ChordOf(progression[bar]).root + 12 - 4) % 12 + 4;  // E2 .. D#3
    for (const BassStep& step : figure) {
      part.notes.push_back({double(bar) * beatsPerBar + step.beat, step.beats, root + step.interval, step.velocity});
    }
  }
  return part;
}

// Broken chords: the bar's chord voiced near `centre`, extended an octave up,
// played in the order of `order` (indices into that extended list), one note
// every `stepBeats`.
Part Arpeggio(const std::vector<std::string>& progression, int beatsPerBar, int centre, const std::vector<int>& order,
              double stepBeats, Instrument instrument, float gain, float pan, std::size_t firstBar = 0,
              std::size_t lastBar = static_cast<std::size_t>(-1)) {
  Part part{instrument, gain, pan, {}};
  for (std::size_t bar = firstBar; bar < progression.size() && bar <= lastBar; ++bar) {
    std::vector<int> notes = VoiceChord(ChordOf(progression[bar]), centre);
    const std::size_t size = notes.size();
    for (std::size_t i = 0; i < size; ++i) notes.push_back(notes[i] + 12);
    const int steps = static_cast<int>(beatsPerBar / stepBeats);
    for (int step = 0; step < steps; ++step) {
      const int index = order[step % order.size()] % static_cast<int>(notes.size());
      // Stronger on the beat, lighter between, like a player's hand.
      const float velocity = (step % 2 == 0) ? 0.8f : 0.6f;
      part.notes.push_back({double(bar) * beatsPerBar + step * stepBeats, stepBeats * 1.5, notes[index], velocity});
    }
  }
  return part;
}

// Drums from a text grid, one character per step: k kick, h hat, s shaker,
// n snap, '.' nothing; the grid repeats every bar over [firstBar, lastBar].
void AddDrums(Song& song, const std::string& grid, double stepBeats, int firstBar, int lastBar, float velocity) {
  for (int bar = firstBar; bar <= lastBar; ++bar) {
    for (std::size_t step = 0; step < grid.size(); ++step) {
      const double beat = double(bar) * song.beatsPerBar + double(step) * stepBeats;
      switch (grid[step]) {
        case 'k': song.drums.push_back({beat, Drum::Kick, velocity}); break;
        case 'h': song.drums.push_back({beat, Drum::Hat, velocity * (step % 2 == 0 ? 0.5f : 0.35f)}); break;
        case 's': song.drums.push_back({beat, Drum::Shaker, velocity * 0.5f}); break;
        case 'n': song.drums.push_back({beat, Drum::Snap, velocity * 0.6f}); break;
        case '.': break;
        default: throw std::invalid_argument("unknown drum step in " + grid);
      }
    }
  }
}

void Append(std::vector<NoteEvent>& notes, const std::vector<NoteEvent>& more) {
  notes.insert(notes.end(), more.begin(), more.end());
}

}  // namespace

Song MainMenuSong() {
  Song song;
  song.beatsPerMinute = 100;
  song.beatsPerBar = 4;
  // The last bar's dominant seventh leads back into the opening C.
  const std::vector<std::string> chords{"C", "Am", "F",   "G", "C",  "Em", "F", "G",
                                        "Am", "Em", "F", "C", "Dm7", "G", "F", "G7"};
  song.bars = static_cast<int>(chords.size());
  song.parts.push_back(PadChords(chords, 4, 62, 0.17f));
  song.parts.push_back(BassLine(chords, 4, {{0, 1.4, 0, 1.0f}, {1.5, 0.4, 0, 0.7f}, {2, 0.9, 7, 0.85f}, {3, 0.9, 12, 0.75f}},
                                0.42f));
  song.parts.push_back(Arpeggio(chords, 4, 64, {0, 1, 2, 3, 4, 3, 2, 1}, 0.5, Instrument::Piano, 0.26f, -0.35f));
  Part melody{Instrument::Lead, 0.45f, 0.15f, {}};
  Append(melody.notes, Tune("E5:1 G5:1 C6:1.5 B5:0.5 A5:2 E5:1 C5:1 F5:1 A5:1 C6:1 A5:1 G5:3 r:1", 0, 0.9f));
  Append(melody.notes, Tune("E5:1 G5:1 C6:1 D6:1 E6:1.5 D6:0.5 B5:2 A5:1 C6:1 F5:1 A5:1 G5:2 D5:1 r:1", 16, 0.9f));
  Append(melody.notes, Tune("C6:1 B5:0.5 A5:0.5 E5:2 G5:1 E5:1 B5:2 A5:1 G5:0.5 F5:0.5 C5:2 E5:1 G5:1 C6:2", 32, 0.9f));
  Append(melody.notes, Tune("D6:1 C6:1 A5:1 F5:1 G5:1 B5:1 D6:2 C6:1 A5:1 F5:1 A5:1 D6:2 B5:1 G5:1", 48, 0.9f));
  song.parts.push_back(melody);
  song.drumGain = 0.5f;
  AddDrums(song, "k.h.n.h.k.hkn.h.", 0.25, 0, 15, 0.8f);
  song.reverbMix = 0.22f;
  return song;
}

Song ModeSelectSong() {
  Song song;
  song.beatsPerMinute = 120;
  song.beatsPerBar = 4;
  const std::vector<std::string> chords{"F",   "Dm", "Bb",    "C",  "F",   "Dm", "Gm7", "C7",
                                        "Dm",  "Bb", "F",     "C",  "Gm7", "Bb", "Csus4", "C7"};
  song.bars = static_cast<int>(chords.size());
  song.parts.push_back(PadChords(chords, 4, 60, 0.15f));
  song.parts.push_back(BassLine(chords, 4,
                                {{0, 0.45, 0, 1.0f}, {0.5, 0.45, 12, 0.6f}, {1, 0.45, 0, 0.8f}, {1.5, 0.45, 7, 0.6f},
                                 {2, 0.45, 0, 0.9f}, {2.5, 0.45, 12, 0.6f}, {3, 0.45, 7, 0.8f}, {3.5, 0.45, 12, 0.6f}},
                                0.4f));
  song.parts.push_back(Arpeggio(chords, 4, 67, {0, 2, 1, 3, 2, 4, 3, 1}, 0.5, Instrument::Piano, 0.22f, 0.35f));
  const std::string tune =
      "C6:1 A5:0.5 C6:0.5 F6:2 E6:0.5 D6:0.5 C6:1 A5:2 D6:1 F6:1 D6:1 Bb5:1 C6:3 r:1 "
      "A5:0.5 C6:0.5 F6:1 E6:0.5 F6:0.5 G6:1 A6:2 F6:1 D6:1 G6:1 F6:0.5 D6:0.5 Bb5:2 C6:1 E6:1 G6:1 Bb6:1 "
      "A6:1.5 G6:0.5 F6:1 D6:1 F6:1.5 D6:0.5 Bb5:2 C6:1 F6:1 A6:1 F6:1 G6:2 E6:1 C6:1 "
      "D6:1 F6:1 Bb6:1 A6:0.5 G6:0.5 F6:2 D6:2 F6:1 G6:1 C6:2 E6:1 G6:1 Bb5:1 E6:1";
  song.parts.push_back(Part{Instrument::Piano, 0.4f, -0.1f, Tune(tune, 0, 0.9f, -12)});
  song.parts.push_back(Part{Instrument::Bell, 0.10f, 0.2f, Tune(tune, 0, 0.8f)});
  song.drumGain = 0.5f;
  AddDrums(song, "k.h.n.h.k.h.n.hh", 0.25, 0, 15, 0.8f);
  AddDrums(song, "..s...s...s...s.", 0.25, 0, 15, 0.7f);
  song.reverbMix = 0.2f;
  return song;
}

Song PlayingSong() {
  Song song;
  song.beatsPerMinute = 84;
  song.beatsPerBar = 4;
  // Four sections of eight bars, so that minutes of play do not hear the
  // same thing over and over: accompaniment alone, a tune, a turn to the
  // relative chords with a bell line, and a quieter answer on the piano.
  // The closing Asus4 leads home to the opening Dmaj7.
  const std::vector<std::string> chords{
      "Dmaj7", "Bm7",  "Gmaj7", "A", "Dmaj7", "F#m7",  "Gmaj7", "Asus4",
      "Dmaj7", "Bm7",  "Gmaj7", "A", "Dmaj7", "F#m7",  "Gmaj7", "Asus4",
      "Em7",   "F#m7", "Gmaj7", "A", "Bm7",   "Gmaj7", "Em7",   "Asus4",
      "Dmaj7", "Bm7",  "Gmaj7", "A", "Em7",   "F#m7",  "Gmaj7", "Asus4"};
  song.bars = static_cast<int>(chords.size());
  song.parts.push_back(PadChords(chords, 4, 62, 0.22f));
  song.parts.push_back(BassLine(chords, 4, {{0, 2.4, 0, 0.9f}, {2.5, 1.3, 7, 0.6f}}, 0.4f));
  song.parts.push_back(Arpeggio(chords, 4, 66, {0, 2, 4, 2, 1, 3, 5, 3}, 0.5, Instrument::Piano, 0.2f, -0.3f));
  Part melody{Instrument::Lead, 0.32f, 0.1f, {}};
  Append(melody.notes, Tune("F#5:1.5 E5:0.5 D5:1 A5:1 B5:2 A5:1 F#5:1 G5:1.5 F#5:0.5 D5:2 E5:3 r:1 "
                            "F#5:1 A5:1 C#6:1.5 B5:0.5 A5:2 F#5:1 E5:1 D5:1 E5:1 F#5:1 B5:1 A5:3 r:1",
                            32, 0.8f));
  song.parts.push_back(melody);
  song.parts.push_back(Part{Instrument::Bell, 0.13f, 0.3f,
                            Tune("r:1 B5:2 G5:1 A5:2 C#6:2 B5:1 F#5:1 D6:2 C#6:3 r:1 "
                                 "D6:2 B5:2 G5:1 B5:1 D6:2 E6:2 D6:1 B5:1 A5:4",
                                 64, 0.7f)});
  song.parts.push_back(Part{Instrument::Piano, 0.3f, 0.2f,
                            Tune("A5:1 F#5:1 E5:0.5 D5:0.5 E5:1 F#5:2 D5:1 B4:1 D5:1.5 E5:0.5 F#5:1 G5:1 A5:2 E5:2 "
                                 "G5:1 F#5:1 E5:1 B4:1 C#5:1.5 E5:0.5 A5:2 B5:1 A5:1 F#5:1 D5:1 E5:3 r:1",
                                 96, 0.75f)});
  song.drumGain = 0.35f;
  AddDrums(song, ".s.s.s.s", 0.5, 8, 15, 0.7f);
  AddDrums(song, "k.......", 0.5, 8, 31, 0.6f);
  song.reverbMix = 0.3f;
  return song;
}

}  // namespace sounds
