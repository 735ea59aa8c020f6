#pragma once

#include "core/score/notenames.h"

/// How the user chose to see note names (the note column's menu), kept in
/// $XDG_CONFIG_HOME/velmora/velmora.conf: one place that reads and writes
/// the choice for every view that names notes. Until a naming is chosen it
/// follows the language: ドレミ in Japanese, CDE in English.
struct NoteNameSettings {
    NoteNaming naming = NoteNaming::Solfege;
    MiddleC middleC = MiddleC::C4;

    static NoteNameSettings read();
    /// Each kept on its own, so that choosing middle C leaves the naming
    /// to follow the language.
    static void keepNaming(NoteNaming naming);
    static void keepMiddleC(MiddleC middleC);

    QString pitch(int midiPitch) const { return pitchName(midiPitch, naming, middleC); }
};
