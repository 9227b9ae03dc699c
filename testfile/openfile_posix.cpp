/*
 * Opens the test file through system calls, so that each cause of failure can get its own error.
 * openTestFile() splits the path with placeOf(), looks the name up without following links, and
 * turns to caseVariants() when it finds nothing. It then opens a descriptor, checks the opened
 * object itself and hands the descriptor to the QFile. The decoding helpers make text to show and
 * compare, while the opening works on the bytes of names.
 */
#include "openfile.h"

#include "testerror.h"

#include <QDir>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray workingFolderBytes()
{
    // Given no buffer, getcwd() allocates one that fits the name, and the unique_ptr frees it with
    // free(), as malloc'ed memory needs.
    const std::unique_ptr<char, decltype(&std::free)> name(getcwd(nullptr, 0), &std::free);
    return name ? QByteArray(name.get()) : QByteArray(".");
}

// The locale's character set; the plain C locale's ASCII is taken as UTF-8,
// as Qt itself takes it.
QStringDecoder localeDecoder()
{
    const QByteArray codeset = nl_langinfo(CODESET);
    if (codeset != "ANSI_X3.4-1968" && codeset != "ASCII") {
        // Stateless makes a character cut off at the end of the input an error at once, instead of
        // keeping its bytes for the next call. shownName() relies on this when it tries ever
        // longer pieces.
        QStringDecoder decoder(codeset.constData(), QStringConverter::Flag::Stateless);
        if (decoder.isValid())
            return decoder;
    }
    return QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
}

// Decodes a name, writing each byte that is no character of the decoder's
// set as \xNN.
QString shownName(QByteArrayView bytes, QStringDecoder& decoder)
{
    QString whole = decoder.decode(bytes);
    if (!decoder.hasError())
        return whole;
    constexpr qsizetype LongestCharacter = 4;
    QString shown;
    for (qsizetype position = 0; position < bytes.size();) {
        qsizetype length = 1;
        QString character;
        // Takes the shortest piece that decodes without error. In UTF-8 the bytes 61 FF give "a"
        // at length 1, while FF fails at every length tried and is written as \xFF. Each try
        // starts with resetState(), so that the error of the last one does not count against it.
        for (; length <= LongestCharacter && position + length <= bytes.size(); ++length) {
            decoder.resetState();
            character = decoder.decode(bytes.sliced(position, length));
            if (!decoder.hasError())
                break;
        }
        // The loop ran past one of its limits, so no piece starting here decoded. One byte is
        // written out and the search resumes at the next.
        if (length > LongestCharacter || position + length > bytes.size()) {
            // toUpper() is for the hex digits but also turns the x into X, which replace() puts
            // back; hex digits hold no X of their own.
            shown += QStringLiteral("\\x%1")
                         .arg(uint(uchar(bytes[position])), 2, 16, QChar(u'0'))
                         .toUpper()
                         .replace(u'X', u'x');
            ++position;
        } else {
            shown += character;
            position += length;
        }
    }
    return shown;
}

// Changes only the bytes A to Z, whatever the locale, so the bytes of a multi-byte UTF-8 character
// stay as they are.
char lowerLatin(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? char(byte - 'A' + 'a') : byte;
}

bool sameIgnoringLatinCase(QByteArrayView one, QByteArrayView other)
{
    // The sizes must be compared first, because std::equal() reads as many bytes from other as one
    // has.
    return one.size() == other.size() &&
           std::equal(one.begin(), one.end(), other.begin(),
                      [](char a, char b) { return lowerLatin(a) == lowerLatin(b); });
}

// The names in folder that differ from name only in the case of Latin
// letters, sorted.
QList<QByteArray> caseVariants(const QByteArray& folder, QByteArrayView name)
{
    QList<QByteArray> variants;
    const auto closeFolder = [](DIR* entries) { closedir(entries); };
    const std::unique_ptr<DIR, decltype(closeFolder)> entries(opendir(folder.constData()),
                                                              closeFolder);
    if (!entries)
        return variants;
    while (const dirent* entry = readdir(entries.get())) {
        if (sameIgnoringLatinCase(entry->d_name, name))
            variants.append(entry->d_name);
    }
    // readdir() promises no order; sorting makes an error that lists the names read the same each
    // time.
    std::sort(variants.begin(), variants.end());
    return variants;
}

struct Place {
    QByteArray folder; // as the system takes it: "." for the working folder
    QByteArray name;
    QString shownFolderPrefix; // the path's text up to its file name
};

Place placeOf(const QString& path)
{
    // "data/test.txt" gives the folder "data", the name "test.txt" and the prefix "data/". Without
    // a slash the position is -1, so the whole path is the name and the prefix is empty. For
    // "/test.txt" max() keeps the one slash, since an empty folder would not mean the root.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder =
        slash < 0 ? QStringLiteral(".") : path.left(std::max<qsizetype>(slash, 1));
    const bool working =
        folder == u"." || folder == workingFolderText() || folder == QDir::currentPath();
    return {working ? QByteArray(".") : QFile::encodeName(folder),
            QFile::encodeName(path.sliced(slash + 1)), path.left(slash + 1)};
}

// isLink tells what lstat() saw under the name: if that was a link, ENOENT from open() means that
// its target is missing.
[[noreturn]] void throwOpenError(int error, const QString& path, bool isLink)
{
    switch (error) {
    case ENOENT:
        throw isLink ? TestError::brokenLink(path) : TestError::fileNotFound(path);
    case ELOOP:
        throw TestError::linkLoop(path);
    case EACCES:
    case EPERM:
        throw TestError::fileNotReadable(path);
    case ENXIO:
        throw TestError::notARegularFile(path);
    default:
        throw TestError::cannotOpen(path);
    }
}

} // namespace

QString workingFolderText()
{
    QStringDecoder decoder = localeDecoder();
    return shownName(workingFolderBytes(), decoder);
}

QString openTestFile(QFile& file, const QString& path)
{
    const Place place = placeOf(path);
    QByteArray name = place.name;
    QString shownPath = path;
    // Captures name by reference, so once name is set to a case variant, target() leads to that
    // variant.
    const auto target = [&] { return place.folder + '/' + name; };

    struct stat entry {};
    // lstat() looks at a link itself, so a link to nothing counts as found here and is reported as
    // broken when open() fails.
    if (lstat(target().constData(), &entry) != 0) {
        if (errno == EACCES)
            throw TestError::folderNotEnterable(path);
        if (errno != ENOENT && errno != ENOTDIR)
            throw TestError::cannotOpen(path);
        const QList<QByteArray> variants = caseVariants(place.folder, place.name);
        if (variants.isEmpty())
            throw TestError::fileNotFound(path);
        QStringDecoder decoder = localeDecoder();
        QStringList shownVariants;
        for (const QByteArray& variant : variants)
            shownVariants.append(shownName(variant, decoder));
        if (variants.size() > 1)
            throw TestError::severalCaseVariants(path, shownVariants);
        name = variants.first();
        shownPath = place.shownFolderPrefix + shownVariants.first();
        // Fills entry for the variant, which isLink below depends on, and catches a file that
        // vanished after the folder was listed.
        if (lstat(target().constData(), &entry) != 0)
            throw TestError::fileNotFound(shownPath);
    }
    const bool isLink = S_ISLNK(entry.st_mode);

    // Not blocking: a named pipe in the file's place must not hang the
    // program. The flag changes nothing for the regular file read afterwards.
    const int descriptor =
        ::open(target().constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        throwOpenError(errno, shownPath, isLink);
    // Checked through the descriptor rather than the path, so the answer holds for the very file
    // opened even if the name is replaced meanwhile. Zeroed first: when fstat() fails the mode is
    // no folder's, and the error is notARegularFile().
    struct stat opened {};
    if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        if (S_ISDIR(opened.st_mode))
            throw TestError::fileIsFolder(shownPath);
        throw TestError::notARegularFile(shownPath);
    }
    // From here on the QFile owns the descriptor and closes it.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw TestError::cannotOpen(shownPath);
    }
    return shownPath;
}
