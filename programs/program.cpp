#include "program.h"

#include "form1.h"
#include "messages.h"
#include "programicon.h"
#include "qttranslation.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// What the first screen does not show: the window's icon (seven images to
// decode) and Qt's own texts. It is set up right after the window's first
// paint, or at once when a message box or a context menu comes first.
void completeStartUp()
{
    static const bool completed = [] {
        installQtTranslation();
        QApplication::setWindowIcon(programIcon());
        return true;
    }();
    Q_UNUSED(completed);
}

class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(const QWidget& window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu) {
            complete();
        } else if (event->type() == QEvent::Paint && watched == &m_window && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, &AfterFirstPaint::complete);
        }
        return false;
    }

private:
    void complete()
    {
        qApp->removeEventFilter(this);
        completeStartUp();
    }

    const QWidget& m_window;
    bool m_painted = false;
};

// Tells the test's author what went wrong, on standard error for a program
// started from a terminal or a script and in a modal box, then ends the
// process at once: leaving the event loop would still deliver input already
// queued, such as a click on the exit button. Nothing is stored.
[[noreturn]] void endWithError(const TestError& error)
{
    const QString description = error.description();
    std::fprintf(stderr, "%s\n", description.toUtf8().constData());
    std::fflush(stderr);
    completeStartUp();
    showError(error.name(), description);
    std::_Exit(EXIT_FAILURE);
}

#ifdef Q_OS_UNIX
bool isOwnSocket(const QByteArray& path)
{
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::geteuid();
}

// Without a session bus libdbus would start one through dbus-launch, which
// writes under the home folder and leaves a daemon running after the program
// has ended. An address libdbus cannot parse makes it give up instead. The bus
// libdbus finds by itself, a user bus in the runtime folder, is kept.
void preventSessionBusLaunch()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    if (!runtimeFolder.isEmpty() && isOwnSocket(runtimeFolder + "/bus"))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Without XDG_RUNTIME_DIR, Qt creates a runtime folder in the temporary folder
// while the application starts, although the program never uses one. Starting
// with a temporary folder that cannot hold folders makes that attempt fail;
// the temporary folder is given back at once, and Qt's notes about it are not
// shown.
class NoRuntimeFolder {
public:
    NoRuntimeFolder()
        : m_active(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        if (!m_active)
            return;
        m_hadTemporaryFolder = qEnvironmentVariableIsSet("TMPDIR");
        m_temporaryFolder = qgetenv("TMPDIR");
        qputenv("TMPDIR", "/dev/null");
        s_previousHandler = qInstallMessageHandler(&NoRuntimeFolder::dropRuntimeNotes);
    }

    ~NoRuntimeFolder()
    {
        if (!m_active)
            return;
        qInstallMessageHandler(s_previousHandler);
        if (m_hadTemporaryFolder)
            qputenv("TMPDIR", m_temporaryFolder);
        else
            qunsetenv("TMPDIR");
    }

    NoRuntimeFolder(const NoRuntimeFolder&) = delete;
    NoRuntimeFolder& operator=(const NoRuntimeFolder&) = delete;

private:
    static void dropRuntimeNotes(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message)
    {
        if (!message.startsWith(QLatin1String("QStandardPaths:")))
            s_previousHandler(type, context, message);
    }

    bool m_active;
    bool m_hadTemporaryFolder = false;
    QByteArray m_temporaryFolder;
    static inline QtMessageHandler s_previousHandler = nullptr;
};
#endif

} // namespace

int runProgram(int, char* argv[], Variant variant, const QString& creditLine)
{
    // The programs have no command line: Qt sees the program's name alone, so
    // that its own options (-reverse, -stylesheet, -platform ...) do nothing.
    static int qtArgumentCount = 1;
    static char* qtArguments[] = {argv[0], nullptr};
#ifdef Q_OS_UNIX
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

    Form1 form(designOf(variant), creditLine, endWithError);
    try {
        form.Initialize();
    } catch (const TestError& error) {
        endWithError(error);
    }
    form.window().centerOnScreen();
    const AfterFirstPaint afterFirstPaint(form.window());
    form.window().show();
    return QApplication::exec();
}
