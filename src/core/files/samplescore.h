#pragma once

#include <QStringList>

/// The score shown in a new window: two headings in the language applied,
/// then scales and a chromatic run.
QStringList sampleScoreLines();
