#pragma once

#include "answer.h"
#include "blockkind.h"
#include "testerror.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// Reads a test file strictly forward: the title, the introduction, then one
// question text and its answers at a time, exactly when the form needs them.
// It reads the file in blocks and decodes a block at a time, so memory holds
// one block and the text being joined, never the whole file. It knows nothing
// about questions as a whole: how many answers a question may have and what a
// score is worth are decided where answers are stored.
//
// The encoding is Windows-1251 unless the file starts with the UTF-8 byte
// order mark or the first line holding a non-ASCII byte is valid UTF-8. An LF
// ends a line, dropping one CR right before it; a lone CR ends a line only in
// a file whose first line ending is a lone CR. A Ctrl-Z byte ends the file.
class TestReader {
public:
    enum class Encoding { Undecided, Utf8, Windows1251 };
    enum class LineEndings { Undecided, Lf, Cr };
    struct LineEndingCounts {
        int crLf = 0;
        int lf = 0;
        int cr = 0;
    };

    // Opens the file at path for reading; throws FileNotFound, FileUnreadable
    // or UnsupportedEncoding.
    void open(const QString& path);

    QString readTitle();
    QString readIntro();        // joined with CR LF after every line
    QString readQuestionText(); // joined with a space after every line
    Answer readAnswer();        // joined with a space after every line

    // True when nothing but line endings, spaces and tabs remains. Consumes
    // nothing: a question that does follow reads those lines as usual.
    bool atEnd();

    void close();

    // The line read last, for reporting an error found in it.
    Location location() const;
    Encoding encoding() const { return m_encoding; }
    LineEndings lineEndings() const { return m_lineEndings; }
    // The endings of the lines read so far, by kind.
    const LineEndingCounts& lineEndingCounts() const { return m_endingCounts; }

private:
    QString readBlock(const BlockRule& rule);
    bool readLine();
    qsizetype lineEndFrom(qsizetype position) const;
    bool decodeNextBatch();
    qsizetype batchEnd();
    bool decideLineEndings();
    void decideEncoding(QByteArrayView batch);
    void readRawChunk();
    bool restOfFileIsBlank();

    QString m_path;
    QFile m_file;
    Encoding m_encoding = Encoding::Undecided;
    LineEndings m_lineEndings = LineEndings::Undecided;
    QStringDecoder m_decoder;

    QByteArray m_raw; // bytes read but not yet decoded
    bool m_rawEnded = false;
    QString m_text; // the decoded batch, whole lines only
    qsizetype m_textPos = 0;

    // The line read last, a view into m_text: lines are never copied, only
    // appended to the text being joined.
    QStringView lineBuffer;
    int m_lineNumber = 0;
    LineEndingCounts m_endingCounts;
};
