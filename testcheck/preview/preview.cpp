/*
 * Makes a page of a test's screens for each look asked for, along with the check's report. The
 * test is first checked and placed in a folder where it is called test.txt, through a temporary
 * copy if need be. Its questions are then planned once, the screens are walked once per look with
 * pictures going into the page folder, and the page is written last from all of these results. An
 * unreadable test stops the work before any page folder is touched. Names already used are shared
 * between calls, so tests of one run do not overwrite each other.
 */
#include "preview.h"

#include "previewpage.h"
#include "programlooks.h"
#include "questionplan.h"
#include "screenwalk.h"
#include "testinput.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

namespace {

const QString TestFileName = QStringLiteral("test.txt");
const QString PageName = QStringLiteral("index.html");

// The last field begins the names of this look's pictures. isPageFile knows the same two words, so
// a new prefix has to be added there too, or old pictures would stay behind.
Look lookOf(Variant variant)
{
    QStringList programs;
    for (const ProgramLook& program : ProgramLooks) {
        if (program.variant == variant)
            programs << QString::fromUtf16(program.name);
    }
    if (variant == Variant::A)
        return {variant, QStringLiteral("жёлтое окно"), programs.join(QStringLiteral(", ")),
                QStringLiteral("yellow")};
    return {variant, QStringLiteral("зелёное окно"), programs.join(QStringLiteral(", ")),
            QStringLiteral("green")};
}

// A test as the preview reads it: the folder a program would be started in
// to play it, and what its page is named after. A file of another name, or
// standard input, is copied as the test.txt of a temporary folder.
struct TestPlace {
    QString folder;
    QString name;
    // Deletes its folder when destroyed, so the TestPlace has to live until the last walk is over.
    std::optional<QTemporaryDir> copy;
};

// Copies in chunks, so a large input is not held in memory whole. Returns false if either side
// cannot be opened or a chunk is not written in full.
bool copyStandardInput(const QString& target)
{
    QFile input;
    QFile output(target);
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 ChunkSize = 256 * 1024;
    for (QByteArray chunk = input.read(ChunkSize); !chunk.isEmpty();
         chunk = input.read(ChunkSize)) {
        if (output.write(chunk) != chunk.size())
            return false;
    }
    return true;
}

// The path is made absolute first because "." has no useful name of its own. A root folder has an
// empty name and becomes "test".
QString folderName(const QString& folder)
{
    const QString name = QDir(QDir(folder).absolutePath()).dirName();
    return name.isEmpty() ? QStringLiteral("test") : name;
}

// The names of the files a page is made of, and of nothing else.
bool isPageFile(const QString& name)
{
    // The pattern is anchored at both ends, since matching files are deleted: "green-2.png"
    // matches, "my-green-2.png" and "green-2.jpg" do not.
    static const QRegularExpression image(QStringLiteral("^(yellow|green)-[a-z0-9-]+\\.png$"));
    return name == PageName || image.match(name).hasMatch();
}

// Gives a test its own folder under the output folder, created if missing. Three tests all named
// "10b" get "10b", "10b-2" and "10b-3". takenNames knows only the names of this run, so a folder
// from an earlier run is used again.
QDir pageFolder(const QString& folder, const QString& name, QSet<QString>& takenNames)
{
    QString unique = name;
    for (int n = 2; takenNames.contains(unique); ++n)
        unique = name + u'-' + QString::number(n);
    takenNames << unique;
    QDir page(QDir(folder).absoluteFilePath(unique)); // the walk changes the working folder
    page.mkpath(QStringLiteral("."));
    // Clears the pictures and page of an earlier run, which could otherwise outlast a test that
    // now has fewer screens. Other files in the folder are kept.
    for (const QString& file : page.entryList(QDir::Files))
        if (isPageFile(file))
            page.remove(file);
    return page;
}

} // namespace

// This order is also the order of the walks on the page.
QList<Look> allLooks()
{
    return {lookOf(Variant::A), lookOf(Variant::B)};
}

// Accepts either the name or the target of a program, compared exactly, capitals included. Gives
// nothing for an unknown one.
std::optional<Look> lookOfProgram(const QString& program)
{
    for (const ProgramLook& known : ProgramLooks) {
        if (program == QString::fromUtf16(known.name) ||
            program == QString::fromUtf16(known.target))
            return lookOf(known.variant);
    }
    return std::nullopt;
}

QString programNames()
{
    QStringList names;
    for (const ProgramLook& known : ProgramLooks)
        names << QString::fromUtf16(known.name);
    return names.join(QStringLiteral(", "));
}

// Returns the check's report in every case; the page's path is set only once the page has been
// written.
Preview previewArgument(const QString& argument, const QString& folder, const QList<Look>& looks,
                        QSet<QString>& takenNames)
{
    TestPlace place;
    Preview preview;
    const QFileInfo named(argument);
    if (argument == u"-") {
        // Standard input can be read just once, while the check, the plan and the walks each need
        // the test, so it is saved to a file first.
        place.copy.emplace();
        const QString copy = QDir(place.copy->path()).filePath(TestFileName);
        if (!copyStandardInput(copy)) {
            preview.report =
                unreadablePath(StandardInputName, QStringLiteral("стандартный ввод не читается"));
            return preview;
        }
        // The copy is checked under the name of standard input, so findings do not show a
        // temporary path.
        preview.report = checkTest(copy, StandardInputName);
        place.folder = place.copy->path();
        place.name = QStringLiteral("stdin");
    } else {
        preview.report = checkArgument(argument);
        if (preview.report.pathProblem)
            return preview;
        // An empty argument stands for the working folder and needs its own test, as isDir is
        // false for an empty path.
        if (argument.isEmpty() || named.isDir()) {
            place.folder = argument.isEmpty() ? QDir::currentPath() : argument;
            place.name = folderName(place.folder);
        } else if (named.fileName() == TestFileName) {
            place.folder = named.absolutePath();
            place.name = folderName(place.folder);
        } else {
            // The walks need a folder holding a test.txt, so a file of another name is copied
            // under that one. The page keeps the original name without its last extension:
            // "a.b.txt" gives "a.b", and ".txt" gives "test".
            place.copy.emplace();
            place.folder = place.copy->path();
            QFile::copy(argument, QDir(place.folder).filePath(TestFileName));
            place.name = named.completeBaseName().isEmpty() ? QStringLiteral("test")
                                                            : named.completeBaseName();
        }
    }
    // Catches a problem found when the copy of standard input was checked; the other branch has
    // already returned on one.
    if (preview.report.pathProblem)
        return preview;

    const QString testFile = QDir(place.folder).filePath(TestFileName);
    // Planned once, so the walks of both looks and the page share the same plan.
    const QuestionPlan plan = planQuestions(testFile);
    // Has to come before the walks, which put their pictures here: cleaning afterwards would
    // delete them.
    const QDir page = pageFolder(folder, place.name, takenNames);
    QList<LookWalk> walks;
    for (const Look& look : looks)
        walks << LookWalk{look.name, look.programs,
                          walkScreens(place.folder, look.variant, look.prefix, page, plan)};

    // QSaveFile puts the page in place only on commit, so a failed write leaves no half-written
    // page.
    QSaveFile file(page.filePath(PageName));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(previewPage(preview.report, plan, walks).toUtf8());
        if (file.commit())
            preview.page = page.filePath(PageName);
    }
    return preview;
}

// The environment is used only where the browser is started through xdg-open. True there means
// that the opener was started, not that the page was shown.
bool openInBrowser(const QString& page, const QProcessEnvironment& desktop)
{
#ifdef Q_OS_WIN
    Q_UNUSED(desktop);
    // fromLocalFile builds a proper file address from a path, with spaces and drive letters
    // handled.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
#else
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({page});
    opener.setProcessEnvironment(desktop);
    return opener.startDetached();
#endif
}
