#pragma once

#include "design.h"
#include "formwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <array>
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

// The shown window of each design, made once and lent to one input after
// another: making, showing and painting a new window for every input would
// cost more than most inputs' steps. When the input is done it is put back
// as a new window stands before its form starts: hidden, none of the form's
// handlers, every control where the design places it, the main button
// enabled and focused, scrolled to the top; so that what the input made is
// also freed within it, as libFuzzer's leak check expects. The scroll bar
// keeps the style it takes once a text first needs it.
class ReusedWindow {
public:
    explicit ReusedWindow(Variant variant)
        : m_design(designOf(variant))
        , m_window(windowOf(variant))
    {
    }
    ~ReusedWindow() { reset(); }
    ReusedWindow(const ReusedWindow&) = delete;
    ReusedWindow& operator=(const ReusedWindow&) = delete;

    FormWindow& window() { return m_window; }

private:
    static FormWindow& windowOf(Variant variant)
    {
        static std::array<FormWindow*, 2> windows{}; // never destroyed, like the application
        FormWindow*& window = windows.at(variant == Variant::A ? 0 : 1);
        if (!window)
            window = new FormWindow(designOf(variant));
        return *window;
    }

    void reset()
    {
        // Before any event runs what the form, gone by now, left behind: its
        // handlers, and what waits for a question's text to be broken.
        for (int number = 1; number <= 3; ++number) {
            CommandButton& command = m_window.command(number);
            QObject::disconnect(&command, &QAbstractButton::clicked, &command, nullptr);
        }
        for (int number = 1; number <= 4; ++number) {
            OptionButton& option = m_window.option(number);
            QObject::disconnect(&option, &QAbstractButton::toggled, &option, nullptr);
        }
        Label& label = m_window.label();
        label.setCaption(QString());
        // What the event loop would have done by now: layouts, and objects
        // deleted later.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.hide();
        QCoreApplication::processEvents();
        // Qt connects a window's focus object to the application each time
        // the window is activated, and a window closed or hidden on the
        // offscreen platform loses the focus without that connection being
        // dropped: one more for every input, each run on every focus change.
        if (QGuiApplication::focusWindow() != m_window.windowHandle())
            QObject::disconnect(m_window.windowHandle(), SIGNAL(focusObjectChanged(QObject*)), qApp,
                                SLOT(_q_updateFocusObject(QObject*)));
        label.setAutoSize(false);
        label.setGeometry(m_design.label.geometry);
        for (int number = 1; number <= 4; ++number) {
            OptionButton& option = m_window.option(number);
            const ControlDesign& design = m_design.options.at(size_t(number - 1));
            option.clearSelection();
            option.setCaption(design.caption);
            option.setGeometry(design.geometry);
            option.setVisible(true);
        }
        CommandButton& command1 = m_window.command(1);
        command1.setTag(QString());
        command1.setCaption(m_design.commands.front().caption);
        command1.setEnabled(true);
        command1.setFocus();
        auto& area = *m_window.findChild<QScrollArea*>();
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area.verticalScrollBar()->setValue(0);
        QCoreApplication::sendPostedEvents();
    }

    const Design& m_design;
    FormWindow& m_window;
};

// The shown window, through its event loop: clicks and keys as the window
// system delivers them, so that whatever stands at a point takes its click;
// the scroll wheel, the scroll bar's thumb dragged, and the about box; and
// after each step the whole window painted, its timers run. A long text is
// not waited for: the student may scroll, drag and start the test while the
// introduction is still being broken, and each slice of its breaking is
// painted. Only a question's answers, which show once its text is broken to
// its end, are waited for, a slice and a paint at a time. Past its first few
// hundred steps, a long test goes on hidden, as DirectDriver drives it.
class EventDriver {
public:
    explicit EventDriver(FormWindow& window)
        : m_window(window)
        , m_direct(window)
        , m_scrollArea(*window.findChild<QScrollArea*>())
    {
    }

    void start()
    {
        act([this] { m_window.show(); });
    }

    void press(QAbstractButton& control)
    {
        if (!shown())
            return m_direct.press(control);
        act([&] { click(control); });
        if (m_window.command(1).tag() == u"1")
            awaitAnswers();
    }

    // By key 1 to 4, or by a click on the answer, scrolled into view first,
    // where it can be seen; by its key when nothing of it can.
    void choose(int number, uint8_t choice)
    {
        if (!shown())
            return m_direct.choose(number, choice);
        act([&] {
            if ((choice & 8) == 0) {
                OptionButton& option = m_window.option(number);
                m_scrollArea.ensureWidgetVisible(&option, 0, 0);
                if (const std::optional<QPoint> at = seenPoint(number))
                    return click(option, *at);
            }
            QTest::keyClick(m_window.windowHandle(), Qt::Key(Qt::Key_1 + number - 1));
        });
    }

    // The scroll wheel over the text, the thumb dragged, the about box opened
    // and closed, and now and then the whole text read before going on;
    // whether it did any.
    bool look(uint8_t choice)
    {
        const bool reads = (choice & 8) && !m_window.label().laidOut();
        if ((!reads && (choice & (16 | 64 | 128)) == 0) || !shown())
            return false;
        bool looked = false;
        if (choice & 16) {
            QWidget& viewport = *m_scrollArea.viewport();
            const QPointF at = QPointF(viewport.rect().center());
            const int notches = (choice & 32) ? -3 : 3;
            QWheelEvent wheel(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            act([&] { QApplication::sendEvent(&viewport, &wheel); });
            looked = true;
        }
        if (choice & 128)
            looked = dragThumb(choice & 32 ? Towards::End : Towards::Middle) || looked;
        else if (choice & 64)
            looked = showAboutBox();
        if (reads) {
            awaitLayOut();
            looked = true;
        }
        return looked;
    }

private:
    static constexpr int StepsShown = 300;
    enum class Towards { Middle, End };

    bool shown()
    {
        if (++m_steps == StepsShown)
            m_window.hide();
        return m_steps < StepsShown;
    }

    // Runs one of the student's actions, after which the events it leads to
    // are handled and the whole window is painted, by one pass of the event
    // loop.
    template <typename Action>
    void act(Action&& action)
    {
        m_window.update();
        action();
        QCoreApplication::processEvents();
        // Until its text is broken to its end, its height is an estimate.
        Label& label = m_window.label();
        if (label.laidOut() &&
            label.heightForWidth(label.contentsRect().width()) > label.height()) {
            std::fprintf(stderr, "broken: the label shorter than its text\n");
            std::abort();
        }
    }

    // A slice of a long text's breaking at a time, each painted.
    void awaitLayOut()
    {
        while (!m_window.label().laidOut())
            act([] {});
    }

    // A paint that breaks a text to its end leaves what follows from it to
    // the next pass of the loop.
    void awaitAnswers()
    {
        if (m_window.label().laidOut())
            return;
        awaitLayOut();
        act([] {});
    }

    bool showAboutBox()
    {
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
                box->render(&image);
                box->close();
            }
        });
        press(m_window.command(3));
        return true;
    }

    // Pressed on the thumb, moved, released; whether the bar was there to
    // drag.
    bool dragThumb(Towards target)
    {
        QScrollBar& bar = *m_scrollArea.verticalScrollBar();
        if (!bar.isVisible())
            return false;
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        option.upsideDown = bar.invertedAppearance();
        const QStyle& style = *bar.style();
        const QRect thumb =
            style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        const QRect groove =
            style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, &bar);
        const QPoint from = bar.mapTo(&m_window, thumb.center());
        const int toY = target == Towards::End ? groove.bottom() : groove.center().y();
        const QPoint to = bar.mapTo(&m_window, QPoint(thumb.center().x(), toY));
        QWindow* handle = m_window.windowHandle();
        act([&] { QTest::mousePress(handle, Qt::LeftButton, {}, from); });
        act([&] { QTest::mouseMove(handle, to); });
        act([&] { QTest::mouseRelease(handle, Qt::LeftButton, {}, to); });
        return true;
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
    int m_steps = 0;
};
