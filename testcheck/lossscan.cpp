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

bool isLatinUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isLatinLower(QChar c)
{
    return c >= u'a' && c <= u'z';
}

// Whether text, up to a "?", is written as a chemical formula: element
// symbols (a Latin capital, maybe a small letter), each maybe with digits,
// as "CH", "H2O" or "NaCl". A "?" right after one is a lost subscript or
// charge, "CH?" for "CH₄", not a question about a word.
bool endsFormula(QStringView word)
{
    if (word.isEmpty() || !isLatinUpper(word.front()))
        return false;
    for (qsizetype i = 1; i < word.size(); ++i) {
        const QChar c = word[i];
        const bool symbolLetter = isLatinLower(c) && isLatinUpper(word[i - 1]);
        if (!isLatinUpper(c) && !symbolLetter && !c.isDigit())
            return false;
    }
    return true;
}

// The word around the first run of "?" that stands between two letters or
// right after a formula.
std::optional<QString> wordWithLostCharacter(QStringView text)
{
    for (qsizetype i = text.indexOf(u'?'); i >= 0; i = text.indexOf(u'?', i)) {
        qsizetype end = i;
        while (end < text.size() && text[end] == u'?')
            ++end;
        qsizetype from = i;
        while (from > 0 && isWordCharacter(text[from - 1]) && text[from - 1] != u'?')
            --from;
        const bool betweenLetters =
            i > 0 && end < text.size() && text[i - 1].isLetter() && text[end].isLetter();
        const bool afterFormula = (end == text.size() || !text[end].isLetterOrNumber()) &&
                                  endsFormula(text.sliced(from, i - from));
        if (betweenLetters || afterFormula) {
            from = std::max(from, i - WordReach);
            qsizetype to = end;
            while (to < text.size() && to - end < WordReach && isWordCharacter(text[to]))
                ++to;
            return text.sliced(from, to - from).toString();
        }
        i = end;
    }
    return std::nullopt;
}

} // namespace

Losses findLosses(const QString& path, qsizetype kept)
{
    LineSource lines(TextDecoder::DefaultBlockSize, TextDecoder::CtrlZ::IsText,
                     TextDecoder::Invalid::AsNul);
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
        // Only Windows-1251 shows an unassigned byte as U+FFFD.
        const bool eightBit = lines.encoding() == TextDecoder::Encoding::Windows1251;
        const bool replacement = read.contains(QChar::ReplacementCharacter);
        if ((eightBit ? replacement : read.contains(QChar(u'\0'))) &&
            losses.unassignedCount++ < kept)
            losses.unassignedLines << lines.lineNumber();
        if (!eightBit && replacement && losses.replacementCount++ < kept)
            losses.replacementLines << lines.lineNumber();
        if (std::optional<QString> word = wordWithLostCharacter(read)) {
            if (losses.questionMarkCount++ < kept)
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
