/*
 * Works out which language the program speaks and puts in the Qt translators it needs. A fixed
 * choice stands as it is, while Auto is resolved from the locale variables of the environment.
 * Translations::apply() takes the result: it removes both translators, records the language in a
 * variable shared by the whole process, and installs at most one translator. English needs the
 * program's own catalogue, Japanese only that of Qt's texts.
 */
#include "core/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

#include <cstdio>

namespace {

// Belongs to the process, not to one Translations object: the last apply() wins, and destroying
// that object leaves the value standing.
Language applied = Language::Japanese;

bool isPlainC(const QString &locale)
{
    return locale == QLatin1String("C") || locale == QLatin1String("POSIX")
        || locale.startsWith(QLatin1String("C."));
}

// Cuts at the first underscore, dot and at sign: ja_JP.UTF-8 gives ja, and a text with none of
// them comes back whole.
QString codeOf(const QString &locale)
{
    return locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
}

Language languageOf(const QString &locale)
{
    if (locale.isEmpty() || isPlainC(locale))
        return Language::Japanese;
    return codeOf(locale) == QLatin1String("ja") ? Language::Japanese : Language::English;
}

} // namespace

Language systemLanguage(const QProcessEnvironment &environment)
{
    QString locale;
    // The order is the precedence. A variable set to an empty text counts as unset, so the next
    // one is asked.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment.value(QString::fromLatin1(name));
        if (!locale.isEmpty())
            break;
    }
    // gettext ignores LANGUAGE when the locale itself is C: so do we.
    if (locale.isEmpty() || isPlainC(locale))
        return Language::Japanese;
    // Its list is read in order, as gettext does, up to a language the
    // program speaks; a list of only others asks for one it does not: English.
    const QStringList preferred =
        environment.value(QStringLiteral("LANGUAGE")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &entry : preferred) {
        const QString code = codeOf(entry);
        if (code == QLatin1String("ja") || code == QLatin1String("en"))
            return languageOf(entry);
    }
    // The list is also empty when LANGUAGE holds nothing but colons; then the locale decides. With
    // de:fr the answer is English even under ja_JP.
    return preferred.isEmpty() ? languageOf(locale) : Language::English;
}

Language languageFor(LanguageChoice choice, const QProcessEnvironment &environment)
{
    switch (choice) {
    case LanguageChoice::Japanese:
        return Language::Japanese;
    case LanguageChoice::English:
        return Language::English;
    case LanguageChoice::Auto:
        break;
    }
    return systemLanguage(environment);
}

Translations::Translations(QtTexts qtTexts)
    : qtTexts_(qtTexts)
{
}

Translations::~Translations()
{
    removeAll();
}

void Translations::removeAll()
{
    QCoreApplication::removeTranslator(&program_);
    QCoreApplication::removeTranslator(&qt_);
}

Language appliedLanguage()
{
    return applied;
}

void Translations::apply(Language language)
{
    removeAll();
    // Recorded before any loading, so appliedLanguage() names the language asked for even when its
    // catalogue fails to load.
    applied = language;
    if (language == Language::English) {
        // Built into the program, so missing only from a broken build.
        if (program_.isEmpty() && !program_.load(QStringLiteral(":/i18n/velmora_en.qm")))
            std::fprintf(stderr, "velmora: the English translation is missing from this build\n");
        else
            QCoreApplication::installTranslator(&program_);
        return;
    }
    if (qtTexts_ == QtTexts::Leave)
        return;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString name = QStringLiteral("qtbase_ja");
    static bool missingSaid = false;
    // A loaded catalogue stays in memory after removal, so coming back to Japanese reads no file;
    // a failed load is tried again at each call.
    if (qt_.isEmpty() && !qt_.load(name, folder)) {
        if (!missingSaid)
            std::fprintf(stderr, "velmora: %s.qm not found: Qt's own menus and dialogs stay in English\n",
                         qPrintable(QDir(folder).filePath(name)));
        missingSaid = true;
        return;
    }
    QCoreApplication::installTranslator(&qt_);
}
