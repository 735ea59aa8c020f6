#include "ui/UMain.h"

#include <QApplication>
#include <QIcon>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/velmora.png")));

    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    const int code = app.exec();
    form.reset();
    Form1 = nullptr;
    return code;
}
