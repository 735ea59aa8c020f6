#pragma once

#include <QStringView>

#include <array>

/// The instrument list's entries, indexed by General MIDI program number.
extern const std::array<QStringView, 128> instrumentNames;
