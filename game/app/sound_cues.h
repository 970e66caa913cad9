// The one place that names which effect marks which event.
#pragma once

enum class Cue {
  ButtonHovered,       // the pointer reaches a button other than the last one
  ButtonPressed,       // menu buttons, tutorial button, quit to menu
  ScoresPageChosen,    // the second click after "QUIT THE GAME AND VIEW ..."
  SpinAccepted,
  LeavingGame,         // quit to menu, as the zoom-out starts
  LineFound,
  TutorialReleased,    // the tutorial button after its release
  TutorialPageChange,
  RestartPressed,
  BallDropped,
  BallsLanded,
  RowSlid,
  LevelCompleted,
};

// Plays the cue's effect (restarting it); silent when the effect is missing.
void PlayCue(Cue cue);
