#include "cli/commandline.h"
#include "cli/standardstreams.h"
#include "ui/window/UMain.h"
#include "ui/app/exitsignals.h"
#include "ui/window/firstpaint.h"
#include "ui/settings/languageswitch.h"
#include "ui/window/screenfit.h"
#include "ui/app/singleinstance.h"
#include "io/midi/outputchoice.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char *argv[])
{
    // Before anything opens a file that could take a closed stream's number.
    holdClosedStandardStreams();
    // Before QApplication: these modes must work without a display.
    if (wantsCommandLine(argc, argv))
        return runCommandLine(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora.png")));

    QString file;
    const int refused = windowScoreArgument(QApplication::arguments(), file);
    if (refused == 2)
        return refused;

    // Before anything is loaded: a second copy would save over this one's text.
    SingleInstance instance;
    // A file this start refuses still goes to a window already open, which
    // says why where the user looks.
    const SingleInstance::Claim claim = instance.claim(file);
    if (claim == SingleInstance::Claim::Forwarded)
        return refused;
    if (refused != 0)
        return refused;
    if (claim == SingleInstance::Claim::Unanswered)
        return 1;

    std::unique_ptr<TForm1> form;
    try {
        form = std::make_unique<TForm1>(claim == SingleInstance::Claim::Unchecked ? RecoveryFile::Scope::Process
                                                                                   : RecoveryFile::Scope::Shared);
    } catch (const std::exception &error) {
        // The score file is there but unreadable: end before the window shows.
        std::fprintf(stderr, "%s\n", error.what());
        // The window's language went with it: the box takes the kept one again.
        const LanguageSwitch language;
        QMessageBox::critical(nullptr, QCoreApplication::translate("main", "ヴェルモラ"),
                              QString::fromUtf8(error.what()));
        return 1;
    }
    Form1 = form.get();
    QObject::connect(&instance, &SingleInstance::activationRequested, form.get(),
                     [window = form.get()](const QString &named) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
        if (!named.isEmpty())
            window->openHandedOver(named);
    });
    // These signals close the window, the text saved or kept for the next
    // start, without a question nobody would answer.
    ExitSignals exitSignals;
    QObject::connect(&exitSignals, &ExitSignals::received, form.get(), &TForm1::closeUnattended);
    // The window comes first; the SoundFont then loads in the background.
    afterFirstPaint(form.get(), useMidiOutputFromEnvironment);
    new ScreenFit(form.get(), form->practiceView());
    form->show();
    if (!file.isEmpty())
        form->openScore(file);
    // Files handed over during the start's questions open after its own.
    instance.deliver();
    const int code = app.exec();
    form.reset();
    Form1 = nullptr;
    return code;
}
