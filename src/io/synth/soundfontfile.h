#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <string>

/// Loads `path` into `synth`, reading through callbacks that give up as soon
/// as `abandon` turns true, so that a program ending early does not wait for
/// a whole SoundFont to arrive. Every synthesizer that loads the same path
/// this way shares FluidSynth's sample cache. Returns the SoundFont's id, or
/// -1 when it cannot be loaded or the load was abandoned.
///
/// No channel gets a preset: FluidSynth would give each one (a piano, and
/// the drum kit on channel 10) at the load and at every system reset, and
/// with dynamic sample loading each would take its samples into memory
/// though nothing plays it. So the SoundFont's banks are moved out of reach
/// of FluidSynth's own choice; see soundFontBank() and pointChannelsAtBanks().
int loadSoundFont(fluid_synth_t *synth, fluid_settings_t *settings, const std::string &path,
                  const std::atomic<bool> &abandon);

/// Channel 10, whose Program Changes choose drum kits.
constexpr int percussionChannel = 9;

/// The bank of a SoundFont loaded by loadSoundFont() that a Program Change
/// on `channel` (0 to 15) chooses from: the drum kits on channel 10, the
/// instruments elsewhere.
int soundFontBank(int channel);

/// Points every channel of `synth` at the bank of soundFontBank(), so that a
/// Program Change finds its preset there; once after the load and again
/// after each system reset, which points them back.
void pointChannelsAtBanks(fluid_synth_t *synth);
