#include "testerror.h"

#include <QDir>

TestError::TestError(Kind kind, Location location, QString explanation)
    : m_kind(kind)
    , m_location(std::move(location))
    , m_explanation(std::move(explanation))
{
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

QString TestError::name() const
{
    switch (m_kind) {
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
        text += QStringLiteral("Файл: %1\n").arg(QDir::toNativeSeparators(m_location.path));
    if (m_location.lineNumber > 0) {
        text += QStringLiteral("Строка %1").arg(m_location.lineNumber);
        if (m_location.line)
            text += QStringLiteral(": «%1»").arg(*m_location.line);
        text += u'\n';
    }
    return text + m_explanation;
}
