/*
 * Loads the Japanese catalogue from Qt's translations folder and installs it on the application,
 * or reports the missing file and installs nothing.
 */
#include "ui/qtjapanese.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <memory>

bool installQtJapanese()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString name = QStringLiteral("qtbase_ja");
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(name, folder)) {
        std::fprintf(stderr, "velmora: %s.qm not found: Qt's own menus and dialogs stay in English\n",
                     qPrintable(QDir(folder).filePath(name)));
        return false;
    }
    // Installing does not take ownership: the released translator belongs to its parent, the
    // application.
    return QCoreApplication::installTranslator(translator.release());
}
