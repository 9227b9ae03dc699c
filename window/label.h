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
    // The whole text's height, so a text still being broken is broken to
    // its end first.
    int fullHeight() override;
    int currentHeight() const override { return QLabel::height(); }
    bool laidOut() const { return m_text.complete(); }
    // Runs restack now, and after each new height the label takes as its
    // text is broken between events, until it is broken to its end. A new
    // caption drops it.
    void followHeight(std::function<void()> restack);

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
    std::function<void()> m_restack;
};
