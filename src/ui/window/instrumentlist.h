#pragma once

class QComboBox;

/// Shows the instrument list's names in full where the closed box cuts them:
/// the chosen one as the box's tooltip, and every one in a list as wide as
/// the longest needs. Call again once the names or the choice change.
void showFullInstrumentNames(QComboBox *list);
