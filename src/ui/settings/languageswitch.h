#pragma once

#include "core/language.h"

#include <QObject>

#include <functional>

class QMenu;

/// The window's language: the user's choice (Auto, 日本語, English), kept in
/// the settings and applied at once, Qt's own texts following.
class LanguageSwitch : public QObject
{
    Q_OBJECT
public:
    /// Applies the kept choice.
    explicit LanguageSwitch(QObject *parent = nullptr);

    /// Adds the 「言語」 submenu, its current choice checked.
    void addMenu(QMenu *menu);
    /// Fills `menu` with the choices, replacing what it held.
    void fillMenu(QMenu *menu);

    static LanguageChoice keptChoice();
    void choose(LanguageChoice choice);

private:
    Translations translations_{Translations::QtTexts::Follow};
};

/// Empties a menu of choices built afresh each time it shows, their
/// groups with them.
void clearChoices(QMenu *menu);

/// Calls `retranslate` whenever the application's language changes, for as
/// long as `owner` lives. For objects that are not widgets (widgets are told
/// through changeEvent) and set texts once, such as actions kept for menus.
void whenLanguageChanges(QObject *owner, std::function<void()> retranslate);
