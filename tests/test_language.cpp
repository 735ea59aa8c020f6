// Which language the environment asks for, read as gettext reads it.
#include "core/language.h"

#include <QtTest>

// The metatype declarations let QTest::addColumn and QFETCH carry the two enumerations through the
// data tables.
Q_DECLARE_METATYPE(Language)
Q_DECLARE_METATYPE(LanguageChoice)

namespace {

// "LANG=en_US.UTF-8 LANGUAGE=ja:en" as an environment of its own: the
// test's own variables must not reach the reading.
QProcessEnvironment environmentOf(const QString &assignments)
{
    QProcessEnvironment environment;
    // SkipEmptyParts makes the empty string give an environment with no variables at all. "LANG="
    // still inserts LANG with an empty value, so the rows can tell an empty variable from one that
    // is not set. A blank ends an assignment, so no value can hold one.
    for (const QString &assignment : assignments.split(u' ', Qt::SkipEmptyParts))
        environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    return environment;
}

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT
private slots:
    void system_data();
    void system();
    void choice_data();
    void choice();
};

void TestLanguage::system_data()
{
    QTest::addColumn<QString>("environment");
    QTest::addColumn<Language>("language");

    const auto ja = Language::Japanese;
    const auto en = Language::English;
    QTest::newRow("English") << "LANG=en_US.UTF-8" << en;
    QTest::newRow("Japanese") << "LANG=ja_JP.UTF-8" << ja;
    QTest::newRow("Japanese in EUC-JP") << "LANG=ja_JP.eucJP" << ja;
    QTest::newRow("bare ja") << "LANG=ja" << ja;
    // A real locale in a language the program does not speak gives English, whereas C and an
    // environment without a locale give Japanese.
    QTest::newRow("German is English") << "LANG=de_DE.UTF-8" << en;
    QTest::newRow("a modifier") << "LANG=en_US.UTF-8@euro" << en;
    // C asks for no language: the program's own.
    QTest::newRow("C") << "LANG=C" << ja;
    QTest::newRow("POSIX") << "LANG=POSIX" << ja;
    QTest::newRow("C.UTF-8") << "LANG=C.UTF-8" << ja;
    QTest::newRow("nothing set") << "" << ja;
    QTest::newRow("LANG empty") << "LANG=" << ja;
    // LC_ALL is asked first, then LC_MESSAGES, then LANG; the first with a non-empty value
    // decides, even if that value is C.
    QTest::newRow("LC_ALL beats LANG") << "LC_ALL=en_US.UTF-8 LANG=ja_JP.UTF-8" << en;
    QTest::newRow("LC_ALL beats LANG, the other way") << "LC_ALL=ja_JP.UTF-8 LANG=en_US.UTF-8" << ja;
    QTest::newRow("LC_ALL C beats LANG") << "LC_ALL=C LANG=en_US.UTF-8" << ja;
    QTest::newRow("LC_ALL beats LC_MESSAGES") << "LC_ALL=C.UTF-8 LC_MESSAGES=en_US.UTF-8" << ja;
    QTest::newRow("LC_MESSAGES beats LANG") << "LC_MESSAGES=en_US.UTF-8 LANG=ja_JP.UTF-8" << en;
    QTest::newRow("empty LC_ALL is not set") << "LC_ALL= LANG=en_US.UTF-8" << en;
    // LC_CTYPE and LC_TIME say nothing about the language of messages, so this row must come out
    // like an environment with nothing set.
    QTest::newRow("other categories do not count") << "LC_CTYPE=en_US.UTF-8 LC_TIME=en_US.UTF-8" << ja;
    // LANGUAGE refines a real locale.
    QTest::newRow("LANGUAGE ja:en over English") << "LANGUAGE=ja:en LANG=en_US.UTF-8" << ja;
    QTest::newRow("LANGUAGE en over Japanese") << "LANGUAGE=en LANG=ja_JP.UTF-8" << en;
    QTest::newRow("LANGUAGE empty") << "LANGUAGE= LANG=en_US.UTF-8" << en;
    QTest::newRow("LANGUAGE over LC_ALL") << "LANGUAGE=ja LC_ALL=en_US.UTF-8" << ja;
    // ... but not C, nor nothing: gettext then translates nothing.
    QTest::newRow("LANGUAGE with LANG=C") << "LANGUAGE=en LANG=C" << ja;
    // LC_ALL=C.UTF-8 wins over LANG, so the locale in force is C and LANGUAGE=en_US is ignored:
    // the result is Japanese, not English.
    QTest::newRow("LANGUAGE with LC_ALL=C.UTF-8") << "LANGUAGE=en_US LC_ALL=C.UTF-8 LANG=en_US.UTF-8" << ja;
    QTest::newRow("LANGUAGE alone") << "LANGUAGE=en" << ja;
    // Read in order up to a language the program speaks, as gettext reads it.
    QTest::newRow("LANGUAGE de:ja") << "LANGUAGE=de:ja LANG=de_DE.UTF-8" << ja;
    // The empty entry before the colon is passed over, so ja decides.
    QTest::newRow("LANGUAGE :ja") << "LANGUAGE=:ja LANG=en_US.UTF-8" << ja;
    // Neither fr nor de is spoken, and the reading does not fall back to LANG: English comes out
    // although LANG asks for Japanese.
    QTest::newRow("LANGUAGE fr:de only others") << "LANGUAGE=fr:de LANG=ja_JP.UTF-8" << en;
}

void TestLanguage::system()
{
    QFETCH(QString, environment);
    QFETCH(Language, language);
    QCOMPARE(systemLanguage(environmentOf(environment)), language);
}

void TestLanguage::choice_data()
{
    QTest::addColumn<LanguageChoice>("choice");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<Language>("language");

    const auto ja = Language::Japanese;
    const auto en = Language::English;
    QTest::newRow("Auto, English system") << LanguageChoice::Auto << "LANG=en_US.UTF-8" << en;
    QTest::newRow("Auto, Japanese system") << LanguageChoice::Auto << "LANG=ja_JP.UTF-8" << ja;
    QTest::newRow("Auto, C") << LanguageChoice::Auto << "LANG=C" << ja;
    QTest::newRow("Auto through LANGUAGE") << LanguageChoice::Auto << "LANGUAGE=ja:en LANG=en_US.UTF-8" << ja;
    // From here on the choice is explicit and the environment must have no effect, not even C or
    // an empty one, which give Japanese under Auto.
    QTest::newRow("Japanese on an English system") << LanguageChoice::Japanese << "LANG=en_US.UTF-8" << ja;
    QTest::newRow("English on a Japanese system") << LanguageChoice::English << "LANG=ja_JP.UTF-8" << en;
    QTest::newRow("English under C") << LanguageChoice::English << "LC_ALL=C" << en;
    QTest::newRow("English with nothing set") << LanguageChoice::English << "" << en;
}

void TestLanguage::choice()
{
    QFETCH(LanguageChoice, choice);
    QFETCH(QString, environment);
    QFETCH(Language, language);
    QCOMPARE(languageFor(choice, environmentOf(environment)), language);
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
