#include "cli/commandline.h"
#include "cli/export.h"
#include "cli/import.h"
#include "cli/fix.h"
#include "cli/lint.h"
#include "cli/standardstreams.h"
#include "core/language.h"
#include "core/files/filename.h"
#include "core/files/scorefile.h"
#include "core/importexport/importsource.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <vector>

namespace {

const QString lintOption = QStringLiteral("lint");

/// One thing a call does: its option, the options that go with it, and the
/// work. A call does exactly one; a new action joins by one row.
struct Action
{
    QString option;
    QStringList settings;
    std::function<int(const QCommandLineParser &)> run;
};

std::vector<Action> actions()
{
    return {
        {lintOption, {instrumentSettingOption()}, [](const QCommandLineParser &parser) {
             std::optional<int> program;
             if (parser.isSet(instrumentSettingOption())) {
                 program = instrumentOptionValue(parser, 0);
                 if (!program)
                     return 2;
             }
             return runLint(parser.positionalArguments().value(0), program);
         }},
        {midiExportOption(), exportSettings(), runExport},
        {wavExportOption(), exportSettings(), runExport},
        {importOption(), importSettings(), runImport},
        {fixOption(), fixSettings(), runFix},
    };
}

QString dashed(const QString &name)
{
    return QStringLiteral("--") + name;
}

// The one action asked for. Options that would cancel each other in
// silence (a second action, an option given twice, a setting the action
// does not take, a second score) get a message and none.
const Action *oneAction(const QCommandLineParser &parser, const std::vector<Action> &table)
{
    const QStringList given = parser.optionNames();
    const Action *chosen = nullptr;
    for (const QString &name : given) {
        if (given.count(name) > 1) {
            const QStringList values = parser.values(name);
            printError(values.isEmpty()
                           ? QStringLiteral("%1 is given twice; give it once").arg(dashed(name))
                           : QStringLiteral("%1 is given twice, %2 and %3; give it once")
                                 .arg(dashed(name), values.at(0), values.at(1)));
            return nullptr;
        }
        for (const Action &action : table) {
            if (action.option != name)
                continue;
            if (chosen) {
                printError(QStringLiteral("%1 and %2 cannot be combined; one action at a time")
                               .arg(dashed(chosen->option), dashed(name)));
                return nullptr;
            }
            chosen = &action;
        }
    }
    if (!chosen) {
        printError(QStringLiteral("nothing to do without a window; see --help"));
        return nullptr;
    }
    for (const QString &name : given) {
        if (name != chosen->option && !chosen->settings.contains(name)) {
            printError(QStringLiteral("%1 does not apply to %2").arg(dashed(name), dashed(chosen->option)));
            return nullptr;
        }
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        printError(QStringLiteral("two scores, %1 and %2; one score at a time").arg(files.at(0), files.at(1)));
        return nullptr;
    }
    return chosen;
}

} // namespace

bool wantsCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strncmp(arg, "--", 2) == 0 || std::strcmp(arg, "-h") == 0
            || std::strcmp(arg, "-v") == 0 || std::strcmp(arg, "-?") == 0)
            return true;
    }
    return false;
}

int runCommandLine(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // The score's warnings in the language of the terminal; the rest is English.
    Translations translations(Translations::QtTexts::Leave);
    translations.apply(systemLanguage());

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays a melody typed as text. Without options it opens the window. "
                       "A call does one of --lint, --export-midi and --export-wav."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({lintOption,
                      QStringLiteral("Warn about every line of the score that will not play as it looks, and about "
                                     "notes outside the range of the score's instrument line (or --instrument).")});
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("The score to read: '-' for standard input; the saved score file when omitted. "
                       "Without an option, the score file to open in the window."),
        QStringLiteral("[FILE]"));
    addExportOptions(parser);
    addImportOptions(parser);
    addFixOptions(parser);

    if (!parser.parse(QCoreApplication::arguments())) {
        printError(parser.errorText());
        return 2;
    }
    // Written here rather than by the parser, which exits 0 whether or not
    // the text arrived (`velmora --help > /dev/full`).
    const bool help = parser.isSet(QStringLiteral("help"));
    if (help || parser.isSet(QStringLiteral("version"))) {
        const QString version =
            QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
        const QString text = help ? parser.helpText() : version + QLatin1Char('\n');
        QString reason;
        if (writeStandardOutput(text.toLocal8Bit(), reason))
            return 0;
        printError(standardOutputError(reason));
        return 1;
    }
    const std::vector<Action> table = actions();
    const Action *action = oneAction(parser, table);
    return action ? action->run(parser) : 2;
}

int windowScoreArgument(const QStringList &arguments, QString &file)
{
    const QStringList files = arguments.mid(1);
    if (files.size() > 1) {
        printError(QStringLiteral("two scores, %1 and %2; one score at a time").arg(files.at(0), files.at(1)));
        return 2;
    }
    if (files.isEmpty())
        return 0;
    if (files.constFirst() == QLatin1String("-")) {
        printError(QStringLiteral("the window does not read standard input; name a file"));
        return 2;
    }
    // A mistyped option (-lint) would otherwise open an empty score of that
    // name; a file whose name starts with a dash is reached as ./-name.
    if (files.constFirst().startsWith(QLatin1Char('-'))) {
        printError(QStringLiteral("unknown option '%1'; see --help").arg(files.constFirst()));
        return 2;
    }
    const QString path = QFileInfo(files.constFirst()).absoluteFilePath();
    file = path;
    if (QFileInfo(path).isDir()) {
        printError(QStringLiteral("\"%1\" is a folder, not a score").arg(path));
        return 1;
    }
    if (undecodableName(path)) {
        printError(QStringLiteral("the name \"%1\" is not valid UTF-8; rename the file to open it").arg(path));
        return 1;
    }
    // A melody to import: the window opens with the import's dialog.
    if (fileKindAt(path) != FileKind::Score)
        return 0;
    // Read once here so that a file the window would refuse ends the start
    // with its reason; a missing one is a new score that the first save creates.
    ScoreFile score(path);
    QStringList lines;
    QString error;
    if (score.exists() && !score.load(lines, error)) {
        printError(error);
        return 1;
    }
    return 0;
}
