#pragma once

#include <QStringView>

// The three kinds of block a test file is made of. Each is a run of text
// lines closed by its ending line; they differ only in which lines end them
// and in what follows each line of text when the lines are joined.
enum class BlockKind { Intro, QuestionText, Answer };

struct BlockRule {
    BlockKind kind;
    bool endsAtComma; // a comma line ends it too, not only a dot line
    QStringView joiner;
};

inline constexpr BlockRule IntroRule{
    .kind = BlockKind::Intro, .endsAtComma = false, .joiner = u"\r\n"};
inline constexpr BlockRule QuestionTextRule{
    .kind = BlockKind::QuestionText, .endsAtComma = false, .joiner = u" "};
inline constexpr BlockRule AnswerRule{
    .kind = BlockKind::Answer, .endsAtComma = true, .joiner = u" "};
