#pragma once

#include <QString>

/// `text` from an imported file (a track's name, a piece of MML) made safe
/// to show in a terminal, a list or a label: control characters become
/// their visible pictures (ESC ␛, line feed ␊, NUL ␀, DEL ␡), and the C1
/// controls, the line and paragraph separators and the marks that reorder
/// text become U+FFFD. Every other character is kept.
QString printableText(const QString &text);
