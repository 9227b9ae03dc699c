#pragma once

#include "textlines.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>

#include <functional>

// A long text shown by a widget, broken into lines from the top: its first
// part when it is set, the rest a part at a time between events, or at once
// when its whole height is asked for. A paint breaks at most one such part
// of the lines it exposes, so that however far a view is moved at once, no
// event waits long behind it: it draws the lines broken so far, and the
// part it exposes below them is painted again once the breaking between
// events has reached it. After a paint, the lines a view's height above and
// below what is seen are laid out between events, so that a page step draws
// lines ready to be drawn. It owns the two timers that do this and the
// lines they drive. It owns no widget and never resizes one: it asks its
// widget what is seen of the text, tells it when more lines are broken, and
// the widget takes the height they give; it asks the widget to paint again
// the part a paint left for lines not yet broken.
class LongText : public QObject {
public:
    // seen: the part of the text its widget shows now, from the first
    // line's top (empty when it shows none). broken: called after lines
    // were broken other than by a paint, between events: every few tens of
    // milliseconds while the breaking goes on, and when it ends. repaint: called
    // between events with a part of the widget that a paint exposed before
    // its lines were broken, once they are.
    LongText(std::function<QRect()> seen, std::function<void()> broken,
             std::function<void(const QRect&)> repaint, LineTops tops = LineTops::AsDrawText);

    // Sets the text, breaks its lines down to firstBottom at once, and the
    // rest between events.
    void setText(const QString& text, const QFont& font, int width, int firstBottom);
    // Sets a short text and breaks all of it at once.
    void setTextBroken(const QString& text, const QFont& font, int width);
    void clear();
    const TextLines& lines() const { return m_lines; }
    bool complete() const { return m_lines.complete(); }
    qreal widestLine() { return m_lines.widestLine(); }
    // Breaks the text to its end at once.
    void breakAll();
    // Runs then once the text is broken to its end: at once when it is, or
    // between events when its breaking ends. A new callback or dropping it
    // replaces the one before.
    void afterLayOut(std::function<void()> then);
    void dropAfterLayOut() { m_afterLayOut = nullptr; }

    // Draws, with the painter's pen, the lines that meet exposed (in the
    // widget, whose height is height), origin being where the first line's
    // top left corner goes. The lines it exposes are broken first, at most
    // one part of them.
    void draw(QPainter& painter, QPoint origin, const QRect& exposed, int height);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void breakLater();
    void linesBroken();
    void layOutAhead();
    void repaintAwaited();

    std::function<QRect()> m_seen;
    std::function<void()> m_broken;
    std::function<void(const QRect&)> m_repaint;
    // What paints exposed below the lines broken then, in the widget, and
    // from where in the text it awaits lines.
    QRect m_awaited;
    int m_awaitedFrom = 0;
    TextLines m_lines;
    QBasicTimer m_breakingTimer;
    QBasicTimer m_aheadTimer;
    QElapsedTimer m_sinceTold;
    std::function<void()> m_afterLayOut;
};
