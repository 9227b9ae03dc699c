#pragma once

#include <QString>

#include <functional>

// What the form's logic does with its window and controls: the few
// operations a desktop window toolkit offers, and nothing else. Positions
// and sizes are pixels. The window and its controls in window/ implement them
// as widgets; the form's tests and fuzzing use a light implementation without
// any.

class LabelControl {
public:
    virtual void setCaption(const QString& caption) = 0;
    // With both on, the label keeps its width and takes the height its
    // caption needs as soon as the caption is set; CR LF breaks a line.
    virtual void setWordWrap(bool on) = 0;
    virtual void setAutoSize(bool on) = 0;
    virtual float top() const = 0;
    // The height with the whole caption laid out, which a long caption may
    // be only once it is broken to its end.
    virtual int fullHeight() = 0;
    // The height it has now, which the answers stack under: while a long
    // caption is still broken between events, an estimate that the breaking
    // corrects.
    virtual int currentHeight() const = 0;

protected:
    ~LabelControl() = default;
};

// A push button with a text tag. A disabled one raises no click.
class CommandControl {
public:
    virtual void setCaption(const QString& caption) = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual QString tag() const = 0;
    virtual void setTag(const QString& tag) = 0;
    virtual void onClick(std::function<void()> handler) = 0;

protected:
    ~CommandControl() = default;
};

// One of the four answer options, which form one group: choosing one clears
// the others. A click is raised when the user chooses a shown option, never
// when the program clears a selection; a hidden option cannot be chosen.
class OptionControl {
public:
    virtual void setCaption(const QString& caption) = 0;
    virtual QString caption() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void clearSelection() = 0;
    virtual void setTop(float top) = 0;
    virtual float top() const = 0;
    virtual int height() const = 0;
    virtual void onClick(std::function<void()> handler) = 0;

protected:
    ~OptionControl() = default;
};

// The window Form1: its caption, its controls, the modal message box, and
// closing it, which ends the program.
class FormControls {
public:
    virtual void setCaption(const QString& caption) = 0;
    virtual LabelControl& label() = 0;
    virtual CommandControl& command(int number) = 0;
    virtual OptionControl& option(int number) = 0;
    // A modal box with the information icon and one OK button; returns when
    // the user presses OK.
    virtual void showInformation(const QString& title, const QString& text) = 0;
    virtual void close() = 0;
    // Runs restack now, and again each time the label's or an answer's
    // height changes while its caption is broken between events, the last
    // time once all are laid out to their ends, with the whole captions'
    // heights; the window answers meanwhile.
    virtual void whileQuestionLaysOut(std::function<void()> restack) = 0;
    // The main button's click goes on between events: what the window does
    // after a click of it (the focus, what screen readers are told) waits
    // until the form says it is done.
    virtual void clickGoesOn() = 0;
    virtual void clickDone() = 0;

protected:
    ~FormControls() = default;
};
