#pragma once

#include "accessibility.h"
#include "commandbutton.h"
#include "design.h"
#include "label.h"
#include "optionbutton.h"

#include <array>
#include <functional>

class QAbstractButton;
class ScrollingContent;

// The window Form1 with its controls, laid out and coloured by a design. It
// offers the form's logic the controls' own operations and delivers clicks;
// it holds no state of the test. Everything above the buttons sits in a
// scrolling area at the window's corner (ScrollingContent); the keys 1 to 4
// choose answers (NumberKeys).
class FormWindow : public FrameWindow {
public:
    explicit FormWindow(const Design& design);

    void setCaption(const QString& caption);
    Label& label() { return *m_label; }
    CommandButton& command(int number) { return *m_commands.at(number - 1); }
    OptionButton& option(int number) { return *m_options.at(number - 1); }

    // Runs handler on every click of control; after the main button's, places
    // the focus (focusAfterMainButton).
    void onClick(QAbstractButton& control, std::function<void()> handler);
    // Runs handler whenever a shown option becomes the chosen answer, however
    // it was chosen: a click, a key, or an assistive technology's toggle.
    void onChoose(OptionButton& option, std::function<void()> handler);
    // Runs then, which shows the question's answers, once the label's text
    // is broken to its end, and then places the focus anew; the event loop
    // runs meanwhile, with nothing shown that the answers' places would
    // move: the label's first lines, no scroll bar.
    void afterQuestionLaidOut(std::function<void()> then);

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
