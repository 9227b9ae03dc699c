#pragma once

#include "formwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

// How a fuzzed student's actions reach the form's window. Each takes a
// choice byte, of which the driver may read the bits above the lowest three.

// The controls' own operations, on a window never shown: the form's logic
// alone, as fast as it goes.
class DirectDriver {
public:
    explicit DirectDriver(FormWindow& window)
        : m_window(window)
    {
    }

    void start() {}
    void press(QAbstractButton& control)
    {
        control.click();
        settle();
    }
    void choose(int number, uint8_t) { m_window.option(number).click(); }
    // A long question's answers show once its text is broken, between events.
    void settle()
    {
        while (!m_window.label().laidOut())
            QCoreApplication::processEvents();
    }
    bool look(uint8_t) { return false; }

private:
    FormWindow& m_window;
};

// The shown window, through its event loop: clicks and keys as the window
// system delivers them, so that whatever stands at a point takes its click;
// the scroll wheel and the about box; and after each step the whole window
// painted into an image, its timers run. Past its first few hundred steps, a
// long test goes on hidden, as DirectDriver drives it.
class EventDriver {
public:
    explicit EventDriver(FormWindow& window)
        : m_window(window)
        , m_direct(window)
        , m_scrollArea(*window.findChild<QScrollArea*>())
        , m_image(window.size(), QImage::Format_ARGB32_Premultiplied)
    {
    }

    void start()
    {
        m_window.show();
        settle();
    }

    void press(QAbstractButton& control)
    {
        if (!shown())
            return m_direct.press(control);
        click(control);
        settle();
    }

    // By key 1 to 4, or by a click on the answer, scrolled into view first,
    // where it can be seen; by its key when nothing of it can.
    void choose(int number, uint8_t choice)
    {
        if (!shown())
            return m_direct.choose(number, choice);
        std::optional<QPoint> at;
        OptionButton& option = m_window.option(number);
        if ((choice & 8) == 0) {
            m_scrollArea.ensureWidgetVisible(&option, 0, 0);
            QCoreApplication::processEvents();
            at = seenPoint(number);
        }
        if (at)
            click(option, *at);
        else
            QTest::keyClick(m_window.windowHandle(), Qt::Key(Qt::Key_1 + number - 1));
        settle();
    }

    // Every event handled, the breaking of a long text among them, and the
    // window painted.
    void settle()
    {
        m_direct.settle();
        QCoreApplication::processEvents();
        m_image.fill(Qt::transparent);
        m_window.render(&m_image);
        Label& label = m_window.label();
        if (label.heightForWidth(label.contentsRect().width()) > label.height()) {
            std::fprintf(stderr, "broken: the label shorter than its text\n");
            std::abort();
        }
    }

    // The scroll wheel over the text, and the about box opened and closed;
    // whether it did either.
    bool look(uint8_t choice)
    {
        if (!shown() || (choice & (16 | 64)) == 0)
            return false;
        if (choice & 16) {
            QWidget& viewport = *m_scrollArea.viewport();
            const QPointF at = QPointF(viewport.rect().center());
            const int notches = (choice & 32) ? -3 : 3;
            QWheelEvent wheel(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&viewport, &wheel);
            settle();
        }
        if (choice & 64) {
            QTimer::singleShot(0, [] {
                if (QWidget* box = QApplication::activeModalWidget()) {
                    QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
                    box->render(&image);
                    box->close();
                }
            });
            press(m_window.command(3));
        }
        return true;
    }

private:
    static constexpr int StepsShown = 300;

    bool shown()
    {
        if (++m_steps == StepsShown)
            m_window.hide();
        return m_steps < StepsShown;
    }

    // A point of the answer in the view that no answer stacked after it
    // covers: where answers overlap, the later one takes the click, as the
    // stacking under a hidden answer's last place makes them do.
    std::optional<QPoint> seenPoint(int number)
    {
        const OptionButton& option = m_window.option(number);
        QRegion seen = option.visibleRegion();
        for (int later = number + 1; later <= 4; ++later) {
            const OptionButton& over = m_window.option(later);
            if (!over.isHidden())
                seen -= over.geometry().translated(-option.pos());
        }
        if (seen.isEmpty())
            return std::nullopt;
        return seen.begin()->center();
    }

    void click(QWidget& control) { click(control, control.rect().center()); }
    void click(QWidget& control, QPoint at)
    {
        QTest::mouseClick(m_window.windowHandle(), Qt::LeftButton, {},
                          control.mapTo(&m_window, at));
    }

    FormWindow& m_window;
    DirectDriver m_direct;
    QScrollArea& m_scrollArea;
    QImage m_image;
    int m_steps = 0;
};
