#pragma once

#include <QStringList>

/// The score shown in a new window: scales and a chromatic run.
QStringList sampleScoreLines();
