#include "lossscan.h"

#include "characters.h"
#include "linesource.h"
#include "unitclass.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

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

// Closing brackets and quotes, which may follow a question mark.
bool isClosing(QChar c)
{
    return std::u16string_view(u")]}»\"'”’").find(c.unicode()) != std::u16string_view::npos;
}

// A "?" that may stand for a lost character, and the word around it.
struct Candidate {
    QString word;
    bool atLineEnd; // nothing but closing brackets, quotes and blanks follows it
};

// The first run of "?" in text that stands for a lost character rather than
// a question mark: one between two letters or digits ("CH?OH", "5?3"), or
// one right after a formula ("CH?") that ends no sentence, as one followed
// by a capital Cyrillic letter does. One after a formula at the end of the
// line is a question mark if its line ends its block, which only the next
// line tells.
std::optional<Candidate> lostCharacterIn(QStringView text)
{
    for (qsizetype i = text.indexOf(u'?'); i >= 0; i = text.indexOf(u'?', i)) {
        qsizetype end = i;
        while (end < text.size() && text[end] == u'?')
            ++end;
        qsizetype from = i;
        while (from > 0 && isWordCharacter(text[from - 1]) && text[from - 1] != u'?')
            --from;
        const bool betweenWordCharacters = i > 0 && end < text.size() &&
                                           text[i - 1].isLetterOrNumber() &&
                                           text[end].isLetterOrNumber();
        const bool afterFormula = (end == text.size() || !text[end].isLetterOrNumber()) &&
                                  endsFormula(text.sliced(from, i - from));
        qsizetype next = end;
        while (next < text.size() && (isClosing(text[next]) || isBlank(text[next].unicode())))
            ++next;
        const bool atLineEnd = next == text.size();
        const bool beforeSentence =
            !atLineEnd && text[next].isUpper() && text[next].script() == QChar::Script_Cyrillic;
        if (betweenWordCharacters || (afterFormula && !beforeSentence)) {
            from = std::max(from, i - WordReach);
            qsizetype to = end;
            while (to < text.size() && to - end < WordReach && isWordCharacter(text[to]))
                ++to;
            return Candidate{text.sliced(from, to - from).toString(),
                             !betweenWordCharacters && atLineEnd};
        }
        i = end;
    }
    return std::nullopt;
}

// How Russian the letters of a Windows-1251 file read, and how Russian
// they would read in KOI8-R, counted as their most common small letters:
// KOI8-R has its small letters where Windows-1251 has its capitals.
class Koi8rTest {
public:
    // Counts each letter, the commonness of each taken at the end.
    void add(QStringView text)
    {
        for (const QChar c : text)
            ++m_counts[std::min<unsigned>(c.unicode() - 0x410u, Letters)];
    }
    bool looksKoi8r() const
    {
        static constexpr QStringView Koi8rLetters =
            u"юабцдефгхийклмнопярстужвьызшэщчъЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ";
        long long letters = 0;
        long long asWindows1251 = 0;
        long long asKoi8r = 0;
        for (unsigned letter = 0; letter < Letters; ++letter) {
            letters += m_counts[letter];
            asWindows1251 += isCommon(QChar(char16_t(0x410 + letter))) ? m_counts[letter] : 0;
            asKoi8r += isCommon(Koi8rLetters[letter]) ? m_counts[letter] : 0;
        }
        return letters >= 8 && asKoi8r > 2 * asWindows1251;
    }

private:
    static constexpr unsigned Letters = 0x40; // U+0410 to U+044F

    // Whether c, a letter of U+0410 to U+044F, is one of the ten commonest
    // small letters of Russian text: о е а и н т с р в л.
    static bool isCommon(QChar c)
    {
        static constexpr auto Common = [] {
            std::array<bool, Letters> common{};
            for (const char16_t letter : std::u16string_view(u"оеаинтсрвл"))
                common[letter - 0x410] = true;
            return common;
        }();
        return Common[c.unicode() - 0x410];
    }

    std::array<long long, Letters + 1> m_counts{}; // the last: any other character
};

// Whether a line ends the block of the text line before it: a dot line
// ends every block, a comma line an answer.
bool endsBlock(QStringView line)
{
    return line.startsWith(u'.') || line.startsWith(u',');
}

} // namespace

std::optional<QString> mixedWordIn(QStringView text)
{
    constexpr quint8 Both = UnitClass::Latin | UnitClass::Cyrillic;
    const UnitClasses& classes = unitClasses();
    const auto isLetter = [&](QChar c) { return classes[c.unicode()] & UnitClass::Letter; };
    for (qsizetype i = 0; i < text.size();) {
        if (!isLetter(text[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        quint8 word = 0;
        for (; end < text.size() && isLetter(text[end]); ++end)
            word |= classes[text[end].unicode()];
        if ((word & Both) == Both)
            return text.sliced(i, std::min(end - i, 2 * WordReach)).toString();
        i = end;
    }
    return std::nullopt;
}

Losses findLosses(const QString& path, qsizetype kept, const LossProgress& progress)
{
    LineSource lines(TextDecoder::DefaultBlockSize, TextDecoder::CtrlZ::IsText,
                     TextDecoder::Invalid::AsNul);
    lines.open(path);
    Losses losses;
    bool droppedNonBlank = false;
    // A "?" after a formula at the end of a line, until a line that is not
    // blank tells whether the block ends there.
    std::optional<LostCharacter> atLineEnd;
    Koi8rTest koi8r;
    const UnitClasses& classes = unitClasses();
    const auto keep = [&](LostCharacter lost) {
        if (losses.questionMarkCount++ < kept)
            losses.questionMarks << std::move(lost);
    };
    while (lines.next()) {
        const QStringView line = lines.line();
        if (atLineEnd && !isBlankOrCtrlZ(line)) {
            if (!endsBlock(line))
                keep(*std::move(atLineEnd));
            atLineEnd.reset();
        }
        if (losses.dropped) {
            droppedNonBlank = droppedNonBlank || !isBlankOrCtrlZ(line);
            ++losses.dropped->linesAfter;
            continue;
        }
        const quint8 inLine = classesIn(classes, line);
        const qsizetype ctrlZ =
            inLine & UnitClass::CtrlZ
                ? std::ranges::find(line, QChar(char16_t(CtrlZByte))) - line.begin()
                : -1;
        const QStringView read = ctrlZ < 0 ? line : line.first(ctrlZ);
        const quint8 inRead = ctrlZ < 0 ? inLine : classesIn(classes, read);
        // Only Windows-1251 shows an unassigned byte as U+FFFD.
        const bool eightBit = lines.encoding() == TextDecoder::Encoding::Windows1251;
        const bool replacement = inRead & UnitClass::Replacement;
        if ((eightBit ? replacement : (inRead & UnitClass::Nul) != 0) &&
            losses.unassignedCount++ < kept)
            losses.unassignedLines << lines.lineNumber();
        if (!eightBit && replacement && losses.replacementCount++ < kept)
            losses.replacementLines << lines.lineNumber();
        if (eightBit)
            koi8r.add(read);
        constexpr quint8 BothScripts = UnitClass::Latin | UnitClass::Cyrillic;
        if ((inRead & BothScripts) == BothScripts) {
            if (std::optional<QString> word = mixedWordIn(read);
                word && losses.mixedWordCount++ < kept)
                losses.mixedWords << LostCharacter{lines.lineNumber(), std::move(*word)};
        }
        std::optional<Candidate> found =
            inRead & UnitClass::QuestionMark ? lostCharacterIn(read) : std::nullopt;
        if (found) {
            LostCharacter lost{lines.lineNumber(), std::move(found->word)};
            // The title is a block of one line; a Ctrl-Z ends the last.
            if (!found->atLineEnd)
                keep(std::move(lost));
            else if (lines.lineNumber() > 1 && ctrlZ < 0)
                atLineEnd = std::move(lost);
        }
        if (ctrlZ >= 0) {
            atLineEnd.reset(); // the reader's file ends here, and so does its block
            const bool restOfLine = !isBlankOrCtrlZ(line.sliced(ctrlZ + 1));
            losses.dropped = DroppedText{.line = lines.lineNumber(), .restOfLine = restOfLine};
            droppedNonBlank = restOfLine;
            if (progress) // nothing after it is kept
                progress(losses, std::numeric_limits<int>::max());
        } else if (progress && lines.lineNumber() % LossProgressLines == 0) {
            // A "?" that waits for its block's end is not final yet.
            progress(losses, atLineEnd ? atLineEnd->line - 1 : lines.lineNumber());
        }
    }
    if (!droppedNonBlank)
        losses.dropped.reset();
    losses.looksKoi8r = koi8r.looksKoi8r();
    return losses;
}
