#pragma once

#include <string>
#include <vector>

/// One recording source the sound server offers.
struct AudioSourceInfo
{
    std::string name;        ///< what VELMORA_AUDIO_IN's `pulse:` names
    std::string description; ///< as the server shows it to people
    bool monitor = false;    ///< a sink's monitor: what the computer plays, not a microphone
};

/// The recording sources or why there are none to list.
struct AudioSourceList
{
    std::vector<AudioSourceInfo> sources; ///< real inputs first, then monitors
    std::string error;                    ///< the server's reason when it could not be asked
};

/// Asks the PulseAudio (or PipeWire) server for its recording sources; waits
/// for the answer, at most a few seconds. Any thread.
AudioSourceList listAudioSources();
