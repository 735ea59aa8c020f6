#pragma once

#include "core/notenames.h"

/// How the user chose to see note names, kept in
/// $XDG_CONFIG_HOME/velmora/velmora.conf: one place that reads the choice
/// for every view that names notes.
struct NoteNameSettings {
    NoteNaming naming = NoteNaming::Solfege;
    MiddleC middleC = MiddleC::C4;

    static NoteNameSettings read();
};
