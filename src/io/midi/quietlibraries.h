#pragma once

/// Keeps the ALSA and JACK libraries from printing their own errors (a missing
/// sound card, a JACK server that is not running) on standard error; the
/// outputs say in one clear line what failed instead.
void quietAudioLibraries();
