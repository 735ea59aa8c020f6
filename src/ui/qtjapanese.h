#pragma once

/// Makes the texts Qt itself supplies (the text areas' context menu, the file
/// dialogs, standard buttons) Japanese like the rest of the window, from Qt's
/// own translation (qtbase_ja.qm). Call once the application exists. Returns
/// false, saying so on stderr, when that translation is not installed: those
/// texts then stay in English.
bool installQtJapanese();
