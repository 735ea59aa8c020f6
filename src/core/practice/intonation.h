#pragma once

#include <optional>
#include <vector>

/// How in tune the notes heard from a microphone were played.
struct Intonation {
    double meanCents = 0;   ///< the mean of the notes' deviations: sharp above 0
    int withinTenCents = 0; ///< the notes no more than 10 cents off
    int notes = 0;
};

/// The intonation of notes played with these deviations in cents, each a
/// note's mean; nothing when no note was heard.
std::optional<Intonation> intonationOf(const std::vector<double> &centsOfNotes);
