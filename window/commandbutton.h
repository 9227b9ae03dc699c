#pragma once

#include "formcontrols.h"

#include <QPushButton>

#include <functional>

// A push button with a text tag. Its caption is shown as written (an "&" is
// an ampersand, never a keyboard mnemonic) and wraps at spaces when it is
// wider than the button. Its face is flat, in exactly its palette's button
// colour, a shade darker while pressed, inside a thin grey border that
// thickens and darkens while it has the focus: the pixels a plain push button
// draws under the style sheet of that look, which would cost the program's
// start-up about 1.7 % more instructions, the whole margin of its goal.
class CommandButton : public QPushButton, public CommandControl {
public:
    explicit CommandButton(QWidget* parent);

    void setCaption(const QString& caption) override;
    const QString& caption() const { return m_caption; }
    void setEnabled(bool enabled) override { QPushButton::setEnabled(enabled); }
    QString tag() const override { return m_tag; }
    void setTag(const QString& tag) override { m_tag = tag; }
    void onClick(std::function<void()> handler) override;
    // Runs then after the handler of every click: the window's own step
    // once a click's work is done.
    void setAfterClick(std::function<void()> then) { m_afterClick = std::move(then); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showCaption();

    QString m_caption;
    QString m_tag;
    std::function<void()> m_afterClick;
};
