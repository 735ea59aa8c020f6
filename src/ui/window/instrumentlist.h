#pragma once

class QComboBox;

/// Draws the open list's entries as a list's rather than as menu items
/// (as some styles do): a style sheet then colours the highlighted one,
/// and an entry is as wide as its name.
void useListEntries(QComboBox *list);

/// Shows the instrument list's names in full where the closed box cuts them:
/// the chosen one as the box's tooltip, and every one in a list as wide as
/// the longest needs. Call again once the names or the choice change.
void showFullInstrumentNames(QComboBox *list);
