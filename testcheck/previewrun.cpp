#include "previewrun.h"

#include "console.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int UsageError = 2;

// A folder that outlives the run, for the browser to read the pages from.
QString newTemporaryFolder()
{
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("testcheck-XXXXXX")));
    folder.setAutoRemove(false);
    return folder.isValid() ? folder.path() : QString();
}

const char ScreenSetting[] = R"({"screens": [{"name": "preview", "x": 0, "y": 0, "width": 1280,
"height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})";

// Qt's notes to developers (a platform that lacks a window feature the
// drawing never needs) are no part of a report.
void dropQtNotes(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

int runPreview(QStringList paths, const PreviewRequest& request, char* programName)
{
    const QProcessEnvironment desktop = QProcessEnvironment::systemEnvironment();
    qInstallMessageHandler(&dropQtNotes);
    static int qtArgumentCount = 1;
    static char* qtArguments[] = {programName, nullptr};
    // The window is drawn, never shown: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A box fits its text to the screen's width: the offscreen screen is
    // given a common school monitor's size instead of its own 800 pixels. Its
    // setting is named from its own folder, as the platform's arguments
    // cannot hold a path with a drive letter.
    const QTemporaryDir screenFolder;
    const QString workingFolder = QDir::currentPath();
    bool screenSet = false;
    if (QFile screen(screenFolder.filePath(QStringLiteral("screen.json")));
        screenFolder.isValid() && screen.open(QIODevice::WriteOnly) &&
        screen.write(ScreenSetting)) {
        screen.close();
        screenSet = QDir::setCurrent(screenFolder.path());
    }
    if (screenSet)
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screen.json");
#ifdef Q_OS_WIN
    // There the offscreen platform reads its fonts from a folder, by default
    // one of Qt's own: the system's are the ones the programs show.
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR"))
        qputenv("QT_QPA_FONTDIR",
                QFile::encodeName(qEnvironmentVariable("WINDIR") + QStringLiteral("/Fonts")));
#endif
#ifdef Q_OS_UNIX
    // Nothing of a desktop session is used either: without a session bus,
    // libdbus would start one that outlives the run, and without a runtime
    // folder Qt would make one in the temporary folder; the run has one of
    // its own instead.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    std::optional<QTemporaryDir> runtimeFolder;
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        runtimeFolder.emplace();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
    }
#endif
    QApplication app(qtArgumentCount, qtArguments);
    if (screenSet)
        QDir::setCurrent(workingFolder);

    const QString folder = request.folder.isEmpty() ? newTemporaryFolder() : request.folder;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        print(stderr, QStringLiteral("testcheck: не удаётся создать папку для страниц «") +
                          QDir::toNativeSeparators(folder.isEmpty() ? QDir::tempPath() : folder) +
                          QStringLiteral("».\n"));
        return UsageError;
    }
    if (paths.isEmpty())
        paths << QString(); // the test.txt of the working folder
    int status = 0;
    Totals totals;
    QSet<QString> takenNames;
    for (const QString& path : paths) {
        const Preview preview = previewArgument(path, folder, request.looks, takenNames);
        for (const auto& [stream, text] : printReport(preview.report, request.mode).pieces) {
            print(stream == Stream::Out ? stdout : stderr, text);
            std::fflush(stream == Stream::Out ? stdout : stderr);
        }
        if (!preview.page.isEmpty())
            print(stdout,
                  QStringLiteral("Страница: ") + QDir::toNativeSeparators(preview.page) + u'\n');
        std::fflush(stdout);
        if (!preview.report.pathProblem && preview.page.isEmpty())
            print(stderr, QStringLiteral("testcheck: не удаётся записать страницу в папку «") +
                              QDir::toNativeSeparators(folder) + QStringLiteral("».\n"));
        if (request.open && !preview.page.isEmpty() && !openInBrowser(preview.page, desktop))
            print(stderr, QStringLiteral("testcheck: не удаётся открыть страницу в браузере.\n"));
        status = std::max(status, preview.report.exitStatus());
        totals.add(preview.report);
    }
    print(stdout, totals.line());
    return status;
}
