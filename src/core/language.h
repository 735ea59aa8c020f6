#pragma once

#include <QProcessEnvironment>
#include <QTranslator>

/// The languages the program speaks. Japanese is its own: the texts in the
/// sources are Japanese, and English comes from a translation.
enum class Language { Japanese, English };

/// What the user chose; Auto follows the system.
enum class LanguageChoice { Auto, Japanese, English };

/// The language the environment asks messages in, as gettext reads it:
/// LC_ALL, else LC_MESSAGES, else LANG; unless that is C or POSIX, the first
/// of LANGUAGE's list that the program speaks refines it. Japanese for ja
/// and for C/POSIX (where nothing is asked), English for any other language.
Language systemLanguage(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

/// `choice`, with Auto resolved through systemLanguage().
Language languageFor(LanguageChoice choice,
                     const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

/// The language last applied by a Translations; Japanese before any.
Language appliedLanguage();

/// The program's translation (and, when asked, Qt's own texts) installed
/// into the application for one language at a time.
class Translations
{
public:
    enum class QtTexts { Follow, Leave };
    explicit Translations(QtTexts qtTexts);
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    /// Replaces what was installed by what `language` needs. Widgets are told
    /// through QEvent::LanguageChange. A missing translation of Qt's texts is
    /// said once on stderr; those texts then stay in English.
    void apply(Language language);

private:
    void removeAll();

    QtTexts qtTexts_;
    QTranslator program_;
    QTranslator qt_;
};
