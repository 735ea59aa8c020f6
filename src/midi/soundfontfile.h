#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <string>

/// Loads `path` into `synth`, reading through callbacks that give up as soon
/// as `abandon` turns true, so that a program ending early does not wait for
/// a whole SoundFont to arrive. Every synthesizer that loads the same path
/// this way shares FluidSynth's sample cache. Returns the SoundFont's id, or
/// -1 when it cannot be loaded or the load was abandoned.
int loadSoundFont(fluid_synth_t *synth, fluid_settings_t *settings, const std::string &path,
                  const std::atomic<bool> &abandon);
