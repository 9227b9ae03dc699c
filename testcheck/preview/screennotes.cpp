/*
 * Works out from widget positions what a student can see of the current screen, and words it as
 * notes in Russian. The label's parent is taken as the scrolling content, and that widget's parent
 * as the area it scrolls in. The notes compare rectangles in the content's coordinates, while
 * answersInSight uses the window's, to match a picture of the window. Layout must be finished
 * first, since sizes and positions are read as they stand.
 */
#include "screennotes.h"

#include "formwindow.h"

namespace {

// The scrolling content above the buttons, which holds the label and the
// answers, and the part of it a student sees before scrolling.
QWidget& contentOf(FormWindow& window)
{
    return *window.label().parentWidget();
}

// Scrolling moves the content up within its parent, so its negated position is where the view
// starts: content at y = -120 is seen from 120 down.
QRect visiblePart(FormWindow& window)
{
    const QWidget& content = contentOf(window);
    return {-content.pos(), content.parentWidget()->size()};
}

QRect inContent(FormWindow& window, const QWidget& control)
{
    return {control.mapTo(&contentOf(window), QPoint(0, 0)), control.size()};
}

} // namespace

bool scrolls(FormWindow& window)
{
    return contentOf(window).height() > contentOf(window).parentWidget()->height();
}

QStringList introNotes(FormWindow& window)
{
    if (!scrolls(window))
        return {};
    return {QStringLiteral("Вступление не помещается в окне: ученик увидит сначала только его "
                           "начало и должен прокрутить его вниз. Целиком оно показано ниже.")};
}

// Answers without text are told from the plan, and the rest from the window's controls. Without a
// plan the first part is skipped.
QStringList questionNotes(FormWindow& window, const PlannedQuestion* planned)
{
    QStringList notes;
    if (planned) {
        for (int i = 0; i < planned->answers.size() && i < 4; ++i) {
            if (!planned->answers[i].hasText)
                notes << QStringLiteral("Ответ %1 не показан: у него нет текста, и выбрать его "
                                        "нельзя.")
                             .arg(i + 1);
        }
    }
    const QRect label = inContent(window, window.label());
    const QRect visible = visiblePart(window);
    bool anyShown = false;
    for (int number = 1; number <= 4; ++number) {
        const OptionButton& option = window.option(number);
        if (option.isHidden())
            continue;
        anyShown = true;
        const QRect place = inContent(window, option);
        // Checked apart from visibility, so one answer can get this note and one of the two below.
        if (place.intersects(label))
            notes << QStringLiteral("Ответ %1 стоит поверх текста вопроса и закрывает его часть.")
                         .arg(number);
        if (!place.intersects(visible))
            notes
                << QStringLiteral("Ответ %1 не виден, пока вопрос не прокрутят вниз.").arg(number);
        else if (!visible.contains(place))
            notes << QStringLiteral("Ответ %1 виден не весь: он выходит за видимую часть окна.")
                         .arg(number);
    }
    if (!anyShown)
        notes << QStringLiteral("Ни один ответ не показан: выбрать нечего, и дальше этого вопроса "
                                "тест не пройти.");
    if (scrolls(window))
        notes << QStringLiteral("Вопрос не помещается в окне: ученик должен прокрутить его, "
                                "чтобы увидеть всё. Целиком он показан ниже.");
    return notes;
}

QString wholeImageCutNote(int height)
{
    return QStringLiteral("Показаны первые %1 точек по высоте: дальше текст слишком длинный для "
                          "картинки.")
        .arg(height);
}

QList<std::pair<int, QRect>> answersInSight(FormWindow& window)
{
    QList<std::pair<int, QRect>> inSight;
    const QWidget& viewport = *contentOf(window).parentWidget();
    const QRect visible(viewport.mapTo(&window, QPoint(0, 0)), viewport.size());
    for (int number = 1; number <= 4; ++number) {
        const OptionButton& option = window.option(number);
        if (option.isHidden())
            continue;
        // Clipped to the scrolling area: an answer 40 high with its top 15 in view gives a place
        // 15 high, and one wholly out of view gives an empty place and is left out.
        const QRect place =
            QRect(option.mapTo(&window, QPoint(0, 0)), option.size()).intersected(visible);
        if (!place.isEmpty())
            inSight.append({number, place});
    }
    return inSight;
}
