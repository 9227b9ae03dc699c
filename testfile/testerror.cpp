/*
 * Builds the errors that stop a test, each made of a kind, a cause, a place in the file and a
 * Russian explanation that says what to change. Callers go through the named functions of
 * TestError, passing a path or a Location and, for faults in the layout of questions, the clues
 * gathered while reading. Helpers pick the likeliest reason from those clues and word it, and the
 * constructor stores the result. Later description() joins the kind's title, the path, the quoted
 * line and the explanation into the text to show. No state is kept between calls, and the test
 * file itself is not opened here.
 */
#include "testerror.h"

#include "characters.h"
#include "plural.h"
#include "visibletext.h"

#include <QDir>
#include <QFileInfo>
#include <QStringBuilder>

#include <algorithm>

namespace {

// How the messages name each block: its noun as what was expected, its noun
// with the relative clause, and the pronoun, in the gender of the noun.
struct BlockNames {
    QStringView expected;   // "ожидалось вступление"
    QStringView unfinished; // "Вступление, которое начинается в этой строке, не закончено"
    QStringView mustEnd;    // "Оно должно"
    QStringView ending;     // the line that ends it
};

constexpr QStringView DotEnding = u"строкой, которая начинается с точки «.»";

// unfinishedText() joins mustEnd, "заканчиваться" and ending into one sentence, so each ending has
// to stay in the instrumental case and each mustEnd has to agree in gender with its noun. The
// views point at string literals, which live as long as the program, so they outlive the struct.
BlockNames namesOf(BlockKind kind)
{
    switch (kind) {
    case BlockKind::Intro:
        return {u"ожидалось вступление",
                u"Вступление, которое начинается в этой строке, не закончено", u"Оно должно",
                DotEnding};
    case BlockKind::QuestionText:
        return {u"ожидался текст вопроса",
                u"Текст вопроса, который начинается в этой строке, не закончен", u"Он должен",
                DotEnding};
    case BlockKind::Answer:
        return {u"ожидался ответ", u"Ответ, который начинается в этой строке, не закончен",
                u"Он должен",
                u"строкой, которая начинается с «,» (если будут ещё ответы) или с «.» (если "
                u"это последний ответ); сразу за этим знаком — цифра балла"};
    }
    // Reached only by a kind with no case above. As the switch has no default, a compiler that
    // checks enum switches can report a kind that was added without its names.
    return {};
}

// A marker after blanks: which line, and what to do.
QString misplacedText(const SlipLine& line)
{
    const QString blank =
        line.blank == u'\t' ? QStringLiteral("знак табуляции") : QStringLiteral("пробел");
    // All four values go into one arg() call, which fills the places in a single pass: a percent
    // sign in the quoted opening is then never taken for a place to fill, as it could be with
    // chained calls. %3 and %4 are each used more than once.
    return QStringLiteral("Похоже, причина в строке %1 («%2»): перед «%3» стоит %4, и программа "
                          "читает эту строку как текст, а не как строку окончания. Знак «%3» "
                          "должен стоять в строке первым: удалите %4 перед ним.")
        .arg(QString::number(line.number), visibleText(line.opening()), QChar(line.marker), blank);
}

// A comma line inside a question's text: what it says of the dot line.
QString commaInTextText(const SlipLine& line, int question)
{
    return QStringLiteral("строка %1 («%2») похожа на конец ответа, но читается как текст "
                          "вопроса %3")
        .arg(QString::number(line.number), visibleText(line.opening()), QString::number(question));
}

// Where the dot line that ends a question's text may be missing: for the
// first question, the introduction's may be missing instead.
QString missingDotAfter(int question)
{
    // The introduction also ends with a dot line. If that one is missing, the introduction runs on
    // to the dot meant for question 1, so the reader alone cannot tell which of the two was left
    // out, and the text names both.
    return question == 1 ? QStringLiteral("после текста вопроса 1 (или после вступления)")
                         : QStringLiteral("после текста вопроса ") + QString::number(question);
}

// The file ended inside a block, or where the block should have begun.
QString unfinishedText(BlockKind kind, bool started)
{
    const BlockNames names = namesOf(kind);
    const QString howToEnd = names.mustEnd % u" заканчиваться " % names.ending % u'.';
    // The two special cases come before the general one below, which would otherwise catch them. A
    // missing first question gets no advice on how to end it, since there is nothing yet to end.
    if (!started && kind == BlockKind::QuestionText) // only the first can be missing
        return QStringLiteral("Файл закончился, а здесь ожидался текст вопроса: в тесте нет ни "
                              "одного вопроса после вступления.");
    if (!started && kind == BlockKind::Intro)
        return u"Файл закончился, а здесь " % names.expected % u". " % howToEnd %
               u" Достаточно строки с одной точкой.";
    // Of the three kinds, only an answer that never began gets this far.
    if (!started)
        return u"Файл закончился, а здесь " % names.expected % u". " % howToEnd;
    return names.unfinished % u": файл закончился раньше, чем встретилась строка окончания. " %
           howToEnd;
}

// Line number 0 means that the error concerns the file as a whole: description() then prints the
// path and leaves out the line.
Location fileOnly(const QString& path)
{
    return {path, 0, {}};
}

// The file's own name, in guillemets, for the texts about opening it.
QString quotedName(const QString& path)
{
    return u'«' + visibleText(QFileInfo(path).fileName()) + u'»';
}

// A count of characters with the Russian noun in its right number.
QString characters(qsizetype count)
{
    return counted(count, u"символ", u"символа", u"символов");
}

// Where the folder a program starts in is set: a shortcut's field on Windows,
// a desktop entry's line elsewhere.
#ifdef Q_OS_WIN
const char16_t WhereTheFolderIsSet[] =
    u"Если она запущена с ярлыка, проверьте поле «Рабочая папка» в свойствах ярлыка.";
#else
const char16_t WhereTheFolderIsSet[] =
    u"Если она запущена из меню, проверьте в её пункте меню строку Path= (в Windows — поле "
    u"«Рабочая папка» в свойствах ярлыка).";
#endif

} // namespace

// Rebuilds the start of the line from its stored parts instead of keeping the line: two spaces,
// the marker "." and the next character "1" give "  .1". With no blanks it starts at the marker. A
// next of 0 means that nothing follows the marker, and must not be appended, or a null character
// would end up in the message.
QString SlipLine::opening() const
{
    QString text(blanks, QChar(blank));
    text += QChar(marker);
    if (next != 0)
        text += QChar(next);
    return text;
}

// How many UTF-16 units of line an error quotes: the whole line if it fits in QuotedLength,
// otherwise that many, or one fewer where the cut would split a surrogate pair and leave half a
// character. The pair is looked at only when something is cut off, which is why QuestionReader
// keeps QuotedLength + 1 units of an ending line: the extra unit shows that the line went on.
qsizetype quotedLength(QStringView line)
{
    qsizetype kept = std::min(line.size(), QuotedLength);
    if (kept < line.size() && kept > 0 && line[kept - 1].isHighSurrogate())
        --kept;
    return kept;
}

// The opening is copied, because line is usually a view that the reader's next step makes invalid,
// while the error lives on. The full length goes beside it so that description() can tell a cut
// line from a whole one. A caller that passes an already shortened line has to set lineLength
// afterwards, as QuestionReader::nextAnswer() does.
Location quoteLine(const QString& path, int lineNumber, QStringView line)
{
    return {path, lineNumber, line.first(quotedLength(line)).toString(), line.size()};
}

// The functions below return a braced list, which calls this constructor implicitly; making it
// explicit would stop them from compiling.
TestError::TestError(Kind kind, Cause cause, Location location, QString explanation)
    : m_kind(kind)
    , m_cause(cause)
    , m_location(std::move(location))
    , m_explanation(std::move(explanation))
{
}

TestError TestError::fileNotFound(const QString& path)
{
    // The first part ends with a space because the advice for the platform is joined straight on
    // to it.
    return {Kind::FileNotFound, Cause::NoFile, fileOnly(path),
            QStringLiteral("В папке, из которой запущена программа, нет файла «test.txt». "
                           "Запустите программу из папки с тестом. ") %
                WhereTheFolderIsSet};
}

// The names are joined with the inner guillemets only, and the template supplies the outer pair:
// "Test.txt" and "TEST.TXT" come out as «Test.txt», «TEST.TXT».
TestError TestError::severalCaseVariants(const QString& path, const QStringList& names)
{
    QStringList shownNames;
    for (const QString& name : names)
        shownNames << visibleText(name);
    // The folder's name is the user's own and may hold something like "%2"; filling all three
    // places in one call keeps it as it is.
    return {Kind::FileNotFound, Cause::SeveralCaseVariants, fileOnly(path),
            QStringLiteral("В папке «%1» нет файла %2, но есть файлы, имена которых отличаются "
                           "от него только заглавными и строчными буквами: «%3». Непонятно, "
                           "какой из них тест: оставьте только один.")
                .arg(visibleText(QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
                     quotedName(path), shownNames.join(QStringLiteral("», «")))};
}

// Counts as FileNotFound, since the link is there but its target is not. A loop of links, below,
// counts as FileUnreadable instead.
TestError TestError::brokenLink(const QString& path)
{
    return {Kind::FileNotFound, Cause::BrokenLink, fileOnly(path),
            QStringLiteral("%1 здесь — символическая ссылка на файл, которого нет: ссылка "
                           "никуда не ведёт.")
                .arg(quotedName(path))};
}

TestError TestError::linkLoop(const QString& path)
{
    return {Kind::FileUnreadable, Cause::LinkLoop, fileOnly(path),
            QStringLiteral("%1 здесь — символическая ссылка, которая через другие ссылки ведёт "
                           "по кругу обратно к себе и ни к какому файлу не приводит.")
                .arg(quotedName(path))};
}

// The folder cannot be looked into, so the text says only that the file should be there, unlike
// the next one, which states that it is.
TestError TestError::folderNotEnterable(const QString& path)
{
    return {Kind::FileUnreadable, Cause::FolderNotEnterable, fileOnly(path),
            QStringLiteral("Папку, где должен лежать %1, открыть нельзя: у вашей учётной записи "
                           "нет прав.")
                .arg(quotedName(path))};
}

TestError TestError::fileNotReadable(const QString& path)
{
    return {Kind::FileUnreadable, Cause::NotReadable, fileOnly(path),
            QStringLiteral("Файл %1 есть, но открыть его нельзя: у вашей учётной записи нет "
                           "прав на чтение.")
                .arg(quotedName(path))};
}

TestError TestError::fileIsFolder(const QString& path)
{
    return {Kind::FileUnreadable, Cause::IsFolder, fileOnly(path),
            QStringLiteral("%1 здесь — папка, а не файл.").arg(quotedName(path))};
}

TestError TestError::notARegularFile(const QString& path)
{
    return {Kind::FileUnreadable, Cause::NotARegularFile, fileOnly(path),
            QStringLiteral("%1 здесь — не обычный файл.").arg(quotedName(path))};
}

// The general answer when no closer cause is known. On Windows openTestFile() gives it for system
// errors without a case of their own, and when an opened handle cannot be passed on to QFile.
TestError TestError::cannotOpen(const QString& path)
{
    return {Kind::FileUnreadable, Cause::CannotOpen, fileOnly(path),
            QStringLiteral("Файл %1 есть, но система не даёт его открыть.").arg(quotedName(path))};
}

// For a failure after the file was opened, so the text speaks of reading to the end and not of
// opening.
TestError TestError::cannotReadOn(const QString& path)
{
    return {Kind::FileUnreadable, Cause::CannotReadOn, fileOnly(path),
            QStringLiteral("Файл %1 не удаётся дочитать: система сообщила об ошибке чтения "
                           "(возможно, флешку вынули или диск повреждён).")
                .arg(quotedName(path))};
}

TestError TestError::fileChanged(const QString& path)
{
    return {Kind::FileChanged, Cause::Changed, fileOnly(path),
            QStringLiteral("Файл %1 изменили, пока шёл тест. Тест остановлен, чтобы не смешать "
                           "вопросы старой и новой версий файла. Запустите программу заново: "
                           "тест начнётся сначала.")
                .arg(quotedName(path))};
}

// Has a line number but no line text, so description() prints "Строка 1" with no quotation after
// it.
TestError TestError::emptyFile(const QString& path)
{
    return {Kind::InputPastEnd,
            Cause::EmptyFile,
            {path, 1, {}},
            QStringLiteral("Файл пуст: в первой строке должно стоять название теста, дальше — "
                           "вступление и вопросы.")};
}

// started selects both the wording and the cause: a block that began and was cut off by the end of
// the file, or one that never began. A misplaced marker is added as the probable reason, because a
// line read as text could not end the block.
TestError TestError::unfinishedBlock(BlockKind kind, bool started, Location where,
                                     const SlipLine& misplaced)
{
    QString explanation = unfinishedText(kind, started);
    if (misplaced)
        explanation += u' ' + misplacedText(misplaced);
    return {Kind::InputPastEnd, started ? Cause::UnfinishedBlock : Cause::MissingBlock,
            std::move(where), std::move(explanation)};
}

// Tries the clues from the most telling to the least: a marker with blanks before it, then a comma
// line inside the question's text, then nothing but the file's end. Here previousEnding is the
// line that ended the question before, and is 0 for question 1, so the advice about question - 1
// never speaks of a question 0.
TestError TestError::noAnswers(Location questionStart, const Clues& clues)
{
    const QString noAnswer =
        QStringLiteral("У вопроса, который начинается в этой строке, нет ни одного ответа");
    QString explanation;
    if (clues.misplaced) {
        explanation = noAnswer + QStringLiteral(": его текст не закончился там, где задумано. ") +
                      misplacedText(clues.misplaced);
    } else if (clues.commaInText) {
        explanation = noAnswer + QStringLiteral(": похоже, ") + missingDotAfter(clues.question) +
                      QStringLiteral(" пропущена строка с точкой, потому что ") +
                      commaInTextText(clues.commaInText, clues.question) +
                      QStringLiteral(". Вставьте строку с точкой там, где кончается текст "
                                     "вопроса.");
        if (clues.previousEnding > 0)
            explanation += QStringLiteral(" Или, если ниже — ещё ответы вопроса %1, начните "
                                          "строку %2, которой кончается ответ перед ними, с "
                                          "запятой вместо точки.")
                               .arg(clues.question - 1)
                               .arg(clues.previousEnding);
    } else {
        explanation = noAnswer + QStringLiteral(": файл закончился сразу после строки с точкой, "
                                                "которой кончается его текст.");
        if (clues.previousEnding > 0)
            explanation += QStringLiteral(" Если это ещё ответы вопроса %1, начните строку %2, "
                                          "которой кончается ответ перед ними, с запятой вместо "
                                          "точки; если это лишние строки в конце файла, удалите "
                                          "их.")
                               .arg(clues.question - 1)
                               .arg(clues.previousEnding);
        else
            explanation += QStringLiteral(" Допишите после неё ответы вопроса.");
    }
    return {Kind::InputPastEnd, Cause::NoAnswers, std::move(questionStart), std::move(explanation)};
}

TestError TestError::lastAnswerEndsWithComma(Location ending)
{
    return {Kind::InputPastEnd, Cause::LastAnswerEndsWithComma, std::move(ending),
            QStringLiteral("Файл закончился после этого ответа, а его строка окончания "
                           "начинается с запятой: после запятой ожидается ещё один ответ. "
                           "Строка, которой кончается последний ответ вопроса, должна "
                           "начинаться с точки, например «.0».")};
}

// QuestionReader uses this only past the first question, when the file ends inside what it had to
// read as a question's text. clues.question is the number that text would have had, so question -
// 1 is the last question that was complete.
TestError TestError::textAfterLastQuestion(Location where, const Clues& clues)
{
    QString explanation = unfinishedText(BlockKind::QuestionText, true);
    if (clues.misplaced) {
        explanation += u' ' + misplacedText(clues.misplaced);
    } else if (clues.commaInText && clues.previousEnding > 0) {
        explanation +=
            QStringLiteral(" Похоже, это ещё ответы вопроса %1: строка %2 («%3») "
                           "похожа на конец ответа, и тогда строка %4, которой "
                           "кончается ответ перед ними, должна начинаться с запятой, "
                           "а не с точки. Если вопросов больше нет, удалите эти "
                           "строки.")
                .arg(QString::number(clues.question - 1), QString::number(clues.commaInText.number),
                     visibleText(clues.commaInText.opening()),
                     QString::number(clues.previousEnding));
    } else {
        explanation += QStringLiteral(" Если вопросов больше нет, удалите эту строку: после "
                                      "последнего ответа ничего не должно быть.");
    }
    return {Kind::InputPastEnd, Cause::TextAfterLastQuestion, std::move(where),
            std::move(explanation)};
}

namespace {

// What stands where the score's digit should, when it is not one.
QString scoreProblem(const std::optional<QString>& line, const Clues& clues)
{
    // Every result begins with this rule; the branches below only add a hint where the line shows
    // what probably went wrong.
    const QString expected = QStringLiteral("Сразу после «,» или «.», которой кончается ответ, "
                                            "должна стоять цифра балла от 0 до 9, например «,1» "
                                            "или «.0».");
    if (!line)
        return expected;
    // The line is empty or is a mark alone. A comma alone gets just the rule, but a lone dot looks
    // like the end of a question's text, so a dot line was probably missed or mistyped further up.
    if (line->size() < 2) {
        if (!line->startsWith(u'.'))
            return expected;
        if (clues.misplaced)
            return expected + u' ' + misplacedText(clues.misplaced);
        if (clues.previousEnding > 0)
            return expected + QStringLiteral(" Похоже, эта точка кончает текст следующего "
                                             "вопроса, а последний ответ вопроса %1 кончается в "
                                             "строке %2: эта строка должна начинаться с точки, "
                                             "а не с запятой.")
                                  .arg(clues.question)
                                  .arg(clues.previousEnding);
        // Only a first answer gets here. A comma line inside the question's text suggests that the
        // text ran on over the real first answer's start, up to this dot.
        if (clues.commaInText)
            return expected + QStringLiteral(" Похоже, ") + missingDotAfter(clues.question) +
                   QStringLiteral(" пропущена строка с точкой: ") +
                   commaInTextText(clues.commaInText, clues.question) +
                   QStringLiteral(", а эта точка кончает его первый ответ.");
        return expected + QStringLiteral(" Если этой точкой должен был кончаться текст "
                                         "вопроса, выше пропущена строка с точкой после "
                                         "вопроса, или последний ответ предыдущего вопроса "
                                         "кончается запятой, а не точкой.");
    }
    // The line has at least two characters from here on, so at(1) and sliced(2) stay within it.
    const QChar second = line->at(1);
    if (isSpaceOrTab(second.unicode())) {
        const QStringView rest = QStringView(*line).sliced(2).trimmed();
        // The test for an empty rest has to come first, as front() needs a character. ". 1" leaves
        // "1" and gets the hint; a dot followed only by blanks leaves nothing and gets the rule
        // alone.
        if (!rest.isEmpty() && isScoreDigit(rest.front()))
            return expected + QStringLiteral(" Здесь перед цифрой стоит пробел: напишите её "
                                             "сразу после знака, без пробела.");
        return expected;
    }
    // Letters that look like digits, Cyrillic and Latin.
    struct LookAlike {
        char16_t letter;
        char16_t digit;
    };
    // Cyrillic and Latin "о" look the same here but are different characters, so each needs its
    // own entry, as do capital and small letters. ",з" is answered with the digit 3; a letter not
    // in the table gets the rule alone.
    static constexpr LookAlike LookAlikes[] = {
        {u'о', u'0'}, {u'О', u'0'}, {u'o', u'0'}, {u'O', u'0'}, {u'з', u'3'}, {u'З', u'3'},
        {u'б', u'6'}, {u'l', u'1'}, {u'I', u'1'}, {u'ч', u'4'}, {u'Ч', u'4'},
    };
    for (const LookAlike& alike : LookAlikes) {
        if (second == alike.letter)
            return expected + QStringLiteral(" Здесь вместо цифры %1 стоит похожая на неё "
                                             "буква «%2»: напишите цифру.")
                                  .arg(QChar(alike.digit), QChar(alike.letter));
    }
    return expected;
}

} // namespace

// The explanation is made before ending is moved. Inside the braced list, which is evaluated from
// left to right, scoreProblem() would read a line that had already been moved out.
TestError TestError::scoreNotADigit(Location ending, const Clues& clues)
{
    QString problem = scoreProblem(ending.line, clues);
    return {Kind::TypeMismatch, Cause::ScoreNotADigit, std::move(ending), std::move(problem)};
}

// fourthEnding is the line that ended the fourth answer. It is named because a comma there instead
// of a dot turns the next question's text into a fifth answer.
TestError TestError::fifthAnswer(Location ending, int question, int fourthEnding)
{
    return {Kind::SubscriptOutOfRange, Cause::FifthAnswer, std::move(ending),
            QStringLiteral("Это пятый ответ вопроса %1, а можно не больше четырёх. Уберите "
                           "лишние; последний закончите строкой с точкой, например «.0». "
                           "Четвёртый ответ кончается в строке %2: если ответов было четыре, "
                           "эта строка должна начинаться с точки.")
                .arg(question)
                .arg(fourthEnding)};
}

TestError TestError::tooManyQuestions(Location questionStart)
{
    return {
        Kind::Overflow, Cause::TooManyQuestions, std::move(questionStart),
        QStringLiteral("В тесте больше 32767 вопросов, а столько программа сосчитать не может.")};
}

// Shares its kind, and so its title, with fifthAnswer(); only the cause tells the two apart.
TestError TestError::noAnswerChosen(Location where)
{
    return {Kind::SubscriptOutOfRange, Cause::NoAnswerChosen, std::move(where),
            QStringLiteral("Ни один ответ не выбран.")};
}

TestError TestError::totalScoreOverflow(Location where)
{
    return {Kind::Overflow, Cause::TotalScoreOverflow, std::move(where),
            QStringLiteral("Сумма баллов превысила 32767, а больше программа сосчитать не может. "
                           "Уменьшите баллы или число вопросов.")};
}

QString TestError::name() const
{
    return nameOf(m_kind);
}

// The title is chosen by kind alone, so causes of one kind share it and the explanation has to
// carry the difference. A new kind needs a title here, or description() begins with an empty line.
QString TestError::nameOf(Kind kind)
{
    switch (kind) {
    case Kind::FileNotFound:
        return QStringLiteral("Файл не найден");
    case Kind::FileUnreadable:
        return QStringLiteral("Файл не читается");
    case Kind::FileChanged:
        return QStringLiteral("Файл теста изменился");
    case Kind::InputPastEnd:
        return QStringLiteral("Чтение за концом файла");
    case Kind::TypeMismatch:
        return QStringLiteral("Несоответствие типа");
    case Kind::SubscriptOutOfRange:
        return QStringLiteral("Индекс вне диапазона");
    case Kind::Overflow:
        return QStringLiteral("Переполнение");
    }
    return {};
}

QString TestError::description() const
{
    QString text = name() + u'\n';
    if (!m_location.path.isEmpty())
        text += QStringLiteral("Файл: ") + visibleText(QDir::toNativeSeparators(m_location.path)) +
                u'\n';
    if (m_location.lineNumber > 0) {
        text += QStringLiteral("Строка ") + QString::number(m_location.lineNumber);
        // Tests whether a line was given, not whether it has text: a blank line is still quoted,
        // as empty guillemets.
        if (m_location.line) {
            // Compares the full length with what was kept. With 521 characters of which 200 were
            // kept, the text reads "(в ней 521 символ, показаны первые 200)". Chained arg() calls
            // do no harm here, since the first value is only a number and its noun.
            const bool cut = m_location.lineLength > m_location.line->size();
            if (cut)
                text += QStringLiteral(" (в ней %1, показаны первые %2)")
                            .arg(characters(m_location.lineLength))
                            .arg(m_location.line->size());
            text += QStringLiteral(": «") +
                    visibleText(*m_location.line, cut ? TextCut::Opening : TextCut::Whole) + u'»';
        }
        text += u'\n';
    }
    return text + m_explanation;
}
