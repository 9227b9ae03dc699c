#pragma once

#include "formcontrols.h"
#include "longtext.h"

#include <QLabel>

#include <functional>

// Label1: shows plain text only, with CR LF as a line break, wrapped at its
// width; a word longer than the width wraps anywhere. With auto-size on it
// keeps its width and takes the height its wrapped text needs. Its text is
// broken into lines and drawn by a LongText, which draws only the lines a
// paint exposes, so a text of any length scrolls and repaints as fast as a
// short one; until a long text is broken to its end its height is an
// estimate. It stays a QLabel for what it is to others: its text, and what
// screen readers read of it.
class Label : public QLabel, public LabelControl {
public:
    explicit Label(QWidget* parent);

    void setCaption(const QString& caption) override;
    void setWordWrap(bool on) override { QLabel::setWordWrap(on); }
    void setAutoSize(bool on) override;
    float top() const override { return float(y()); }
    // The height that the answers are stacked under: always the whole
    // text's, so a text still being broken is broken to its end first.
    int fullHeight() override;
    bool laidOut() const { return m_text.complete(); }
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

private:
    void layOut();
    void linesBroken();
    void fitHeight();
    QRect seenOfText() const;

    bool m_autoSize = false;
    LongText m_text;
};
