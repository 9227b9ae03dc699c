#pragma once

#include "accessibility.h"
#include "commandbutton.h"
#include "design.h"
#include "formcontrols.h"
#include "label.h"
#include "optionbutton.h"

#include <array>
#include <functional>

class ScrollingContent;

// The window Form1 with its controls, laid out and coloured by a design: the
// form's window and controls themselves (FormControls), which deliver the
// clicks; it holds no state of the test. Everything above the buttons sits
// in a scrolling area at the window's corner (ScrollingContent); the keys 1
// to 4 choose answers (NumberKeys); after the main button's every click the
// focus is placed anew (focusAfterMainButton).
class FormWindow : public FrameWindow, public FormControls {
public:
    explicit FormWindow(const Design& design);

    void setCaption(const QString& caption) override;
    Label& label() override { return *m_label; }
    CommandButton& command(int number) override { return *m_commands.at(number - 1); }
    OptionButton& option(int number) override { return *m_options.at(number - 1); }
    void showInformation(const QString& title, const QString& text) override;
    void close() override { QWidget::close(); }
    // Runs then, which shows the question's answers, once the label's text
    // is broken to its end, and then places the focus anew; the event loop
    // runs meanwhile, with nothing shown that the answers' places would
    // move: the label's first lines, no scroll bar.
    void afterQuestionLaidOut(std::function<void()> then) override;

    void centerOnScreen();

protected:
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;

private:
    void showTitle(const QString& title);
    void setUpFrame(const Design& design);
    void setUpAccessibility();
    void describeForScreenReaders();
    void focusAfterMainButton();
    void focusOnNews(QWidget& control);
    void createControls(const Design& design);
    void setUpFocus();

    ScrollingContent* m_scrolling;
    Label* m_label;
    AnswerGroup* m_answers;
    std::array<OptionButton*, 4> m_options{};
    std::array<CommandButton*, 3> m_commands{};
};
