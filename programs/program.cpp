#include "program.h"

#include "form1.h"
#include "messages.h"

#include <QApplication>
#include <QIcon>

int runProgram(int argc, char* argv[], Variant variant, const QString& creditLine)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/testprogram.xpm")));

    Form1 form(designOf(variant), creditLine, [](const TestError& error) {
        reportFatalError(error);
        QCoreApplication::exit(1);
    });
    try {
        form.Initialize();
    } catch (const TestError& error) {
        reportFatalError(error);
        return 1;
    }
    form.window().centerOnScreen();
    form.window().show();
    return QApplication::exec();
}
