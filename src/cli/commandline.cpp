#include "cli/commandline.h"
#include "cli/export.h"
#include "cli/fix.h"
#include "cli/lint.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

void printError(const QString &message)
{
    std::fprintf(stderr, "velmora: %s\n", qPrintable(message));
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

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Plays a melody typed as text. Without options it opens the window."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption lint(QStringLiteral("lint"),
                                  QStringLiteral("Warn about every line of the score that will not play as it looks."));
    parser.addOption(lint);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("The score to read: '-' for standard input; the saved score file when omitted."),
        QStringLiteral("[FILE]"));
    addExportOptions(parser);
    addFixOptions(parser);

    if (!parser.parse(QCoreApplication::arguments())) {
        printError(parser.errorText());
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (int(parser.isSet(lint)) + int(wantsFix(parser)) + int(wantsExport(parser)) > 1) {
        printError(QStringLiteral("one action at a time: --lint, --fix or the exports"));
        return 2;
    }
    if (parser.isSet(lint))
        return runLint(parser.positionalArguments().value(0));
    if (wantsFix(parser))
        return runFix(parser);
    if (wantsExport(parser))
        return runExport(parser);

    printError(QStringLiteral("nothing to do without a window; see --help"));
    return 2;
}
