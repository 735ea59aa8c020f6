#pragma once

class QWidget;

#include <QString>

/// Asks whether to put back the score a run that did not end normally kept,
/// naming the score file `path` when it was a named one. True for "復元する"
/// (the default, also when the dialog is closed without an answer), false
/// for "破棄する".
bool askToRestore(QWidget *parent, const QString &path = {});

/// After the score file failed to save with `error`: true to try again
/// (the default), false to quit without saving. `kept` tells whether the
/// recovery file holds the text, so that quitting may promise a restore.
bool askToRetrySave(QWidget *parent, const QString &error, bool kept);
