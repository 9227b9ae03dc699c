#pragma once

#include <QObject>

#include <chrono>

class QWidget;

// What the first screen does not show: the window's icon (seven images to
// decode) and Qt's own texts. completeStartUp sets them up once; an object
// of AfterFirstPaint calls it a moment after the window's first paint, once
// the window is on the screen, or at once when a key, a mouse button or a
// context menu comes first.
void completeStartUp();

class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(const QWidget& window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void complete();

    static constexpr std::chrono::milliseconds ShownAfter{100};

    const QWidget& m_window;
    bool m_painted = false;
};
