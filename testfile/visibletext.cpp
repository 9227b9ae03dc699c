/*
 * Builds the shown text in one pass over the code points, appending for each either itself or a
 * visible sign. A scan before the pass settles whether the result is wrapped in an isolate of its
 * own. A running count of the isolates the text has opened then settles how an end of isolate is
 * treated and how many ends are added.
 */
#include "visibletext.h"

#include <QList>

#include <algorithm>

namespace {

// Left-to-right letters and European digits do not count, so a plain Latin or Cyrillic text gains
// no invisible characters.
bool turnsDirection(char32_t character)
{
    switch (QChar::direction(character)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

QString codePointName(char32_t character)
{
    // arg() writes hex digits in lower case, hence toUpper: 0x9f gives "[U+009F]".
    return QStringLiteral("[U+%1]").arg(uint(character), 4, 16, QChar(u'0')).toUpper();
}

constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

} // namespace

QString visibleText(QStringView text, TextCut cut)
{
    const QList<uint> codePoints = text.toUcs4();
    const bool isolate = std::any_of(codePoints.begin(), codePoints.end(),
                                     [](uint character) { return turnsDirection(character); });
    QString shown;
    shown.reserve(text.size() + 8);
    if (isolate)
        shown += QChar(FirstStrongIsolate);
    // Leaves out the wrapping isolate, so a stray end of isolate meets 0 here and cannot close the
    // wrapper.
    int openIsolates = 0;
    for (const uint character : codePoints) {
        if (character < 0x20) {
            // The pictures stand in code order: a tab, 0x09, becomes 0x2409.
            shown += QChar(char16_t(0x2400 + character)); // the Control Pictures block
        } else if (character == 0x7F) {
            shown += QChar(char16_t(0x2421));
        } else if (QChar::category(character) == QChar::Other_Control || character == 0x2028 ||
                   character == 0x2029) {
            shown += codePointName(character);
        } else if (character == PopDirectionalIsolate && openIsolates == 0) {
            shown += codePointName(character);
        } else {
            const QChar::Direction direction = QChar::direction(character);
            if (direction == QChar::DirLRI || direction == QChar::DirRLI ||
                direction == QChar::DirFSI)
                ++openIsolates;
            else if (direction == QChar::DirPDI)
                --openIsolates;
            shown += QStringView(QChar::fromUcs4(character));
        }
    }
    if (cut == TextCut::Opening)
        shown += u'…';
    // The one extra end closes the wrapper: two isolates left open give three ends.
    if (isolate)
        shown += QString(openIsolates + 1, QChar(PopDirectionalIsolate));
    return shown;
}
