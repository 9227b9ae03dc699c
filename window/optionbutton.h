#pragma once

#include "formcontrols.h"
#include "longtext.h"

#include <QRadioButton>

// An answer option. Unlike a plain radio button its caption wraps at word
// boundaries within its width (a word longer than the width anywhere), and it grows taller than its
// design height when the wrapped caption needs it. A click anywhere on it selects it. A long
// caption is broken between events: until it is broken to its end its height is an estimate.
class OptionButton : public QRadioButton, public OptionControl {
public:
    OptionButton(QWidget* parent, int designHeight);

    void setCaption(const QString& caption) override;
    QString caption() const override { return m_caption; }
    void clearSelection() override;
    // A hidden option cannot be chosen, not even by an assistive
    // technology's toggle, which Qt refuses on a disabled button.
    void setVisible(bool visible) override;
    void setTop(float top) override;
    float top() const override { return float(y()); }
    int height() const override { return QRadioButton::height(); }
    // Runs handler whenever the shown option becomes the chosen answer,
    // however it was chosen: a click, a key, or an assistive technology's
    // toggle.
    void onClick(std::function<void()> handler) override;
    bool laidOut() const { return m_text.complete(); }
    // Runs restack after each new height the option takes as its caption is
    // broken between events, until it is broken to its end. A new caption
    // drops it.
    void followHeight(std::function<void()> restack);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void changeEvent(QEvent* event) override;

private:
    QRect captionRect() const;
    QPoint captionOrigin() const;
    bool brokenBetweenEvents() const;
    void paintFocusFrame(QPainter& painter, const QRectF& caption);
    void layOutCaption();
    void measureCaption();
    void fitHeight();
    void linesBroken();

    QString m_caption;
    int m_designHeight;
    // The caption broken into lines once, for both the height and painting.
    LongText m_text;
    std::function<void()> m_restack;
    int m_captionHeight = 0;
    qreal m_captionWidth = 0;
};
