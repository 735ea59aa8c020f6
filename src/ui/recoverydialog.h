#pragma once

class QWidget;

/// Asks whether to put back the score a run that did not end normally kept.
/// True for "復元する" (the default, also when the dialog is closed without
/// an answer), false for "破棄する".
bool askToRestore(QWidget *parent);
