#pragma once

// Returns once the left mouse button is up: pumps window events (at least
// once, even when the button is already up) and draws nothing meanwhile.
void WaitMouseRelease();
