#pragma once

#include <QString>

#include <optional>

// Where in the test file something went wrong. Line numbers start at 1; the
// line is absent when the error does not point at one (the file is missing,
// or it ended before the line that was expected).
struct Location {
    QString path;
    int lineNumber = 0;
    std::optional<QString> line;
};

// The one error type of the system. Every error is fatal: it is raised where
// the fault is found and reported once, by the window layer, which then ends
// the program.
class TestError {
public:
    enum class Kind {
        FileNotFound,        // no "test.txt" in the working directory
        FileUnreadable,      // "test.txt" exists but is a folder or may not be read
        UnsupportedEncoding, // the file is UTF-16, which the reader does not take
        InputPastEnd,        // the file ended where more was expected
        TypeMismatch,        // an answer's score is not a digit
        SubscriptOutOfRange, // a fifth answer in one question
        Overflow,            // a 16-bit counter left its range
    };

    TestError(Kind kind, Location location, QString explanation);

    // The errors of taking a test's answers, as the programs and the checker
    // both report them.
    static TestError scoreNotADigit(Location ending);
    static TestError fifthAnswer(Location ending);
    static TestError tooManyQuestions(Location questionStart);

    Kind kind() const { return m_kind; }
    const Location& location() const { return m_location; }
    const QString& explanation() const { return m_explanation; }

    // The error's Russian name, as the message box's title shows it.
    QString name() const;
    // The full report for the test's author: the name, where, and why.
    QString description() const;

private:
    Kind m_kind;
    Location m_location;
    QString m_explanation;
};
