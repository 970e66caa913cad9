/*
 * Maps each event cue to the one sound effect that marks it, and plays that effect from the game's
 * shared effects table.
 */
#include "game/app/sound_cues.h"

#include "game/app/game_state.h"

namespace {

// Which effect marks which event.
Effect EffectOf(Cue cue) {
  switch (cue) {
    case Cue::ButtonHovered:
      return Effect::Over;
    case Cue::ButtonPressed:
    case Cue::ScoresPageChosen:
      return Effect::Click;
    case Cue::SpinAccepted:
    case Cue::LeavingGame:
      return Effect::Spin;
    case Cue::LineFound:
    case Cue::TutorialReleased:
    case Cue::TutorialPageChange:
      return Effect::Clear;
    case Cue::RestartPressed:
      return Effect::Swirl;
    case Cue::BallDropped:
      return Effect::Pop;
    case Cue::BallsLanded:
      return Effect::Set;
    case Cue::RowSlid:
      return Effect::Move;
    case Cue::LevelCompleted:
      return Effect::Levelup;
  }
  // Reached only for a value outside the named cues; such a value falls back to the click.
  return Effect::Click;
}

}  // namespace

void PlayCue(Cue cue) {
  const auto& effect = Game().effects[static_cast<int>(EffectOf(cue))];
  if (effect) effect->Play();
}
