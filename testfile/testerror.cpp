#include "testerror.h"

#include <QDir>

namespace {

// How each block of the file is named in the messages about it, in the
// grammatical gender of its noun.
struct BlockNames {
    QString missing;    // the file ended where the block should begin
    QString unfinished; // the block began but never ended
};

const QString DotEnding = QStringLiteral("строкой, которая начинается с точки «.»");
const QString AnswerEnding =
    QStringLiteral("строкой, которая начинается с «,» (будут ещё ответы) или «.» (последний ответ "
                   "вопроса), а сразу за ней — цифра балла");
const QString EndedEarly =
    QStringLiteral("файл кончился раньше, чем встретилась строка окончания.");

BlockNames namesOf(BlockKind kind)
{
    switch (kind) {
    case BlockKind::Intro:
        return {QStringLiteral("Файл закончился, а здесь ожидалось вступление. Оно должно "
                               "заканчиваться ") +
                    DotEnding + u'.',
                QStringLiteral("Вступление, которое начинается в этой строке, не закончено: ") +
                    EndedEarly + QStringLiteral(" Оно должно заканчиваться ") + DotEnding + u'.'};
    case BlockKind::QuestionText:
        return {QStringLiteral("Файл закончился, а здесь ожидался текст вопроса. Он должен "
                               "заканчиваться ") +
                    DotEnding + u'.',
                QStringLiteral("Текст вопроса, который начинается в этой строке, не закончен: ") +
                    EndedEarly + QStringLiteral(" Он должен заканчиваться ") + DotEnding + u'.'};
    case BlockKind::Answer:
        return {QStringLiteral("Файл закончился, а здесь ожидался ответ. Он должен "
                               "заканчиваться ") +
                    AnswerEnding + u'.',
                QStringLiteral("Ответ, который начинается в этой строке, не закончен: ") +
                    EndedEarly + QStringLiteral(" Он должен заканчиваться ") + AnswerEnding + u'.'};
    }
    return {};
}

Location fileOnly(const QString& path)
{
    return {path, 0, {}};
}

} // namespace

Location quoteLine(const QString& path, int lineNumber, QStringView line)
{
    return {path, lineNumber, line.toString()};
}

TestError::TestError(Kind kind, Location location, QString explanation)
    : m_kind(kind)
    , m_location(std::move(location))
    , m_explanation(std::move(explanation))
{
}

TestError TestError::fileNotFound(const QString& path)
{
    return {Kind::FileNotFound, fileOnly(path),
            QStringLiteral("В папке, из которой запущена программа, нет файла «test.txt». "
                           "Запустите программу из папки с тестом.")};
}

TestError TestError::fileIsFolder(const QString& path)
{
    return {Kind::FileUnreadable, fileOnly(path),
            QStringLiteral("«test.txt» здесь — папка, а не файл.")};
}

TestError TestError::notARegularFile(const QString& path)
{
    return {Kind::FileUnreadable, fileOnly(path),
            QStringLiteral("«test.txt» здесь — не обычный файл.")};
}

TestError TestError::cannotOpen(const QString& path, const QString& systemReason)
{
    return {Kind::FileUnreadable, fileOnly(path),
            QStringLiteral("Файл есть, но его не удаётся открыть: %1.").arg(systemReason)};
}

TestError TestError::cannotReadOn(const QString& path, const QString& systemReason)
{
    return {Kind::FileUnreadable, fileOnly(path),
            QStringLiteral("Файл не удаётся дочитать: %1.").arg(systemReason)};
}

TestError TestError::fileChanged(const QString& path)
{
    return {Kind::FileUnreadable, fileOnly(path),
            QStringLiteral("Файл теста изменился во время тестирования. Тест остановлен, чтобы не "
                           "смешать вопросы двух версий файла. Запустите программу заново.")};
}

TestError TestError::noWindows1251Decoder(Location where)
{
    return {Kind::UnsupportedEncoding, std::move(where),
            QStringLiteral("Эта сборка программы не умеет читать кодировку Windows-1251. "
                           "Сохраните тест в кодировке UTF-8.")};
}

TestError TestError::emptyFile(const QString& path)
{
    return {Kind::InputPastEnd,
            {path, 1, {}},
            QStringLiteral("Файл пуст: в первой строке должно стоять название теста, дальше — "
                           "вступление и вопросы.")};
}

TestError TestError::unfinishedBlock(BlockKind kind, bool started, Location where)
{
    const BlockNames names = namesOf(kind);
    return {Kind::InputPastEnd, std::move(where), started ? names.unfinished : names.missing};
}

TestError TestError::scoreNotADigit(Location ending)
{
    return {Kind::TypeMismatch, std::move(ending),
            QStringLiteral("Сразу после «,» или «.», которой кончается ответ, должна стоять цифра "
                           "балла от 0 до 9, например «,1» или «.0».")};
}

TestError TestError::fifthAnswer(Location ending)
{
    return {Kind::SubscriptOutOfRange, std::move(ending),
            QStringLiteral("У вопроса больше четырёх ответов. Строка, которой кончается четвёртый "
                           "ответ, должна начинаться с точки «.».")};
}

TestError TestError::tooManyQuestions(Location questionStart)
{
    return {
        Kind::Overflow, std::move(questionStart),
        QStringLiteral("В тесте больше 32767 вопросов, а столько программа сосчитать не может.")};
}

TestError TestError::noAnswerChosen(Location where)
{
    return {Kind::SubscriptOutOfRange, std::move(where),
            QStringLiteral("Ни один ответ не выбран.")};
}

TestError TestError::totalScoreOverflow(Location where)
{
    return {Kind::Overflow, std::move(where),
            QStringLiteral("Сумма баллов превысила 32767, а больше программа сосчитать не может. "
                           "Уменьшите баллы или число вопросов.")};
}

QString TestError::name() const
{
    return nameOf(m_kind);
}

QString TestError::nameOf(Kind kind)
{
    switch (kind) {
    case Kind::FileNotFound:
        return QStringLiteral("Файл не найден");
    case Kind::FileUnreadable:
        return QStringLiteral("Файл не читается");
    case Kind::UnsupportedEncoding:
        return QStringLiteral("Неподдерживаемая кодировка");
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
        text += QStringLiteral("Файл: ") + QDir::toNativeSeparators(m_location.path) + u'\n';
    if (m_location.lineNumber > 0) {
        text += QStringLiteral("Строка ") + QString::number(m_location.lineNumber);
        if (m_location.line)
            text += QStringLiteral(": «") + *m_location.line + u'»';
        text += u'\n';
    }
    return text + m_explanation;
}
