/*
 * Reduces the notes' deviations to a signed mean and a count near pitch: +20 and -20 average 0,
 * yet neither counts.
 */
#include "core/practice/intonation.h"

#include <cmath>
#include <numeric>

std::optional<Intonation> intonationOf(const std::vector<double> &centsOfNotes)
{
    // Keeps the mean from dividing by zero.
    if (centsOfNotes.empty())
        return std::nullopt;
    Intonation intonation;
    intonation.notes = int(centsOfNotes.size());
    intonation.meanCents = std::accumulate(centsOfNotes.begin(), centsOfNotes.end(), 0.0) / intonation.notes;
    for (const double cents : centsOfNotes)
        intonation.withinTenCents += std::abs(cents) <= 10.0 ? 1 : 0;
    return intonation;
}
