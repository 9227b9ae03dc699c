#pragma once

#include "textlines.h"

#include <QBasicTimer>
#include <QLabel>

#include <functional>

// Label1: shows plain text only, with CR LF as a line break, wrapped at its
// width; a word longer than the width wraps anywhere. With auto-size on it
// keeps its width and takes the height its wrapped text needs. The text is
// broken into lines once, and a paint draws only the lines it exposes, so a
// text of any length scrolls and repaints as fast as a short one. A long
// text is broken from the top: its first part when it is set, the rest in
// the idle time of the event loop, or at once when a paint exposes it or its
// height is read; until then its height is an estimate. After a paint, the
// lines a page above and below the view are laid out between events, so
// that a page step draws lines ready to be drawn. It stays a QLabel
// for what it is to others: its text, and what screen readers read of it.
class Label : public QLabel {
public:
    explicit Label(QWidget* parent);

    void setCaption(const QString& caption);
    void setAutoSize(bool on);
    // The height that the answers are stacked under: always the whole
    // text's, so a text still being broken is broken to its end first.
    int fullHeight();
    bool laidOut() const { return m_lines.complete(); }
    // Runs then once the text is broken to its end: at once when it is, or
    // between events when its breaking ends. A new caption drops it.
    void afterLayOut(std::function<void()> then);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void layOut();
    void breakLater();
    void linesBroken();
    void fitHeight();
    void layOutAhead();

    bool m_autoSize = false;
    TextLines m_lines{LineTops::AsDrawText};
    QBasicTimer m_breakingTimer;
    QBasicTimer m_aheadTimer;
    std::function<void()> m_afterLayOut;
};
