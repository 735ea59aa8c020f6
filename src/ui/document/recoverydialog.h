#pragma once

#include "core/files/recoveryfile.h"
#include "ui/document/scoredocument.h"

#include <QString>

class QPlainTextEdit;
class QWidget;

/// Offers the text a run that did not end normally kept in a recovery file
/// of `scope`, when it differs from the score's (`area`'s text, or the named
/// file's); one restore at most, the files of others after it wait for the
/// next start. `recovery` is this window's own file.
void offerRecovery(QWidget *parent, RecoveryFile::Scope scope, RecoveryFile &recovery, ScoreDocument &document,
                   const QPlainTextEdit &area);

/// Asks whether to put back the score a run that did not end normally kept,
/// naming the score file when it was a named one, 「無題の楽譜」 when it was
/// untitled. True for "復元する" (the default, also when the dialog is
/// closed without an answer), false for "破棄する".
bool askToRestore(QWidget *parent, const ScoreDocument::Kept &kept);

/// After the score file failed to save with `error`: true to try again
/// (the default), false to quit without saving. `kept` tells whether the
/// recovery file holds the text, so that quitting may promise a restore.
bool askToRetrySave(QWidget *parent, const QString &error, bool kept);
