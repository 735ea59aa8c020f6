#pragma once

#include "core/notenames.h"

/// How the user chose to see note names (the note column's menu), kept in
/// $XDG_CONFIG_HOME/velmora/velmora.conf: one place that reads and writes
/// the choice for every view that names notes.
struct NoteNameSettings {
    NoteNaming naming = NoteNaming::Solfege;
    MiddleC middleC = MiddleC::C4;

    static NoteNameSettings read();
    void write() const;

    QString pitch(int midiPitch) const { return pitchName(midiPitch, naming, middleC); }
};
