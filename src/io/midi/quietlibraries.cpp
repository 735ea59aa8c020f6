/*
 * Installs empty callbacks as the process-wide message handlers of ALSA and JACK.
 */
#include "io/midi/quietlibraries.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>

namespace {

void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

void ignoreJackMessage(const char *) {}

} // namespace

void quietAudioLibraries()
{
    snd_lib_error_set_handler(ignoreAlsaError);
    jack_set_error_function(ignoreJackMessage);
    // JACK sends informational messages through a callback separate from errors.
    jack_set_info_function(ignoreJackMessage);
}
