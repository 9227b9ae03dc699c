/*
 * Reads a test file once, ahead of the window, and records where its questions stand, which
 * answers have text and what they score. planQuestions catches a reading error and returns what it
 * had gathered until then, with readToEnd left false. bestChoice later picks from that record the
 * answer the walk should click.
 */
#include "questionplan.h"

#include "questionreader.h"

// Returns the answer's number, counted from 1, not its score. Only a strictly higher score
// replaces the best so far, so scores 2, 5, 5 give answer 2.
std::optional<int> QuestionPlan::bestChoice(int number) const
{
    if (number < 1 || number > questions.size())
        return std::nullopt;
    const QList<PlannedAnswer>& answers = questions[number - 1].answers;
    std::optional<int> best;
    for (int i = 0; i < answers.size(); ++i) {
        if (answers[i].hasText && answers[i].score &&
            (!best || *answers[i].score > *answers[*best - 1].score))
            best = i + 1;
    }
    return best;
}

QuestionPlan planQuestions(const QString& path)
{
    QuestionPlan plan;
    TestReader reader;
    try {
        reader.open(path);
        reader.readTitle();
        reader.readIntro();
        plan.introLastLine = reader.lineNumber();
        QuestionReader questions(reader);
        while (const std::optional<QuestionText> question = questions.nextQuestion()) {
            ++plan.questionCount;
            const bool kept = plan.questions.size() < ShownQuestions;
            if (kept)
                plan.questions.append({question->startLine, question->endingLine, {}});
            while (const std::optional<QuestionAnswer> answer = questions.nextAnswer()) {
                if (!kept)
                    continue;
                PlannedQuestion& planned = plan.questions.last();
                planned.lastLine = answer->endingLine;
                const std::optional<QChar> scoreChar = answer->answer.scoreChar;
                PlannedAnswer& shown = planned.answers.emplace_back();
                shown.hasText = !answer->answer.text.isEmpty();
                // Compares with the ASCII digits, as the subtraction below needs: '7' gives 7.
                if (scoreChar && scoreChar->unicode() >= u'0' && scoreChar->unicode() <= u'9')
                    shown.score = scoreChar->unicode() - u'0';
            }
        }
        plan.readToEnd = true;
    } catch (const TestError&) {
        if (!plan.questions.isEmpty())
            plan.questions.last().lastLine =
                std::max(plan.questions.last().lastLine, reader.lineNumber());
    }
    return plan;
}
