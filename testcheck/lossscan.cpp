#include "lossscan.h"

#include "characters.h"
#include "linesource.h"

#include <algorithm>

namespace {

constexpr qsizetype WordReach = 24; // characters quoted on each side of a "?"

// Blank but for Ctrl-Z characters, which the programs would not show either.
bool isBlankOrCtrlZ(QStringView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return isBlank(c.unicode()) || c == char16_t(CtrlZByte); });
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'?';
}

// The word around the first run of "?" that stands between two letters.
std::optional<QString> wordWithLostCharacter(QStringView text)
{
    for (qsizetype i = text.indexOf(u'?'); i > 0; i = text.indexOf(u'?', i)) {
        qsizetype end = i;
        while (end < text.size() && text[end] == u'?')
            ++end;
        if (end < text.size() && text[i - 1].isLetter() && text[end].isLetter()) {
            qsizetype from = i - 1;
            while (from > 0 && i - from < WordReach && isWordCharacter(text[from - 1]))
                --from;
            qsizetype to = end + 1;
            while (to < text.size() && to - end < WordReach && isWordCharacter(text[to]))
                ++to;
            return text.sliced(from, to - from).toString();
        }
        i = end;
    }
    return std::nullopt;
}

} // namespace

Losses findLosses(const QString& path, TestReader::Encoding readerEncoding)
{
    const bool eightBit = readerEncoding == TestReader::Encoding::Windows1251 ||
                          readerEncoding == TestReader::Encoding::Undecided;
    LineSource lines(TextDecoder::DefaultBlockSize, TextDecoder::CtrlZ::IsText);
    lines.open(path);
    Losses losses;
    bool droppedNonBlank = false;
    while (lines.next()) {
        const QStringView line = lines.line();
        if (losses.dropped) {
            droppedNonBlank = droppedNonBlank || !isBlankOrCtrlZ(line);
            ++losses.dropped->linesAfter;
            continue;
        }
        const qsizetype ctrlZ = line.indexOf(QChar(char16_t(CtrlZByte)));
        const QStringView read = ctrlZ < 0 ? line : line.first(ctrlZ);
        if (read.contains(QChar::ReplacementCharacter))
            losses.unassignedLines << lines.lineNumber();
        if (eightBit) {
            if (std::optional<QString> word = wordWithLostCharacter(read))
                losses.questionMarks << LostCharacter{lines.lineNumber(), *word};
        }
        if (ctrlZ >= 0) {
            const bool restOfLine = !isBlankOrCtrlZ(line.sliced(ctrlZ + 1));
            losses.dropped = DroppedText{.line = lines.lineNumber(), .restOfLine = restOfLine};
            droppedNonBlank = restOfLine;
        }
    }
    if (!droppedNonBlank)
        losses.dropped.reset();
    return losses;
}
