#pragma once

#include "blockkind.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Where in the test file something went wrong. Line numbers start at 1; the
// line is absent when the error does not point at one (the file is missing,
// or it ended before the line that was expected). A quoted line keeps only
// its opening, so that an error about a line of any length stays small.
struct Location {
    QString path;
    int lineNumber = 0;
    std::optional<QString> line; // the line's first QuotedLength characters at most
    qsizetype lineLength = 0;    // the whole line's length, in characters
};

// How much of a line an error quotes.
inline constexpr qsizetype QuotedLength = 200;

// The location of a line the reader has read, quoting that line's opening.
Location quoteLine(const QString& path, int lineNumber, QStringView line);
// How much of line that opening holds.
qsizetype quotedLength(QStringView line);

// A text line that was most likely meant to end its block: one that begins
// with a comma inside an introduction or a question's text, or one whose
// marker stands after blanks (" ."), which makes it a text line. It holds
// no string, so that every answer can carry one at no cost.
struct SlipLine {
    int number = 0;      // 0: none
    int blanks = 0;      // before its marker
    char16_t blank = 0;  // the first of them
    char16_t marker = 0; // "," or "."
    char16_t next = 0;   // the character after the marker; 0: none

    explicit operator bool() const { return number > 0; }
    // The line up to the character after its marker, its blanks shown as
    // that many of the first.
    QString opening() const;
};

// What the reading of a question saw that may be the slip behind an error
// found later, where the file's structure went wrong earlier.
struct Clues {
    int question = 0;       // the question being read; 0 before the first
    SlipLine commaInText;   // the question's text: its first line that begins with a comma
    SlipLine misplaced;     // the block the error is about: its first marker after blanks
    int previousEnding = 0; // the ending line of the answer read before; 0: none
};

// The one error type of the system. Every error is fatal: it is raised where
// the fault is found and reported once, by the window layer, which then ends
// the program. Each error is made by one of the factories below, which hold
// every text the reader and the form tell the test's author.
class TestError {
    Q_GADGET

public:
    enum class Kind {
        FileNotFound,        // no "test.txt" in the working directory, nor one case variant
        FileUnreadable,      // "test.txt" is there but cannot be read
        FileChanged,         // the file was changed while the test was read from it
        InputPastEnd,        // the file ended where more was expected
        TypeMismatch,        // an answer's score is not a digit
        SubscriptOutOfRange, // a fifth answer in one question, or none chosen
        Overflow,            // a 16-bit counter left its range
    };
    Q_ENUM(Kind)

    // Why, within its kind: each factory below gives its own, so that a
    // reader of an error tells its causes apart without reading its text.
    enum class Cause {
        NoFile,                  // no file of that name, in any case of its letters
        SeveralCaseVariants,     // no exact name, but several that differ only in case
        BrokenLink,              // a symbolic link to nothing
        LinkLoop,                // symbolic links that lead round to themselves
        FolderNotEnterable,      // the folder that should hold the file cannot be entered
        NotReadable,             // the file's permissions forbid reading it
        IsFolder,                // the name is a folder's
        NotARegularFile,         // the name is a device, a pipe or a socket
        CannotOpen,              // the system refused to open the file
        CannotReadOn,            // a read failed after the file was opened
        Changed,                 // the file changed while the test was read from it
        EmptyFile,               // not even a title
        MissingBlock,            // the file ended where a block should have begun
        UnfinishedBlock,         // the file ended inside a block
        NoAnswers,               // the file ended right after a question's text
        LastAnswerEndsWithComma, // the file ended after an answer ended by a comma
        TextAfterLastQuestion,   // a text after the last question, with no ending line
        ScoreNotADigit,          // an answer's ending line has no digit after its marker
        FifthAnswer,             // a question's fifth answer
        TooManyQuestions,        // more questions than the counter holds
        NoAnswerChosen,          // the main button confirmed no answer
        TotalScoreOverflow,      // the total score left the counter's range
    };
    Q_ENUM(Cause)

    // Opening and reading the file. None of them quotes the system's own
    // (English) reason: each names its cause in the program's words.
    static TestError fileNotFound(const QString& path);
    // More than one name that differs from the file's only in case, and no
    // exact one: which of them is the test cannot be told.
    static TestError severalCaseVariants(const QString& path, const QStringList& names);
    static TestError brokenLink(const QString& path);
    static TestError linkLoop(const QString& path);
    static TestError folderNotEnterable(const QString& path);
    static TestError fileNotReadable(const QString& path);
    static TestError fileIsFolder(const QString& path);
    static TestError notARegularFile(const QString& path);
    static TestError cannotOpen(const QString& path);
    static TestError cannotReadOn(const QString& path);
    // The file no longer holds what it held when it was opened.
    static TestError fileChanged(const QString& path);

    // The file's structure.
    static TestError emptyFile(const QString& path);
    // A block the file ended in: started is false when not one of its lines
    // was there, and then where is the line the block should have begun on.
    static TestError unfinishedBlock(BlockKind kind, bool started, Location where,
                                     const SlipLine& misplaced = {});

    // What the file's ending leaves out of a question, where the reading of
    // the questions knows more than a block: a question with no answer at
    // all; a last answer whose ending line (ending) begins with a comma; a
    // text after the last question, where it starts. Each names the likely
    // slip that the clues show.
    static TestError noAnswers(Location questionStart, const Clues& clues);
    static TestError lastAnswerEndsWithComma(Location ending);
    static TestError textAfterLastQuestion(Location where, const Clues& clues);

    // Taking a test's answers, as the programs and the checker report them.
    // The score's explanation names what stands in the digit's place, and
    // for a bare "." the likely slip that the clues show.
    static TestError scoreNotADigit(Location ending, const Clues& clues = {});
    // fourthEnding: the line that ends the fourth answer of the question.
    static TestError fifthAnswer(Location ending, int question, int fourthEnding);
    static TestError tooManyQuestions(Location questionStart);
    static TestError noAnswerChosen(Location where);
    static TestError totalScoreOverflow(Location where);

    Kind kind() const { return m_kind; }
    Cause cause() const { return m_cause; }
    const Location& location() const { return m_location; }
    const QString& explanation() const { return m_explanation; }

    // The error's Russian name, as the message box's title shows it.
    QString name() const;
    static QString nameOf(Kind kind);
    // The full report for the test's author: the name, where, and why.
    QString description() const;

private:
    TestError(Kind kind, Cause cause, Location location, QString explanation);

    Kind m_kind;
    Cause m_cause;
    Location m_location;
    QString m_explanation;
};
