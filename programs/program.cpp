#include "program.h"

#include "form1.h"
#include "messages.h"
#include "programicon.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdlib>

int runProgram(int argc, char* argv[], Variant variant, const QString& creditLine)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(programIcon());
    // Named after the program file even when started through an alias: the window's class, its
    // desktop entry.
    QCoreApplication::setApplicationName(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QGuiApplication::setDesktopFileName(QCoreApplication::applicationName());

    // A fatal error ends the process at once: leaving the event loop would
    // still deliver input already queued, such as a click on the exit button.
    Form1 form(designOf(variant), creditLine, [](const TestError& error) {
        reportFatalError(error);
        std::_Exit(EXIT_FAILURE);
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
