#pragma once

#include "textdecoder.h"

#include <QString>
#include <QStringView>

#include <optional>

// The lines of a test file, numbered from 1, read strictly forward. The text
// comes from a TextDecoder, which also settles the file's line-ending rule;
// this splits it into lines by that rule and counts the endings it passes.
// It knows nothing of what the lines mean.
//
// A line is a view into the decoded text, valid until the next call of
// next(); nothing is copied. However long a line is, its characters are
// looked at a bounded number of times.
class LineSource {
public:
    using Encoding = TextDecoder::Encoding;
    using LineEndings = TextDecoder::LineEndings;
    struct LineEndingCounts {
        int crLf = 0;
        int lf = 0;
        int cr = 0;
    };

    // blockSize is how many bytes are read from the file at a time.
    explicit LineSource(qsizetype blockSize = TextDecoder::DefaultBlockSize,
                        TextDecoder::CtrlZ ctrlZ = TextDecoder::CtrlZ::EndsFile,
                        TextDecoder::Invalid invalid = TextDecoder::Invalid::AsReplacement);

    // Opens the file at path; throws as openTestFile does.
    void open(const QString& path);
    void close();

    // Moves on to the next line; false when the file holds no more.
    bool next();
    QStringView line() const { return m_line; }
    // The current line followed by suffix, as a string of its own; the line
    // then views that string. A line that fills most of the decoded text, as
    // a line longer than a block does, is handed over in the room it is in
    // instead of copied, so that it is held once.
    QString takeLine(QStringView suffix);
    int lineNumber() const { return m_lineNumber; }

    // True when nothing but line endings, spaces and tabs remains. Consumes
    // nothing, and the current line stays valid.
    bool onlyBlanksRemain();
    // The same answer, reading about bytes at most beyond one block (see
    // TextDecoder::restIsBlankWithin); none while not yet known.
    std::optional<bool> onlyBlanksRemainWithin(qint64 bytes);

    // Whether the text decoded ahead of the current line holds count more
    // whole lines that begin with a dot, decoding about bytes more of the
    // file at most to find them; true too once the file has nothing more.
    // Asked again, it goes on from where it was. The current line is
    // dropped: call next() before using line() again.
    bool dotLinesAheadWithin(int count, qint64 bytes);
    // How much of that text stands before the first of them, with its
    // line endings; 0 when it is not known.
    qsizetype textBeforeDotLineAhead() const
    {
        return m_aheadOf == m_lineNumber && m_aheadDots > 0 ? m_aheadFirstDot : 0;
    }
    // Gives back the room of a long text decoded ahead once it is read,
    // keeping what follows it and the current line.
    void giveBackReadRoom();

    // Throws fileChanged when the file was changed since it was opened.
    void checkUnchanged() { m_decoder.checkUnchanged(); }
    bool checkUnchangedWithin(qint64 bytes) { return m_decoder.checkUnchangedWithin(bytes); }
    bool digestAhead(qint64 bytes) { return m_decoder.digestAhead(bytes); }

    const QString& path() const { return m_decoder.path(); }
    Encoding encoding() const { return m_decoder.encoding(); }
    LineEndings lineEndings() const { return m_decoder.lineEndings(); }
    const LineEndingCounts& lineEndingCounts() const { return m_endingCounts; }

private:
    bool takeLine();
    bool takeLfLine();
    bool takeLineOfAnyEnding();
    void take(QStringView line, qsizetype next);
    bool decodeMore();
    bool lookAheadForDotLines(int count);
    std::optional<qsizetype> lineInText() const;

    TextDecoder m_decoder;
    QString m_text;          // decoded text from the current line on
    qsizetype m_textPos = 0; // where the next line starts
    qsizetype m_scanPos = 0; // how far the next line's end was looked for
    QStringView m_line;
    int m_lineNumber = 0;
    LineEndingCounts m_endingCounts;
    // How far dotLinesAheadWithin looked ahead of the line numbered
    // m_aheadOf: the dot lines it found, the next line's start and how far
    // that line's end was looked for, as offsets from m_textPos.
    int m_aheadOf = -1;
    int m_aheadDots = 0;
    qsizetype m_aheadLine = 0;
    qsizetype m_aheadScan = 0;
    qsizetype m_aheadFirstDot = 0;
};
