#include "program.h"

#include "baresession.h"
#include "deferredstartup.h"
#include "displaychoice.h"
#include "messages.h"
#include "visibletext.h"
#include "windowedform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Tells the test's author what went wrong, on standard error for a program
// started from a terminal or a script and in a modal box, then ends the
// process at once: leaving the event loop would still deliver input already
// queued, such as a click on the exit button. Nothing is stored. The box may
// shorten the file's path in its middle to show the rest on a small screen;
// standard error has it whole.
[[noreturn]] void endWithError(const TestError& error)
{
    const QString description = error.description();
    std::fprintf(stderr, "%s\n", description.toUtf8().constData());
    std::fflush(stderr);
    completeStartUp();
    showError(error.name(), description,
              visibleText(QDir::toNativeSeparators(error.location().path)));
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int runProgram(char* programName, Variant variant, const QString& creditLine)
{
    // The programs have no command line: Qt sees the program's name alone, so
    // that its own options (-reverse, -stylesheet, -platform ...) do nothing.
    static int qtArgumentCount = 1;
    static char* qtArguments[] = {programName, nullptr};
#ifdef Q_OS_UNIX
    preferX11();
    preventSessionBusLaunch();
    std::optional<NoRuntimeFolder> noRuntimeFolder(std::in_place);
#endif
    QApplication app(qtArgumentCount, qtArguments);
#ifdef Q_OS_UNIX
    noRuntimeFolder.reset();
#endif
    // Named after the program file even when started through an alias: the
    // window's class, its desktop entry.
    QCoreApplication::setApplicationName(
        QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QGuiApplication::setDesktopFileName(QCoreApplication::applicationName());

    WindowedForm program(variant, creditLine, endWithError);
    try {
        program.form.Initialize();
    } catch (const TestError& error) {
        endWithError(error);
    }
    program.window.centerOnScreen();
    const AfterFirstPaint afterFirstPaint(program.window);
    program.window.show();
    return QApplication::exec();
}
