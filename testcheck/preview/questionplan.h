#pragma once

#include <QList>
#include <QString>

#include <optional>

// How many questions a preview draws; a longer test's page says how many
// more it has.
inline constexpr int ShownQuestions = 200;

// One answer of a question as a student is offered it.
struct PlannedAnswer {
    bool hasText = false;     // an answer without text is never shown
    std::optional<int> score; // none: its ending line has no digit where the score stands
};

// One question: the lines it stands on and its answers.
struct PlannedQuestion {
    int firstLine = 0; // the line after the one read before it
    int lastLine = 0;  // its last answer's ending line, or the last line read of it
    QList<PlannedAnswer> answers;
};

// The questions of a test as the programs read them, read once ahead of
// the window: where each stands in the file, which answers have text and
// what they are worth, so that the preview can choose the best answers and
// tell why an answer is not shown. It keeps the first ShownQuestions
// questions and counts the rest; a question of a file that stops being
// readable is kept up to where it stops.
struct QuestionPlan {
    int introLastLine = 0; // the introduction's dot line; 0 when it was not read
    QList<PlannedQuestion> questions;
    long long questionCount = 0; // all the questions read, kept or not
    bool readToEnd = false;      // no error stopped the reading

    // The best score a student can choose among the shown answers of
    // question number (1 for the first), or none when no shown answer has
    // a score.
    std::optional<int> bestChoice(int number) const;
};

QuestionPlan planQuestions(const QString& path);
