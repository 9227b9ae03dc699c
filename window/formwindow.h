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
    // Runs restack, which shows the question's answers, now and each time
    // the label or an answer takes a new height until its caption is broken
    // to its end. The answers of a text that the view does not hold stand
    // below the view, so that their moves are not seen, and the scroll bar
    // follows the height.
    void whileQuestionLaysOut(std::function<void()> restack) override;
    void clickGoesOn() override { m_clickGoesOn = true; }
    void clickDone() override;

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
    bool m_clickGoesOn = false;
};
