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
    static TestError unfinishedBlock(BlockKind kind, bool started, Location where);

    // What the file's ending leaves out of a question, where the reading of
    // the questions knows more than a block: a question with no answer at
    // all; a last answer whose ending line (ending) begins with a comma; a
    // text after the last question, where it starts.
    static TestError noAnswers(Location questionStart);
    static TestError lastAnswerEndsWithComma(Location ending);
    static TestError textAfterLastQuestion(Location where);

    // Taking a test's answers, as the programs and the checker report them.
    // The score's explanation names what stands in the digit's place.
    static TestError scoreNotADigit(Location ending);
    // fourthEnding: the line that ends the fourth answer.
    static TestError fifthAnswer(Location ending, int fourthEnding);
    static TestError tooManyQuestions(Location questionStart);
    static TestError noAnswerChosen(Location where);
    static TestError totalScoreOverflow(Location where);

    Kind kind() const { return m_kind; }
    const Location& location() const { return m_location; }
    const QString& explanation() const { return m_explanation; }

    // The error's Russian name, as the message box's title shows it.
    QString name() const;
    static QString nameOf(Kind kind);
    // The full report for the test's author: the name, where, and why.
    QString description() const;

private:
    TestError(Kind kind, Location location, QString explanation);

    Kind m_kind;
    Location m_location;
    QString m_explanation;
};
