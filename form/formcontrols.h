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
    // be only once it is broken to its end: what the answers stack under.
    virtual int fullHeight() = 0;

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
    // Runs then once the label's caption is laid out to its end, which a
    // long one may be only between events, the window answering meanwhile.
    virtual void afterQuestionLaidOut(std::function<void()> then) = 0;

protected:
    ~FormControls() = default;
};
