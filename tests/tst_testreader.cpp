/*
 * Checks how test files are read, decoded, watched for changes and digested, by writing small
 * files into a TestFolder and reading them back through TestReader, QuestionReader or TextDecoder.
 * Table-driven cases mostly go through transcript(), which turns a whole reading, errors included,
 * into one string that a row can state in advance. The row builders are plain functions, so the
 * same files serve the test that compares them with their expected text and
 * sameAtEveryBlockSize(), which compares small blocks with the default block. Reading follows a
 * fixed order: open, title, introduction, then question text and its answers until one is marked
 * last, then atEnd(). Tests of changed files read the first part, alter the file on disk, and go
 * on with the same reader.
 */
#include "questionreader.h"
#include "readdigest.h"
#include "testfiles.h"
#include "testreader.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

// How the transcript of a test is written: only what the form sees, or also
// the line every step ended on and what the reader found out about the file.
enum class Detail { Steps, LinesAndEncoding };

// Reads a whole test the way the form does and writes down every step, one
// line each: the title, the introduction, each question and answer (text,
// score character, ending), "end" when the reader reports the end, or the
// error with its line number.
static QString transcript(const QByteArray& bytes,
                          qsizetype blockSize = TextDecoder::DefaultBlockSize,
                          Detail detail = Detail::Steps)
{
    // The folder is declared before the reader, so it is destroyed after it and the file's folder
    // outlives its user even if an unexpected exception leaves the function.
    TestFolder folder(bytes);
    TestReader reader(blockSize);
    QStringList steps;
    // The text comes by value because replace() edits in place. Writing CR and LF as visible
    // escapes keeps a step on one line of the joined transcript, so a line ending inside an
    // introduction can't be mistaken for the border between two steps.
    auto shown = [](QString text) {
        return text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    };
    // The text is an argument, so the read that makes it has finished before this runs, and
    // location() gives the line that read ended on.
    auto step = [&](const QString& text) {
        steps << (detail == Detail::Steps
                      ? text
                      : QStringLiteral("%1@%2").arg(text).arg(reader.location().lineNumber));
    };
    // An error ends the reading but keeps the steps written so far. That is why rows can expect,
    // for example, "title:T" followed by the error outcome.
    try {
        reader.open(folder.path());
        step(QStringLiteral("title:") + shown(reader.readTitle()));
        step(QStringLiteral("intro:") + shown(reader.readIntro()));
        // Made after the title and the introduction are read, because it goes on from wherever the
        // shared reader stands.
        QuestionReader questions(reader);
        while (const std::optional<QuestionText> question = questions.nextQuestion()) {
            step(QStringLiteral("question:") + shown(question->text));
            while (const std::optional<QuestionAnswer> read = questions.nextAnswer()) {
                const Answer& answer = read->answer;
                // The arg() overload with three strings fills the places in one pass, so a "%1"
                // inside an answer's text is not replaced again. A missing score is written as
                // "none" to tell it from a score character.
                step(QStringLiteral("answer:%1|%2|%3")
                         .arg(shown(answer.text),
                              answer.scoreChar ? QString(*answer.scoreChar) : u"none"_qs,
                              answer.last ? u"last"_qs : u"more"_qs));
            }
        }
        // Added without step(), so it carries no line number even in the detailed form.
        steps << u"end"_qs;
        // After an error, reading ahead may have decided it from a line
        // that was not reached.
        if (detail == Detail::LinesAndEncoding)
            steps << QStringLiteral("encoding %1").arg(int(reader.encoding()));
    } catch (const TestError& error) {
        // Formatted by the same function pastEndAt() uses, so what a row expects and what the
        // reading gives can't differ in form alone.
        steps << errorOutcome(error);
    }
    // Stands after the catch block, so a reading that failed reports its line endings as well. The
    // encoding, in contrast, is written only when the end was reached.
    if (detail == Detail::LinesAndEncoding) {
        const TestReader::LineEndingCounts& counts = reader.lineEndingCounts();
        steps << QStringLiteral("endings %1, CR LF %2, LF %3, CR %4")
                     .arg(int(reader.lineEndings()))
                     .arg(counts.crLf)
                     .arg(counts.lf)
                     .arg(counts.cr);
    }
    reader.close();
    return steps.join(u'\n');
}

// Expected last line of a transcript whose file stops too early. The number is the line the error
// must name, counted from 1.
static QString pastEndAt(int line)
{
    return errorOutcome(TestError::Kind::InputPastEnd, line);
}

// Qt Test runs the private slots in their order of declaration. A slot named like a test with
// "_data" added fills that test's table first, and the test then runs once per row, fetching the
// columns by name.
class TestReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsTheFormat_data();
    void readsTheFormat();
    void unfinishedFileIsPastEnd_data();
    void unfinishedFileIsPastEnd();
    void decodesWindows1251AndUtf8_data();
    void decodesWindows1251AndUtf8();
    void decodesUtf16_data();
    void decodesUtf16();
    void decodesUtf8AsQtDoes();
    void decodesUtf16UnitsAnywhere_data();
    void decodesUtf16UnitsAnywhere();
    void utf16CtrlZEndsTheRestAnywhere();
    void readsLineEndings_data();
    void readsLineEndings();
    void sameAtEveryBlockSize_data();
    void sameAtEveryBlockSize();
    void readsAcrossBlocks_data();
    void readsAcrossBlocks();
    void encodingIsReported_data();
    void encodingIsReported();
    void changedInPlace_data();
    void changedInPlace();
    void changeAfterTouchStops();
    void replacedFilePlaysOn();
    void digestIsTheSameHoweverCut_data();
    void digestIsTheSameHoweverCut();
    void digestTellsEveryByte();
    void atEndConsumesNothing();
    void atEndOfAFileLookedThrough_data();
    void atEndOfAFileLookedThrough();
    void closeTwiceIsHarmless();
    void reportsMissingAndUnreadableFiles();
    void errorNamesTheLine();
    void answerErrorsQuoteTheirEnding_data();
    void answerErrorsQuoteTheirEnding();
};

// The columns of the tables of whole tests read as transcript() writes
// them; their rows are read again at every block size.
static void transcriptColumns()
{
    // Columns have to exist before the first row is added, so the _data slots call this first. The
    // names must match those fetched in compareTranscript() and sameAtEveryBlockSize().
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
}

// The rows pin down the format: the first line is the title, the introduction and the question
// each run to a line beginning with a dot, and an answer runs to a line beginning with a comma
// (more follow) or a dot (the last one). The second character of an answer's ending line is its
// score.
static void formatRows()
{
    // Question and answer lines are each followed by a space in the text read, hence "three " with
    // a space before the score. The introduction keeps its line endings instead.
    const QString sample = "title:Sample test\n"
                           "intro:Pick one answer for each question.\\r\\n\n"
                           "question:Two plus two is \n"
                           "answer:three |0|more\n"
                           "answer:four |1|more\n"
                           "answer:five |0|last\n"
                           "end";
    // Leaves out the title and the final CR LF, so that the first two rows differ in nothing but
    // that last line ending.
    const QByteArray sampleBody =
        "Pick one answer for each question.\r\n.\r\nTwo plus two is\r\n.\r\n"
        "three\r\n,0\r\nfour\r\n,1\r\nfive\r\n.0";

    QTest::newRow("sample with final CR LF") << "Sample test\r\n" + sampleBody + "\r\n" << sample;
    QTest::newRow("sample without final CR LF") << "Sample test\r\n" + sampleBody << sample;
    QTest::newRow("title beginning with a dot")
        << QByteArray(".T\r\n.\r\nq\r\n.\r\na\r\n.1")
        << "title:.T\nintro:\nquestion:q \nanswer:a |1|last\nend";
    QTest::newRow("empty introduction")
        << QByteArray("T\r\n.\r\n.\r\n.1") << "title:T\nintro:\nquestion:\nanswer:|1|last\nend";
    // An empty line does not end the introduction. It adds a CR LF of its own, so "x" is followed
    // by two of them.
    QTest::newRow("introduction with an empty line")
        << QByteArray("T\r\nx\r\n\r\n.\r\n.\r\n.1")
        << "title:T\nintro:x\\r\\n\\r\\n\nquestion:\nanswer:|1|last\nend";
    // A comma at the start of a line ends answers only.
    QTest::newRow("comma lines are text in introduction and question")
        << QByteArray("T\r\n,intro\r\n.\r\n,q\r\n.\r\n.1")
        << "title:T\nintro:,intro\\r\\n\nquestion:,q \nanswer:|1|last\nend";
    // "A", an empty line and "B" give "A " + " " + "B ", so two spaces stand between the letters.
    // The line ".rest" also shows that the dot alone ends the question and what follows it is
    // dropped.
    QTest::newRow("two question lines join with spaces")
        << QByteArray("T\r\n.\r\nA\r\n\r\nB\r\n.rest\r\n.1")
        << "title:T\nintro:\nquestion:A  B \nanswer:|1|last\nend";
    // The empty line still adds its space, so this answer differs from one with no lines at all,
    // which is empty.
    QTest::newRow("answer of one empty line is a space")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n\r\n.1")
        << "title:T\nintro:\nquestion:q \nanswer: |1|last\nend";
    // The dot has to be the very first character of the line to end a part.
    QTest::newRow("space and dot is a text line")
        << QByteArray("T\r\n.\r\n .\r\n.\r\n .\r\n.1")
        << "title:T\nintro:\nquestion: . \nanswer: . |1|last\nend";
    // From ",7abc" only the 7 is taken, and the letters after it leave no trace.
    QTest::newRow("score digit followed by letters")
        << QByteArray("T\r\n.\r\nq\r\n.\r\na\r\n,7abc\r\nb\r\n.0")
        << "title:T\nintro:\nquestion:q \nanswer:a |7|more\nanswer:b |0|last\nend";
    // With no second character on the ending line there is no score character, which must stay
    // distinct from a score of 0.
    QTest::newRow("bare ending lines keep no score")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,\r\n.")
        << "title:T\nintro:\nquestion:q \nanswer:|none|more\nanswer:|none|last\nend";
    // Reading does not judge the score. The same kind of line is refused in
    // answerErrorsQuoteTheirEnding(), where takeAnswer() looks at it.
    QTest::newRow("letter as score is kept raw")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,x\r\n.1")
        << "title:T\nintro:\nquestion:q \nanswer:|x|more\nanswer:|1|last\nend";
    QTest::newRow("two questions")
        << QByteArray("T\r\n.\r\nq1\r\n.\r\n.1\r\nq2\r\n.\r\n,0\r\n.1\r\n")
        << "title:T\nintro:\nquestion:q1 \nanswer:|1|last\nquestion:q2 \n"
           "answer:|0|more\nanswer:|1|last\nend";
    // Five answers pass here because the transcript does not call takeAnswer(). Where a test does
    // call it, the fifth answer is an error.
    QTest::newRow("more than four answers are all read")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n,1\r\n,2\r\n,3\r\n,4\r\n.5")
        << "title:T\nintro:\nquestion:q "
           "\nanswer:|1|more\nanswer:|2|more\nanswer:|3|more\nanswer:|4|more\n"
           "answer:|5|last\nend";

    // What remains after the last question
    QTest::newRow("blank lines and spaces after the last question end the test")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n.1\r\n\r\n  \t\r\n\r\n")
        << "title:T\nintro:\nquestion:q \nanswer:|1|last\nend";
    QTest::newRow("text after the last question is another question")
        << QByteArray("T\r\n.\r\nq\r\n.\r\n.1\r\n\r\nextra\r\n")
        << "title:T\nintro:\nquestion:q \nanswer:|1|last\n" + pastEndAt(7);
    // The text after the Ctrl-Z would otherwise begin another question and end in an error. In the
    // literal the hex escape stops after 1A because "G" is not a hex digit.
    QTest::newRow("Ctrl-Z ends the file") << QByteArray("T\r\n.\r\nq\r\n.\r\n.1\r\n\x1AGarbage")
                                          << "title:T\nintro:\nquestion:q \nanswer:|1|last\nend";
}

// Files that stop before a part is complete. The error names the line where the unfinished part
// begins or would begin, not the last line of the file.
static void unfinishedFileRows()
{
    QTest::newRow("empty file") << QByteArray() << pastEndAt(1);
    QTest::newRow("title only") << QByteArray("Title\r\n") << "title:Title\n" + pastEndAt(2);
    QTest::newRow("unterminated introduction")
        << QByteArray("T\r\nintro\r\nmore") << "title:T\n" + pastEndAt(2);
    QTest::newRow("no question after the introduction")
        << QByteArray("T\r\n.\r\n") << "title:T\nintro:\n" + pastEndAt(3);
    QTest::newRow("file ends inside an answer") << QByteArray("T\r\n.\r\nq\r\n.\r\nans\r\n")
                                                << "title:T\nintro:\nquestion:q \n" + pastEndAt(5);
}

// Without a mark, the first line that holds a non-ASCII byte decides the encoding for the whole
// file: UTF-8 if that line is valid UTF-8, otherwise Windows-1251.
static void eightBitAndUtf8Rows()
{
    QTest::newRow("Windows-1251")
        << QByteArray("\xD2\xE5\xF1\xF2\r\n.\r\n\xC2\xEE\xEF\xF0\xEE\xF1\r\n.\r\n\xC4\xE0\r\n.1")
        << "title:Тест\nintro:\nquestion:Вопрос \nanswer:Да |1|last\nend";
    // The byte 98 stands for no character in Windows-1251 and becomes U+FFFD. It is also no valid
    // UTF-8 on its own, so the line decides for Windows-1251.
    QTest::newRow("Windows-1251 unassigned byte")
        << QByteArray("T\x98\r\n.\r\n.\r\n.1")
        << "title:T\uFFFD\nintro:\nquestion:\nanswer:|1|last\nend";
    // The mark must not turn up as a first character of the title.
    QTest::newRow("UTF-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBF\xD0\xA2\r\n.\r\n.\r\n.1")
        << "title:Т\nintro:\nquestion:\nanswer:|1|last\nend";
    QTest::newRow("UTF-8 decided by the first non-ASCII line")
        << QByteArray("T\r\n.\r\n\xD0\x92\r\n.\r\n\xD0\x94\xD0\xB0\r\n.1")
        << "title:T\nintro:\nquestion:В \nanswer:Да |1|last\nend";
    // The title has already decided for UTF-8, so the lone lead byte D0 becomes U+FFFD. A later
    // fault does not send the file back to Windows-1251.
    QTest::newRow("broken UTF-8 later in a UTF-8 file")
        << QByteArray("\xD0\x92\r\n.\r\n\xD0\r\n.\r\n.1")
        << "title:В\nintro:\nquestion:\uFFFD \nanswer:|1|last\nend";
    // Up to the CR, D0 92 is valid UTF-8, but C2 EE after it is not, since EE can't continue a
    // character. A decision taken at the CR would give UTF-8. Taken over the whole line it gives
    // Windows-1251, where the four bytes are U+0420, U+2019, U+0412 and U+043E.
    QTest::newRow("lone CR in the deciding line of an LF file: the whole line decides")
        << QByteArray("T\n.\n\xD0\x92\r\xC2\xEE\n.\n.1\n")
        << "title:T\nintro:\nquestion:\u0420\u2019\\r\u0412\u043E \nanswer:|1|last\nend";
    QTest::newRow("lone CR in a valid UTF-8 deciding line of an LF file")
        << QByteArray("T\n.\n\xD0\x92\r\xD0\x94\n.\n.1\n")
        << "title:T\nintro:\nquestion:\u0412\\r\u0414 \nanswer:|1|last\nend";
    // The length is given because a QByteArray made from a bare literal stops at the first NUL.
    // Change the text and the 13 has to change with it.
    QTest::newRow("NUL bytes stay in the text")
        << QByteArray("T\0x\r\n.\r\n.\r\n.1", 13)
        << QString("title:T") + QChar(0) + "x\nintro:\nquestion:\nanswer:|1|last\nend";
    // Characters of three and four bytes, cut by every block boundary in
    // sameAtEveryBlockSize.
    QTest::newRow("UTF-8 with characters of three bytes")
        << QByteArray("\xD0\xA2\r\n\xE2\x82\x83 H\xE2\x82\x82O\xE2\x82\x83\xE2\x82\x83\r\n.\r\n"
                      "\xE2\x84\x96\r\n.\r\n.1")
        << "title:Т\nintro:\u2083 H\u2082O\u2083\u2083\\r\\n\nquestion:\u2116 "
           "\nanswer:|1|last\nend";
    // F0 9F A7 AA is U+1F9EA, which takes two UTF-16 units in a QString, so a character that is
    // put together from several blocks must still come out as a whole pair.
    QTest::newRow("UTF-8 with characters of four bytes")
        << QByteArray("\xD0\xA2\r\n\xF0\x9F\xA7\xAA \xF0\x9F\xA7\xAA\xF0\x9F\x94\xA5\r\n.\r\n"
                      "\xF0\x9D\x84\x9E\r\n.\r\n.1")
        << "title:Т\nintro:\U0001F9EA \U0001F9EA\U0001F525\\r\\n\nquestion:\U0001D11E "
           "\nanswer:|1|last\nend";
}

static void utf16Rows()
{
    const QString cyrillic =
        u"Тест\r\nВступление\r\n.\r\nВопрос\r\n.\r\nДа\r\n,1\r\nНет\r\n.0\r\n"_qs;
    // One expected text serves the CR LF, LF and CR files alike, because the introduction's lines
    // are handed out with CR LF whichever ending the file uses.
    const QString cyrillicRead = "title:Тест\nintro:Вступление\\r\\n\nquestion:Вопрос \n"
                                 "answer:Да |1|more\nanswer:Нет |0|last\nend";
    QTest::newRow("UTF-16LE with mark, CR LF")
        << utf16(cyrillic, ByteOrder::Little) << cyrillicRead;
    QTest::newRow("UTF-16BE with mark, CR LF") << utf16(cyrillic, ByteOrder::Big) << cyrillicRead;
    // The line ending variants are cut from the same text, so a row that fails points at the
    // ending or the byte order and not at the content.
    QString lfOnly = cyrillic;
    lfOnly.remove(u'\r');
    QTest::newRow("UTF-16LE with mark, LF") << utf16(lfOnly, ByteOrder::Little) << cyrillicRead;
    QTest::newRow("UTF-16BE with mark, LF") << utf16(lfOnly, ByteOrder::Big) << cyrillicRead;
    QString crOnly = cyrillic;
    crOnly.remove(u'\n');
    QTest::newRow("UTF-16LE with mark, CR") << utf16(crOnly, ByteOrder::Little) << cyrillicRead;
    // With no mark, the encoding has to be found from the bytes themselves, which for the ASCII
    // characters of the format include a zero in every unit.
    QTest::newRow("UTF-16LE without mark")
        << utf16(cyrillic, ByteOrder::Little, Mark::Without) << cyrillicRead;
    QTest::newRow("UTF-16BE without mark")
        << utf16(cyrillic, ByteOrder::Big, Mark::Without) << cyrillicRead;
    QTest::newRow("UTF-16LE without mark, CR")
        << utf16(crOnly, ByteOrder::Little, Mark::Without) << cyrillicRead;
    QTest::newRow("UTF-16BE without mark, CR")
        << utf16(crOnly, ByteOrder::Big, Mark::Without) << cyrillicRead;
    // К is U+041A, stored here as 1A 04. A search for the byte 1A would end the file at the first
    // letter. Only the unit 001A may do that.
    QTest::newRow("UTF-16LE, first letter holds the Ctrl-Z byte")
        << utf16(u"Кто\r\n.\r\n.\r\n.1"_qs, ByteOrder::Little)
        << "title:Кто\nintro:\nquestion:\nanswer:|1|last\nend";
    QTest::newRow("UTF-16LE with characters beyond 16 bits")
        << utf16(u"T\U0001F600\r\n.\r\n.\r\n.1"_qs, ByteOrder::Little)
        << "title:T\U0001F600\nintro:\nquestion:\nanswer:|1|last\nend";
    // D800 is the first half of a pair, and CR follows it instead of a second half, so it becomes
    // U+FFFD and the CR still counts as part of the line ending.
    QTest::newRow("UTF-16LE, a surrogate without its other half")
        << utf16(u"T"_qs + QChar(0xD800) + u"\r\n.\r\n.\r\n.1"_qs, ByteOrder::Little)
        << "title:T\uFFFD\nintro:\nquestion:\nanswer:|1|last\nend";
    // The leftover byte falls on the line ".1", after the score, where further characters are
    // ignored. On a line of its own, as in the next row, it is text and begins a question.
    QTest::newRow("UTF-16LE, odd final byte after the last ending line")
        << utf16(u"T\r\n.\r\n.\r\n.1"_qs, ByteOrder::Little) + 'x'
        << "title:T\nintro:\nquestion:\nanswer:|1|last\nend";
    QTest::newRow("UTF-16LE, odd final byte on a line of its own")
        << utf16(u"T\r\n.\r\n.\r\n.1\r\n"_qs, ByteOrder::Little) + 'x'
        << "title:T\nintro:\nquestion:\nanswer:|1|last\n" + pastEndAt(5);
    QTest::newRow("UTF-16BE, Ctrl-Z character ends the file")
        << utf16(u"T\r\n.\r\n.\r\n.1\r\n\u001Aleft"_qs, ByteOrder::Big)
        << "title:T\nintro:\nquestion:\nanswer:|1|last\nend";
    // Plain runs of units are taken whole: what is not plain, far into a line.
    const QString run(40, u'x');
    // With runs of 40 the pair begins at index 41 of the title, the lone surrogate is at 83 and
    // the NUL at 124, so each stands well inside the line with plain units on both sides.
    QTest::newRow("UTF-16BE, a pair, a lone surrogate and a NUL far into a line")
        << utf16(u'T' + run + u"\U0001F600"_qs + run + QChar(0xDC00) + run + QChar(0) + run +
                     u"\r\n.\r\n.\r\n.1"_qs,
                 ByteOrder::Big)
        << u"title:T"_qs + run + u"\U0001F600"_qs + run + u'\uFFFD' + run + QChar(0) + run +
               u"\nintro:\nquestion:\nanswer:|1|last\nend"_qs;
    QTest::newRow("UTF-16LE, Ctrl-Z character far into the text ends the file")
        << utf16(u'T' + run + u"\r\n.\r\n.\r\n.1\r\n\u001Aleft"_qs, ByteOrder::Little)
        << u"title:T"_qs + run + u"\nintro:\nquestion:\nanswer:|1|last\nend"_qs;
    QTest::newRow("UTF-16LE, blank lines after the last question")
        << utf16(u"T\r\n.\r\n.\r\n.1\r\n \t\r\n\r\n"_qs, ByteOrder::Little)
        << "title:T\nintro:\nquestion:\nanswer:|1|last\nend";
    QTest::newRow("UTF-16LE, text after the last question")
        << utf16(u"T\r\n.\r\n.\r\n.1\r\n\r\nЕщё\r\n"_qs, ByteOrder::Little)
        << "title:T\nintro:\nquestion:\nanswer:|1|last\n" + pastEndAt(6);
    QTest::newRow("UTF-16LE mark and one character")
        << QByteArray("\xFF\xFET\0", 4) << "title:T\n" + pastEndAt(2);
    // A unit that holds the byte of a CR or LF is one character, not a line
    // ending.
    const QString oneQuestion = u"\r\n.\r\nQ\r\n.\r\na\r\n.1\r\n"_qs;
    // Begins with the line feed that ends the title's step, so a row only puts its own title in
    // front.
    const QString oneQuestionRead = "\nintro:\nquestion:Q \nanswer:a |1|last\nend";
    // U+4E0D is stored as 0D 4E, so its first byte looks like a CR. The file is spelled out in
    // bytes, and the length of 40 is needed because it is full of NULs.
    QTest::newRow("UTF-16LE with mark, title \xE4\xB8\x8D (U+4E0D)")
        << QByteArray("\xFF\xFE\x0D\x4E\x0D\x00\x0A\x00\x2E\x00\x0D\x00\x0A\x00\x51\x00\x0D\x00"
                      "\x0A\x00\x2E\x00\x0D\x00\x0A\x00\x61\x00\x0D\x00\x0A\x00\x2E\x00\x31\x00"
                      "\x0D\x00\x0A\x00",
                      40)
        << u"title:不"_qs + oneQuestionRead;
    QTest::newRow("UTF-16BE with mark, title \xE4\xB8\x8D\xE5\xA5\xBD (U+4E0D U+597D)")
        << utf16(u"不好"_qs + oneQuestion, ByteOrder::Big) << u"title:不好"_qs + oneQuestionRead;
    QTest::newRow("UTF-16LE with mark, title \xE4\xB8\x8A (U+4E0A)")
        << utf16(u"上"_qs + oneQuestion, ByteOrder::Little) << u"title:上"_qs + oneQuestionRead;
    // Without a mark the difficulty doubles: U+010D is stored as 0D 01, and the encoding must be
    // recognised although the very first byte looks like a CR.
    QTest::newRow("UTF-16LE without mark, title \xC4\x8D (U+010D)")
        << utf16(u"č"_qs + oneQuestion, ByteOrder::Little, Mark::Without)
        << u"title:č"_qs + oneQuestionRead;
    QTest::newRow("UTF-16BE without mark, title \xD0\x8A (U+040A)")
        << utf16(u"Њ"_qs + oneQuestion, ByteOrder::Big, Mark::Without)
        << u"title:Њ"_qs + oneQuestionRead;
    QTest::newRow("UTF-16LE without mark, title \xD0\x8D (U+040D)")
        << utf16(u"Ѝ"_qs + oneQuestion, ByteOrder::Little, Mark::Without)
        << u"title:Ѝ"_qs + oneQuestionRead;
    // Read as single bytes, 0A 2E would be a line feed and a dot. Read as a unit it is one
    // character, and the byte left over at the end becomes U+FFFD.
    QTest::newRow("UTF-16LE with mark, U+2E0A and an odd final byte")
        << QByteArray("\xFF\xFE\x0A\x2E\x00", 5) << "title:\u2E0A\uFFFD\n" + pastEndAt(2);
    // FF and FE are also two Windows-1251 letters, so a file that begins with them is not UTF-16
    // on that ground alone. What follows has to fit as well.
    QTest::newRow("Windows-1251 starting with \"\xD1\x8F\xD1\x8E\" is not UTF-16")
        << QByteArray(
               "\xFF\xFE\xF2\xE5\xF1\xF2\r\n.\r\n\xC2\xEE\xEF\xF0\xEE\xF1\r\n.\r\n\xC4\xE0\r\n.1")
        << "title:яютест\nintro:\nquestion:Вопрос \nanswer:Да |1|last\nend";
    QTest::newRow("Windows-1251 starting with \"\xD1\x8E\xD1\x8F\" is not UTF-16")
        << QByteArray("\xFE\xFF\r\n.\r\n.\r\n.1")
        << "title:юя\nintro:\nquestion:\nanswer:|1|last\nend";
    // A tab is as common in Windows-1251 text as in any other.
    QTest::newRow("Windows-1251 starting with \"\xD1\x8F\xD1\x8E\" and holding a tab is not UTF-16")
        << QByteArray("\xFF\xFE\r\n\t\xC2\xF1\xF2\xF3\xEF\xEB\xE5\xED\xE8\xE5\r\n.\r\n.\r\n.1")
        << "title:яю\nintro:\tВступление\\r\\n\nquestion:\nanswer:|1|last\nend";
    // With nothing after the two bytes to support UTF-16, they are read as a title of two letters.
    QTest::newRow("Windows-1251 title of the two mark letters alone")
        << QByteArray("\xFF\xFE") << "title:яю\n" + pastEndAt(2);
    // One zero byte among ASCII text is not enough to take the file for UTF-16, so it stays in the
    // title as a character. The 10 counts the bytes, the NUL included.
    QTest::newRow("zero bytes that leave doubt: not UTF-16")
        << QByteArray("T\0x\n.\n.\n.1", 10)
        << QString("title:T") + QChar(0) + "x\nintro:\nquestion:\nanswer:|1|last\nend";
}

static void lineEndingRows()
{
    QTest::newRow("LF only") << QByteArray("T\n.\nq\n.\na\n.1\n")
                             << "title:T\nintro:\nquestion:q \nanswer:a |1|last\nend";
    // With no LF in the file, a CR alone ends a line. In the next row, where lines end in CR LF, a
    // CR alone is part of the text.
    QTest::newRow("CR only") << QByteArray("T\r.\rq\r.\ra\r.1\r")
                             << "title:T\nintro:\nquestion:q \nanswer:a |1|last\nend";
    QTest::newRow("stray CR inside a CR LF line stays")
        << QByteArray("T\r\nx\ry\r\n.\r\n.\r\n.1")
        << "title:T\nintro:x\\ry\\r\\n\nquestion:\nanswer:|1|last\nend";
    // Either ending is accepted from line to line, so the dots that end in LF alone still end
    // their parts.
    QTest::newRow("mixed CR LF and LF")
        << QByteArray("T\r\n.\nq\r\n.\n.1") << "title:T\nintro:\nquestion:q \nanswer:|1|last\nend";
}

static void compareTranscript()
{
    // QFETCH takes the values of the current row, so this works from a helper too. A failing
    // QCOMPARE returns from the helper only, which does no harm as it is the last statement and
    // the callers do nothing after it.
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(transcript(bytes), expected);
}

void TestReaderTest::readsTheFormat_data()
{
    transcriptColumns();
    formatRows();
}

void TestReaderTest::readsTheFormat()
{
    compareTranscript();
}

void TestReaderTest::unfinishedFileIsPastEnd_data()
{
    transcriptColumns();
    unfinishedFileRows();
}

void TestReaderTest::unfinishedFileIsPastEnd()
{
    compareTranscript();
}

void TestReaderTest::decodesWindows1251AndUtf8_data()
{
    transcriptColumns();
    eightBitAndUtf8Rows();
}

void TestReaderTest::decodesWindows1251AndUtf8()
{
    compareTranscript();
}

void TestReaderTest::decodesUtf16_data()
{
    transcriptColumns();
    utf16Rows();
}

void TestReaderTest::decodesUtf16()
{
    compareTranscript();
}

// A random UTF-8 text, mostly Cyrillic and ASCII as a Russian test is, with
// characters of every length and the faults a file may hold: sequences cut
// short, stray continuation bytes, overlong forms, surrogates and bytes that
// begin nothing. It ends in an ASCII byte unless cutAtEnd, where it may end
// inside a character.
static QByteArray faultyUtf8(QRandomGenerator& random, bool cutAtEnd)
{
    // The pieces are separated by "|", so that character can't be a piece itself. They are whole
    // characters of one or two bytes, and CR LF.
    static const QByteArrayList common =
        QByteArray("a|Z| |\n|\r\n|7|\xD0\xB0|\xD1\x8F|\xD0\x81|\xC2\xAB").split('|');
    // Mixes well-formed characters with faults. The NUL is appended as a separate array because
    // the literal would end at it.
    static const QByteArrayList rare =
        QByteArray("\xDF\xBF|\xC2\x80|\xE2\x80\x9C|\xEF\xBF\xBD|\xF0\x9F\x98\x80|\xD0|\xE2\x80|"
                   "\xF0\x9F\x98|\x80|\xBF|\xC0\x80|\xC1\xBF|\xE0\x80\x80|\xED\xA0\x80|"
                   "\xF5\x80\x80\x80|\xFE|\xFF")
            .split('|') +
        QByteArrayList{QByteArray(1, '\0')};
    QByteArray bytes;
    // Takes 1 to 59 pieces, as the upper bound is left out. About 70 in 100 come from the common
    // list, so faults stand among good text, and two neighbouring pieces may together form or
    // spoil a character.
    for (int i = random.bounded(1, 60); i > 0; --i) {
        const QByteArrayList& pieces = random.bounded(100) < 70 ? common : rare;
        bytes += pieces[random.bounded(int(pieces.size()))];
    }
    // A final ASCII byte turns a sequence cut short by the end into a fault inside the text, since
    // "x" can't continue it.
    if (!cutAtEnd)
        bytes += 'x';
    return bytes;
}

// Shows texts as their UTF-16 units, because NULs, lone surrogates and U+FFFD can't be told apart
// reliably when printed.
static QString unitsInHex(const QString& text)
{
    QStringList units;
    for (const QChar c : text)
        units << QString::number(c.unicode(), 16);
    return units.join(u' ');
}

// Every text the decoder makes of UTF-8 is the one Qt's decoder makes of the
// whole at once, faults and all, however the file is cut into blocks; where
// faults become NULs, the file's own NULs become U+0001.
void TestReaderTest::decodesUtf8AsQtDoes()
{
    // The fixed seed gives the same 400 texts on every run, so a failure can be repeated.
    QRandomGenerator random(28);
    for (int round = 0; round < 400; ++round) {
        // Even rounds replace faults by U+FFFD, odd ones by NUL, which makes 200 of each.
        const bool asNul = round % 2 == 1;
        // A character cut by the file's end becomes a NUL too, which Qt's
        // decoder does not make: those texts end in ASCII.
        const QByteArray text = faultyUtf8(random, !asNul);
        TestFolder folder("\xEF\xBB\xBF" + text); // UTF-8 by its mark
        // Stateless makes Qt's decoder treat a character cut by the end as a fault at once,
        // instead of keeping its bytes for a next call that won't come.
        QStringConverter::Flags flags =
            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
        QByteArray given = text;
        // Qt's decoder has no notion of moving real NULs out of the way, so they are changed to
        // the byte 01 beforehand. A NUL in the expected text then means a fault and nothing else.
        if (asNul) {
            flags |= QStringConverter::Flag::ConvertInvalidToNull;
            given.replace('\0', '\1');
        }
        const QString expected = QStringDecoder(QStringConverter::Utf8, flags)(given);
        // The default size takes these short texts whole. Five bytes cut some characters, and one
        // byte cuts each character longer than that.
        for (const qsizetype blockSize :
             {TextDecoder::DefaultBlockSize, qsizetype(5), qsizetype(1)}) {
            TextDecoder decoder(blockSize, TextDecoder::CtrlZ::IsText,
                                asNul ? TextDecoder::Invalid::AsNul
                                      : TextDecoder::Invalid::AsReplacement);
            decoder.open(folder.path());
            // The calls add to the same string until one returns false, so the loop needs no body
            // and the whole text is compared at once.
            QString decoded;
            while (decoder.decodeMore(decoded)) {
            }
            // Fails with the bytes and units written out. Without the input in the message, a
            // failure in a random text would be hard to trace.
            if (decoded != expected)
                QFAIL(qPrintable(QStringLiteral("%1 in blocks of %2, %3: %4 instead of %5")
                                     .arg(QString::fromLatin1(text.toHex(' ')))
                                     .arg(blockSize)
                                     .arg(asNul ? u"faults as NUL"_qs : u"faults as U+FFFD"_qs)
                                     .arg(unitsInHex(decoded), unitsInHex(expected))));
            // The mark settles UTF-8 however many faults follow it.
            QCOMPARE(decoder.encoding(), TextDecoder::Encoding::Utf8);
        }
    }
}

void TestReaderTest::decodesUtf16UnitsAnywhere_data()
{
    // One unit or pair to plant in the text, and what it must become under each of the two ways of
    // decoding the test uses. An empty result goes with the text being cut off there.
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("asReplacement");
    QTest::addColumn<QString>("asNul");
    // Ctrl-Z ends the file for the programs and is text for a check.
    QTest::newRow("Ctrl-Z") << u"\u001A"_qs << QString() << u"\u001A"_qs;
    QTest::newRow("a pair") << u"\U0001F600"_qs << u"\U0001F600"_qs << u"\U0001F600"_qs;
    // The string literal operator knows its length, so this is a string of one NUL and not an
    // empty one.
    QTest::newRow("a lone high surrogate") << QString(QChar(0xDBFF)) << u"\uFFFD"_qs << u"\0"_qs;
    QTest::newRow("a lone low surrogate") << QString(QChar(0xDC00)) << u"\uFFFD"_qs << u"\0"_qs;
    // In this mode NUL stands for a fault, so a real one moves to U+0001 to stay distinguishable.
    QTest::newRow("NUL") << u"\0"_qs << u"\0"_qs << u"\u0001"_qs;
}

// Units are taken a run at a time, in the machine's byte order: a unit that
// is not plain is found at every place of a run and across two, in either
// order of bytes, read whole or in blocks of an odd size, which cut units.
void TestReaderTest::decodesUtf16UnitsAnywhere()
{
    QFETCH(QString, unit);
    QFETCH(QString, asReplacement);
    QFETCH(QString, asNul);
    const QString text(200, u'Ж');
    // The planted unit stands at index at + 1, after the К, so it goes through the indexes 1 to
    // 141 of the text.
    for (qsizetype at = 0; at <= 140; ++at) {
        const QString before = text.first(at) + u"\u041A"_qs; // К holds the Ctrl-Z byte
        // U+1A1A holds the Ctrl-Z byte in both halves and so in either byte order. Neither
        // neighbour of the planted unit is a surrogate, which keeps a lone one alone.
        const QString after = u"\u1A1A"_qs + text.sliced(at);
        for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
            const TestFolder folder(utf16(before + unit + after, order));
            // One flag switches two settings together: with NUL for faults Ctrl-Z is text, with
            // U+FFFD it ends the file. The columns asNul and asReplacement are written for these
            // two combinations.
            for (const bool nul : {false, true}) {
                // Where Ctrl-Z ends the file, neither it nor the text after it is expected. In all
                // other cases the text goes on unchanged after the planted unit.
                const QString expected = before + (nul ? asNul : asReplacement) +
                                         (unit == u"\u001A" && !nul ? QString() : after);
                for (const qsizetype blockSize : {TextDecoder::DefaultBlockSize, qsizetype(7)}) {
                    TextDecoder decoder(
                        blockSize, nul ? TextDecoder::CtrlZ::IsText : TextDecoder::CtrlZ::EndsFile,
                        nul ? TextDecoder::Invalid::AsNul : TextDecoder::Invalid::AsReplacement);
                    decoder.open(folder.path());
                    QString decoded;
                    while (decoder.decodeMore(decoded)) {
                    }
                    if (decoded != expected)
                        QFAIL(qPrintable(QStringLiteral("at %1, %2, blocks of %3, %4: %5")
                                             .arg(at)
                                             .arg(order == ByteOrder::Big ? u"BE"_qs : u"LE"_qs)
                                             .arg(blockSize)
                                             .arg(nul ? u"as NUL"_qs : u"as U+FFFD"_qs)
                                             .arg(unitsInHex(decoded))));
                }
            }
        }
    }
}

// Only blanks up to a Ctrl-Z character leave nothing more to read, wherever
// it stands among the units the look ahead takes a run at a time, and the
// text after it does not count.
void TestReaderTest::utf16CtrlZEndsTheRestAnywhere()
{
    for (qsizetype at = 0; at <= 140; ++at) {
        const QString text = QString(at, u' ') + u"\u001A"_qs + QString(200, u'Ж');
        for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
            const TestFolder folder(utf16(text, order));
            for (const qsizetype blockSize : {TextDecoder::DefaultBlockSize, qsizetype(7)}) {
                // Ctrl-Z counts as text for decoding in this mode, yet restIsBlank() must still
                // stop at it. Otherwise the 200 letters behind it would make the answer false.
                TextDecoder decoder(blockSize, TextDecoder::CtrlZ::IsText);
                decoder.open(folder.path());
                if (!decoder.restIsBlank())
                    QFAIL(qPrintable(QStringLiteral("at %1, %2, blocks of %3")
                                         .arg(at)
                                         .arg(order == ByteOrder::Big ? u"BE"_qs : u"LE"_qs)
                                         .arg(blockSize)));
            }
        }
    }
}

void TestReaderTest::readsLineEndings_data()
{
    transcriptColumns();
    lineEndingRows();
}

void TestReaderTest::readsLineEndings()
{
    compareTranscript();
}

void TestReaderTest::readsAcrossBlocks_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<QString>("encoding");
    // Three encodings with three line endings each make nine rows. Only the line ending's bytes
    // and the name of the encoding are stored, and the test builds the file itself.
    for (const char* encoding : {"Windows-1251", "UTF-16LE", "UTF-16BE"}) {
        QTest::addRow("%s, CR LF", encoding) << QByteArray("\r\n") << QString(encoding);
        QTest::addRow("%s, LF", encoding) << QByteArray("\n") << QString(encoding);
        QTest::addRow("%s, CR", encoding) << QByteArray("\r") << QString(encoding);
    }
}

// Files far larger than one read block, so that line endings and characters
// fall on every kind of block boundary.
void TestReaderTest::readsAcrossBlocks()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(QString, encoding);
    QByteArray bytes = "T" + lineEnd + "." + lineEnd;
    // Has no line feed at its end because the text added for a question begins with one.
    QString expected = "title:T\nintro:";
    // With a five-digit number and CR LF a question takes 31 bytes, with LF 25, so the file comes
    // to about a megabyte and questions begin at ever different offsets within a block.
    for (int i = 0; i < 40000; ++i) {
        const QByteArray number = QByteArray::number(i);
        bytes += "\xC2\xEE\xEF\xF0\xEE\xF1 " + number + lineEnd + "." + lineEnd + "a" + lineEnd +
                 ",0" + lineEnd + "b" + lineEnd + ".1" + lineEnd;
        expected +=
            QStringLiteral("\nquestion:Вопрос %1 \nanswer:a |0|more\nanswer:b |1|last").arg(i);
    }
    // The file is built once in Windows-1251 and recoded where needed, so all nine rows share the
    // same expected text.
    if (encoding != u"Windows-1251") {
        bytes = utf16(QStringDecoder("windows-1251")(bytes),
                      encoding == u"UTF-16LE" ? ByteOrder::Little : ByteOrder::Big);
    }
    QCOMPARE(transcript(bytes), expected + "\nend");
}

void TestReaderTest::sameAtEveryBlockSize_data()
{
    // Gathers the rows of the other tables. This test does not look at "expected", but a row must
    // fill each column, so the rows added below give an empty string there.
    transcriptColumns();
    formatRows();
    unfinishedFileRows();
    eightBitAndUtf8Rows();
    utf16Rows();
    lineEndingRows();
    const QByteArray question = "q\r\n.\r\na\r\n.1\r\n";
    QTest::newRow("a line of 100 kB")
        << "T\r\n" + QByteArray(100'000, 'x') + "\r\n.\r\n" + question << QString();
    // The file ends its lines in LF, so the 50,000 CRs belong to one line of 100,000 bytes, and
    // all of it counts in deciding the encoding. C0 does not occur in valid UTF-8, which leaves
    // Windows-1251.
    QTest::newRow("a Windows-1251 line of 100 kB deciding the encoding")
        << "T\n" + QByteArray("\xC0\r").repeated(50'000) + "\n.\n" + question << QString();
    // Three bytes repeated 30,000 times give a line of 90,000 bytes that has to be found valid
    // across many blocks before its text can be handed out.
    QTest::newRow("a UTF-8 line of 100 kB deciding the encoding")
        << "T\r\n" + QByteArray("\xD0\x94 ").repeated(30'000) + "\r\n.\r\n" + question << QString();
    QTest::newRow("a UTF-16 title of 30,000 characters")
        << utf16(QString(30'000, u'Ж') + u"\n.\nq\n.\n.1"_qs, ByteOrder::Big) << QString();
    QTest::newRow("Windows-1251 after the mark letters, a long first line")
        << "\xFF\xFE" + QByteArray(5000, '\xE0') + "\r\n.\r\n" + question << QString();
    QTest::newRow("10,000 blank lines after the last question")
        << "T\r\n.\r\n" + question + QByteArray("\r\n").repeated(10'000) << QString();
    QTest::newRow("10,000 blank lines, then text")
        << "T\r\n.\r\n" + question + QByteArray("\r\n").repeated(10'000) + "more" << QString();
}

// Reading in blocks of a few bytes gives exactly what reading in whole blocks
// gives: the same lines, texts, errors, line numbers, encoding and endings.
void TestReaderTest::sameAtEveryBlockSize()
{
    QFETCH(QByteArray, bytes);
    // The reference is the reading in default blocks and not the table's text, so the line
    // numbers, encoding and counts can be compared without being written into the rows.
    const QString whole =
        transcript(bytes, TextDecoder::DefaultBlockSize, Detail::LinesAndEncoding);
    // Sizes 1, 3, 7 and 251 are odd and put block borders inside UTF-16 units, while 2 keeps to
    // them. Size 1 also parts each CR from its LF.
    for (const qsizetype blockSize : {1, 2, 3, 7, 251}) {
        QCOMPARE(transcript(bytes, blockSize, Detail::LinesAndEncoding), whole);
    }
}

// Undecided is shown as ASCII because it is what remains when no byte of the file called for a
// decision. The switch has no default, so compilers can warn when an enumerator is added but not
// handled here.
static const char* nameOf(TestReader::Encoding encoding)
{
    switch (encoding) {
    case TestReader::Encoding::Undecided:
        return "ASCII";
    case TestReader::Encoding::Utf8:
        return "UTF-8";
    case TestReader::Encoding::Windows1251:
        return "Windows-1251";
    case TestReader::Encoding::Utf16Le:
        return "UTF-16LE";
    case TestReader::Encoding::Utf16Be:
        return "UTF-16BE";
    }
    return "?";
}

void TestReaderTest::encodingIsReported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<int>("crLf");
    QTest::addColumn<int>("lf");
    QTest::addColumn<int>("cr");
    // Four lines with an ending on the first three, since the last has none. Hence the count of 3
    // in the rows that use it.
    const QString test = u"Т\r\n.\r\n.\r\n.1"_qs;
    QTest::newRow("ASCII") << QByteArray("T\r\n.\r\n.\r\n.1") << "ASCII" << 3 << 0 << 0;
    QTest::newRow("Windows-1251") << QByteArray("\xD2\n.\n.\n.1") << "Windows-1251" << 0 << 3 << 0;
    QTest::newRow("UTF-8") << QByteArray("\xD0\xA2\r.\r.\r.1") << "UTF-8" << 0 << 0 << 3;
    // The CR at the very end counts too, which makes four. No LF can follow it, and it must be
    // neither lost nor left waiting for one.
    QTest::newRow("CR file ending in a CR")
        << QByteArray("\xD2\r.\r.\r.1\r") << "Windows-1251" << 0 << 0 << 4;
    // All the text is ASCII, so the mark alone decides for UTF-8.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFT\n.\n.\n.1") << "UTF-8" << 0 << 3 << 0;
    QTest::newRow("UTF-16LE") << utf16(test, ByteOrder::Little) << "UTF-16LE" << 3 << 0 << 0;
    QTest::newRow("UTF-16BE") << utf16(test, ByteOrder::Big) << "UTF-16BE" << 3 << 0 << 0;
    QTest::newRow("UTF-16LE without mark")
        << utf16(test, ByteOrder::Little, Mark::Without) << "UTF-16LE" << 3 << 0 << 0;
    QTest::newRow("Windows-1251 after the mark letters")
        << QByteArray("\xFF\xFE\r\n.\r\n.\r\n.1") << "Windows-1251" << 3 << 0 << 0;
}

void TestReaderTest::encodingIsReported()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(int, crLf);
    QFETCH(int, lf);
    QFETCH(int, cr);
    TestFolder folder(bytes);
    TestReader reader;
    reader.open(folder.path());
    // The file is read to its end before the encoding and counts are looked at, because both
    // depend on how far the reader has come.
    reader.readTitle();
    reader.readIntro();
    reader.readQuestionText();
    QVERIFY(reader.readAnswer().last);
    QVERIFY(reader.atEnd());
    QCOMPARE(QString(nameOf(reader.encoding())), encoding);
    QCOMPARE(reader.lineEndingCounts().crLf, crLf);
    QCOMPARE(reader.lineEndingCounts().lf, lf);
    QCOMPARE(reader.lineEndingCounts().cr, cr);
}

void TestReaderTest::changedInPlace_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<Change>("how");
    QTest::addColumn<QString>("lastQuestion"); // none: the "changed" error
    // 20 questions fit one block; 20,000 questions span many.
    for (const int count : {20, 20'000}) {
        // The same changes are tried on a file held by one block and on one that is mostly unread
        // when it changes.
        QTest::addRow("%d questions, rewritten with more: changed", count)
            << count << Change::RewrittenLonger << QString();
        QTest::addRow("%d questions, rewritten at the same size: changed", count)
            << count << Change::RewrittenSameSize << QString();
        QTest::addRow("%d questions, truncated: changed", count)
            << count << Change::Truncated << QString();
        // Ends in the space that a question line adds, so that it equals what readQuestionText()
        // returns.
        const QString last = QStringLiteral("Question %1 ").arg(count);
        QTest::addRow("%d questions, touched: read on", count) << count << Change::Touched << last;
        QTest::addRow("%d questions, saved again with the same bytes: read on", count)
            << count << Change::SavedWithSameBytes << last;
    }
    // The last question was not handed out yet, but with 20 questions its bytes came in with the
    // first block, so what was read no longer matches the file.
    QTest::newRow("20 questions, all read, the last one rewritten at the same size: changed")
        << 20 << Change::LastQuestionRewritten << QString();
    // What was read is still what the file begins with, so the whole test
    // comes from the file as it is now.
    QTest::newRow("20,000 questions, the last one, not read yet, rewritten at the same size: "
                  "read on, as it is now")
        << 20'000 << Change::LastQuestionRewritten << u"Replaced 20000 "_qs;
}

// Reads the first question of the test at path, answers and all.
static void readFirstQuestion(TestReader& reader, const QString& path)
{
    // Leaves the reader after the second and last answer of question 1. A failed comparison here
    // returns to the caller, which then goes on with a test already marked as failed.
    reader.open(path);
    reader.readTitle();
    reader.readIntro();
    QCOMPARE(reader.readQuestionText(), u"Question 1 "_qs);
    reader.readAnswer();
    QVERIFY(reader.readAnswer().last);
}

// Reads on as the form does after an answer, and expects the "changed" error.
static void expectChangedOnReadingOn(TestReader& reader, const QString& path)
{
    QTest::qSleep(5); // as a person reads on: the file is looked at once a millisecond at most
    try {
        // Either call may find the change, so both are inside the try. The line after them is
        // reached only if neither threw.
        if (!reader.atEnd())
            reader.readQuestionText();
        QFAIL("the changed file was read on");
    } catch (const TestError& error) {
        QCOMPARE(error.kind(), TestError::Kind::FileChanged);
        QCOMPARE(error.name(), u"Файл теста изменился"_qs);
        QCOMPARE(error.location().path, path);
        QVERIFY2(error.description().contains(u"изменили, пока шёл тест"_qs),
                 qPrintable(error.description()));
    }
}

// A file changed in place after the first question: the next read stops with
// the "changed" error, whether or not its bytes were read already. A file
// whose time moved while the bytes read from it stayed as they were is read
// on to its end.
void TestReaderTest::changedInPlace()
{
    QFETCH(int, count);
    QFETCH(Change, how);
    QFETCH(QString, lastQuestion);
    TestFolder folder(questions(count));
    TestReader reader;
    readFirstQuestion(reader, folder.path());
    changeInPlace(folder.path(), how);
    // An empty last question stands for the rows that expect the error, and there is nothing to
    // read on to after it.
    if (lastQuestion.isEmpty()) {
        expectChangedOnReadingOn(reader, folder.path());
        return;
    }
    // Waits longer than the interval at which the file is looked at, so the reads below do meet
    // the changed file and don't pass merely because no look was due.
    QTest::qSleep(5);
    QString question;
    // Starts at 1 because readFirstQuestion() has taken the first question.
    int read = 1;
    // Turns an error into a failure that shows its description, instead of an exception leaving
    // the test.
    try {
        do {
            question = reader.readQuestionText();
            ++read;
            reader.readAnswer();
            QVERIFY(reader.readAnswer().last);
        } while (!reader.atEnd());
    } catch (const TestError& error) {
        QFAIL(qPrintable(error.description()));
    }
    QCOMPARE(read, count);
    QCOMPARE(question, lastQuestion);
}

// A touch lets the test read on, and a change after it still stops it.
void TestReaderTest::changeAfterTouchStops()
{
    TestFolder folder(questions(20));
    TestReader reader;
    readFirstQuestion(reader, folder.path());
    changeInPlace(folder.path(), Change::Touched);
    QTest::qSleep(5);
    // Succeeds only if the reader compares what it has read with the file and accepts the new
    // time. The rewrite below must then be measured against the accepted state.
    QCOMPARE(reader.readQuestionText(), u"Question 2 "_qs);
    reader.readAnswer();
    QVERIFY(reader.readAnswer().last);
    changeInPlace(folder.path(), Change::RewrittenSameSize);
    expectChangedOnReadingOn(reader, folder.path());
}

// A file replaced by another, as by mv or an editor's atomic save: the file
// that was opened is read on to its end.
void TestReaderTest::replacedFilePlaysOn()
{
    // Large enough that most of it is still on disk when the file is replaced, so the rest can't
    // simply come from a block already held.
    TestFolder folder(questions(20'000));
    TestReader reader;
    reader.open(folder.path());
    QCOMPARE(reader.readTitle(), u"Test"_qs);
    // The newcomer has another title and a single question. Reading from it by mistake would show
    // in the first question's text and in the count.
    replaceFile(folder.path(), "Other\r\n.\r\nq\r\n.\r\n.1\r\n");
    reader.readIntro();
    int read = 0;
    do {
        QCOMPARE(reader.readQuestionText(), QStringLiteral("Question %1 ").arg(++read));
        reader.readAnswer();
        QVERIFY(reader.readAnswer().last);
    } while (!reader.atEnd());
    QCOMPARE(read, 20'000);
}

static ReadDigest digestOf(QByteArrayView bytes, qsizetype piece)
{
    ReadDigest digest;
    // The last piece may be shorter. The piece size must be above zero or the loop would not
    // advance, and empty input adds nothing at all.
    for (qsizetype from = 0; from < bytes.size(); from += piece)
        digest.add(bytes.sliced(from, std::min(piece, bytes.size() - from)));
    return digest;
}

void TestReaderTest::digestIsTheSameHoweverCut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    // The lengths 31, 32 and 33 lie around the stripe of 32 bytes, where bytes kept for later turn
    // into a full stripe.
    QTest::newRow("one short of a stripe") << QByteArray(31, 'a');
    QTest::newRow("a stripe") << QByteArray(32, 'a');
    QTest::newRow("a stripe and a byte") << QByteArray(33, 'a');
    QTest::newRow("a test") << questions(30);
}

void TestReaderTest::digestIsTheSameHoweverCut()
{
    QFETCH(QByteArray, bytes);
    // Takes the bytes in one piece. The maximum keeps the piece size positive when there are none.
    const ReadDigest whole = digestOf(bytes, std::max<qsizetype>(bytes.size(), 1));
    QCOMPARE(whole.size(), bytes.size());
    // Pieces are smaller than a stripe, equal to it and larger. For 33 bytes in pieces of 7, for
    // example, the fifth piece holds the bytes 28 to 32 and so crosses the stripe's border.
    for (const qsizetype piece : {1, 3, 7, 32, 33, 100}) {
        QVERIFY2(digestOf(bytes, piece) == whole, qPrintable(QString::number(piece)));
    }
}

// One byte changed anywhere, two words of a stripe swapped, or a byte more
// or less: the digest differs.
void TestReaderTest::digestTellsEveryByte()
{
    const QByteArray bytes = questions(3);
    const ReadDigest digest = digestOf(bytes, 7);
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        QByteArray changed = bytes;
        // Flips the lowest bit, the smallest change a byte can have.
        changed[at] = char(changed[at] ^ 0x01);
        QVERIFY2(!(digestOf(changed, 7) == digest), qPrintable(QString::number(at)));
    }
    QByteArray swapped = bytes;
    // Swaps bytes 0 to 7 with 8 to 15. The same words remain, so a digest that merely summed them
    // would not notice. The check relies on the two halves being different.
    std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 8);
    QVERIFY(!(digestOf(swapped, 7) == digest));
    QVERIFY(!(digestOf(bytes.chopped(1), 7) == digest));
    // An added zero byte must count, even though filling up a stripe with zeros could look the
    // same.
    QVERIFY(!(digestOf(bytes + '\0', 7) == digest));
}

void TestReaderTest::atEndConsumesNothing()
{
    TestFolder folder("T\r\n.\r\nq\r\n.\r\n.1\r\n\r\n \r\nsecond\r\n.\r\n.2");
    TestReader reader;
    reader.open(folder.path());
    reader.readTitle();
    reader.readIntro();
    reader.readQuestionText();
    reader.readAnswer();
    // Asked twice, so that a first call that moved the reader would show in the second or in the
    // text read next.
    QVERIFY(!reader.atEnd());
    QVERIFY(!reader.atEnd());
    // The two lines atEnd() looked past are still there: the empty one gives one space, the line
    // of one space gives two, and "second " follows.
    QCOMPARE(reader.readQuestionText(), u"   second "_qs);
    QCOMPARE(reader.readAnswer().scoreChar, QChar(u'2'));
    QVERIFY(reader.atEnd());
}

void TestReaderTest::atEndOfAFileLookedThrough_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("atEnd");
    const QString test = u"T\r\n.\r\nq\r\n.\r\n.1\r\n"_qs;
    // Four bytes repeated 5,000 times, 20,000 in all, far more than the blocks of 64 bytes the
    // test reads with.
    const QString blank = u" \t\r\n"_qs.repeated(5'000);
    const auto eightBit = [](const QString& text) { return text.toLatin1(); };
    QTest::newRow("blank lines to the end: at its end") << eightBit(test + blank) << true;
    QTest::newRow("a letter after the blank lines") << eightBit(test + blank + u'x') << false;
    QTest::newRow("a letter before them") << eightBit(test + u'x' + blank) << false;
    QTest::newRow("a Ctrl-Z after them, then text: at its end")
        << eightBit(test + blank + u"\u001Amore"_qs) << true;
    QTest::newRow("UTF-16LE, blank lines to the end: at its end")
        << utf16(test + blank, ByteOrder::Little) << true;
    QTest::newRow("UTF-16BE, a letter after the blank lines")
        << utf16(test + blank + u'x', ByteOrder::Big) << false;
    // In this byte order the unit is stored as 0A 0D, two bytes that would both be blank on their
    // own. As one character it is a letter.
    QTest::newRow("UTF-16LE, a letter whose unit holds blank bytes, U+0D0A")
        << utf16(test + blank + u'\u0D0A', ByteOrder::Little) << false;
    QTest::newRow("UTF-16LE, a letter after them that holds the Ctrl-Z byte, U+041A")
        << utf16(test + blank + u'\u041A', ByteOrder::Little) << false;
    QTest::newRow("UTF-16BE, a letter after them that holds the Ctrl-Z byte, U+1A00")
        << utf16(test + blank + u'\u1A00', ByteOrder::Big) << false;
    // A space takes two bytes here, so the single one is no blank but a broken character, and the
    // file is not at its end.
    QTest::newRow("UTF-16LE, an odd byte after the blank lines")
        << utf16(test + blank, ByteOrder::Little) + ' ' << false;
    QTest::newRow("UTF-16LE, a Ctrl-Z after them, then text: at its end")
        << utf16(test + blank + u"\u001Amore"_qs, ByteOrder::Little) << true;
}

// A file looked through ahead of what is read knows where its text ends, and
// tells whether only blanks follow the last question without reading them
// again, as reading them would tell.
void TestReaderTest::atEndOfAFileLookedThrough()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, atEnd);
    TestFolder folder(bytes);
    TestReader reader(64);
    reader.open(folder.path());
    reader.readTitle();
    reader.readIntro();
    reader.readQuestionText();
    QVERIFY(reader.readAnswer().last);
    // Goes through the file in steps until nothing is left ahead, which brings about the state
    // this test is for: the whole file looked through while reading stands after the last answer.
    while (reader.digestAhead(1'000)) {
    }
    QCOMPARE(reader.atEnd(), atEnd);
    // The second call must give the same result, as asking changes nothing.
    QCOMPARE(reader.atEnd(), atEnd);
}

void TestReaderTest::closeTwiceIsHarmless()
{
    TestFolder folder("T\r\n.\r\n");
    TestReader reader;
    reader.open(folder.path());
    reader.close();
    reader.close();
    // Reading after close() has to fail with a TestError, the kind of error callers already
    // handle.
    QVERIFY_THROWS_EXCEPTION(TestError, reader.readTitle());
}

void TestReaderTest::reportsMissingAndUnreadableFiles()
{
    QTemporaryDir dir;
    // The same reader is used for both attempts, so a failed open() must leave it fit to try
    // again.
    TestReader reader;
    const QString path = dir.filePath(u"test.txt"_qs);
    try {
        reader.open(path);
        QFAIL("a missing file opened");
    } catch (const TestError& error) {
        QCOMPARE(error.kind(), TestError::Kind::FileNotFound);
        QCOMPARE(error.location().path, path);
    }
    // A folder now stands at the very path that was missing before, so the name exists but can't
    // be read as a file. That must be told apart from a missing one.
    QVERIFY(QDir(dir.path()).mkdir(u"test.txt"_qs));
    try {
        reader.open(path);
        QFAIL("a folder opened");
    } catch (const TestError& error) {
        QCOMPARE(error.kind(), TestError::Kind::FileUnreadable);
    }
}

void TestReaderTest::errorNamesTheLine()
{
    TestFolder folder("Title\r\nIntro\r\n.\r\nQuestion\r\n.\r\nfirst\r\nsecond");
    TestReader reader;
    reader.open(folder.path());
    reader.readTitle();
    reader.readIntro();
    reader.readQuestionText();
    try {
        reader.readAnswer();
        QFAIL("an unfinished answer was read");
    } catch (const TestError& error) {
        QCOMPARE(error.location().lineNumber, 6);
        const QString description = error.description();
        QVERIFY2(description.startsWith(u"Чтение за концом файла\n"_qs), qPrintable(description));
        QVERIFY(description.contains(QDir::toNativeSeparators(folder.path())));
        QVERIFY(description.contains(u"Строка 6"_qs));
        QVERIFY(description.contains(u"«,»"_qs));
    }
}

void TestReaderTest::answerErrorsQuoteTheirEnding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<int>("lineLength");

    const QByteArray head = "T\r\n.\r\nq\r\n.\r\na\r\n";
    const QByteArray x198(198, 'x');
    QTest::newRow("score not a digit") << head + ",x\r\nb\r\n.1" << 6 << u",x"_qs << 2;
    QTest::newRow("fifth answer") << head + ",1\r\nb\r\n,0\r\nc\r\n,0\r\nd\r\n,0\r\ne\r\n.0" << 14
                                  << u".0"_qs << 2;
    QTest::newRow("the file ends after a comma ending") << head + ",1" << 6 << u",1"_qs << 2;
    // The line has 2 + 198 + 1 = 201 characters. The quote stops after 200, which drops the "y",
    // while the length reported is still that of the whole line.
    QTest::newRow("the file ends after a long comma ending and a blank line: cut")
        << head + ",1" + x198 + "y\r\n\r\n"
        << 6 << ",1" + QString(x198) << 201;
    // ",1" and 197 letters make 199 characters, and the pair would fill places 200 and 201.
    // Cutting at 200 would split it, so the quote ends at 199. The whole line has 199 + 2 + 4 =
    // 205 units.
    QTest::newRow("... cut before a surrogate pair, never inside it")
        << head + ",1" + x198.first(197) + "\xF0\x9F\x98\x80tail" << 6
        << ",1" + QString(x198.first(197)) << 205;
}

// The ending line is quoted only when an answer is found wrong, also when
// the file ends after it and its text is gone from what the reader holds.
void TestReaderTest::answerErrorsQuoteTheirEnding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lineNumber);
    QFETCH(QString, quoted);
    QFETCH(int, lineLength);
    TestFolder folder(bytes);
    TestReader reader;
    reader.open(folder.path());
    reader.readTitle();
    reader.readIntro();
    QuestionReader questions(reader);
    try {
        // An error may come from reading or from takeAnswer(), which judges the score and the
        // number of answers. Both must carry the same details about the line.
        while (questions.nextQuestion())
            while (const std::optional<QuestionAnswer> answer = questions.nextAnswer())
                takeAnswer(*answer);
        QFAIL("the test was read without an error");
    } catch (const TestError& error) {
        QCOMPARE(error.location().lineNumber, lineNumber);
        // An error without a quoted line compares as "(none)", so the failure message says so
        // instead of the test reading an empty optional.
        QCOMPARE(error.location().line.value_or(u"(none)"_qs), quoted);
        QCOMPARE(error.location().lineLength, lineLength);
        QCOMPARE(error.location().path, folder.path());
    }
}

// Runs the tests with a core application and no GUI. As the class with Q_OBJECT is defined in a
// source file, the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestReaderTest)
#include "tst_testreader.moc"
