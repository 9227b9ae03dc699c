#pragma once

#include "answer.h"
#include "blockkind.h"
#include "linesource.h"
#include "testerror.h"

#include <QString>
#include <QStringView>

#include <optional>

// Reads a test file strictly forward: the title, the introduction, then one
// question text and its answers at a time, exactly when the form needs them.
// The lines come from a LineSource, which reads the file a block at a time,
// so memory holds one block and the text being joined, never the whole file.
// It knows nothing about questions as a whole: how many answers a question
// may have and what a score is worth are decided where answers are stored.
//
// Every read first makes sure the opened file has not changed since it was
// opened, so that a test is never made of two versions of its file.
//
// Fixed name: the form's design names the reader TestReader; keep it.
class TestReader {
public:
    using Encoding = LineSource::Encoding;
    using LineEndings = LineSource::LineEndings;
    using LineEndingCounts = LineSource::LineEndingCounts;

    // blockSize is how many bytes are read from the file at a time.
    explicit TestReader(qsizetype blockSize = TextDecoder::DefaultBlockSize);

    // Opens the file at path for reading; throws FileNotFound or
    // FileUnreadable.
    void open(const QString& path);

    QString readTitle();
    QString readIntro(); // joined with CR LF after every line
    // Joined with a space after every line, into text, which is empty.
    void readQuestionText(QString& text);
    QString readQuestionText()
    {
        QString text;
        readQuestionText(text);
        return text;
    }
    // Joined with a space after every line, into an answer made where it is
    // kept: a copy of it would cost more than its reading.
    void readAnswer(Answer& answer);
    Answer readAnswer()
    {
        Answer answer;
        readAnswer(answer);
        return answer;
    }

    // True when nothing but line endings, spaces and tabs remains. Consumes
    // nothing: a question that does follow reads those lines as usual.
    bool atEnd();
    // The same answer, found by reading about bytes of the file at most
    // beyond one block, so that a click waits little whatever follows the
    // last question; none while it is not yet known: asked again (between
    // events), it goes on from there.
    std::optional<bool> atEndWithin(qint64 bytes);
    // Whether the file is found unchanged, looking at it as every read does
    // but reading again about bytes at most of what is known: false while
    // the comparison of a file whose time moved goes on; throws fileChanged.
    bool unchangedWithin(qint64 bytes) { return m_lines.checkUnchangedWithin(bytes); }
    // Whether the next question, its text and its answers to the last one's
    // dot line, is decoded, so that reading it reads no more of the file;
    // decodes about bytes more at most to get there. line() is empty after
    // it until the next read.
    bool questionDecodedWithin(qint64 bytes)
    {
        lineBuffer = {};
        return m_lines.dotLinesAheadWithin(2, bytes);
    }

    // Looks at up to bytes more of the file ahead of what is read, so that a
    // change anywhere in it stops the test (TextDecoder::digestAhead); false
    // once the whole file has been looked at.
    bool digestAhead(qint64 bytes) { return m_lines.digestAhead(bytes); }

    void close();

    // The line read last, valid until the next read.
    QStringView line() const { return lineBuffer; }
    // The line read last, for reporting an error found in it.
    Location location() const;

    // Of the block read last, or being read when the file ended: its first
    // line that is not blank (0: none), where an unfinished question is
    // reported.
    int blockTextStart() const { return m_textStart; }
    // That line, in the text the block was joined into.
    QStringView blockTextStartLine(const QString& text) const
    {
        return QStringView(text).sliced(m_textStartOffset, m_textStartLength);
    }
    // Of the same block: in an introduction or a question text, its first
    // line that begins with a comma; in any block, its first line whose
    // marker stands after blanks.
    const SlipLine& commaLineInText() const { return m_commaLineInText; }
    const SlipLine& misplacedMarker() const { return m_misplacedMarker; }
    const QString& path() const { return m_lines.path(); }

    // What testcheck and the reader's tests read of a file beyond the form's
    // errors; the form uses none of these (nor QuestionText's copy of the
    // second). The line read last; in the introduction or the question text
    // read last, its first line that looks like an answer's ending, a comma
    // and a digit (0: none); the encoding and the line endings, and the
    // endings of the lines read so far, by kind.
    int lineNumber() const { return m_lines.lineNumber(); }
    int answerEndingInText() const { return m_answerEndingInText; }
    Encoding encoding() const { return m_lines.encoding(); }
    LineEndings lineEndings() const { return m_lines.lineEndings(); }
    const LineEndingCounts& lineEndingCounts() const { return m_lines.lineEndingCounts(); }

private:
    void readBlock(const BlockRule& rule, QString& text);
    void noteSlip(const BlockRule& rule);
    SlipLine slipAt(qsizetype marker) const;
    bool readLine();

    LineSource m_lines;
    // The line read last, a view into the line source's text: lines are
    // never copied, only appended to the text being joined.
    QStringView lineBuffer;
    bool m_checkedSinceRead = false; // by atEnd(), with no line read after it
    int m_textStart = 0;
    qsizetype m_textStartOffset = 0; // where that line stands in the block's text
    qsizetype m_textStartLength = 0;
    int m_answerEndingInText = 0;
    SlipLine m_commaLineInText;
    SlipLine m_misplacedMarker;
};
