#pragma once

#include "optionbutton.h"

#include <QWidget>

#include <array>

// A top-level window that assistive technologies see as a frame, which they
// announce with its caption; Qt shows a plain widget as a filler.
class FrameWindow : public QWidget {
public:
    using QWidget::QWidget;
};

// The shown answers of a question as one group for assistive technologies:
// a screen reader entering it names the group (the window's caption, the
// question's number) and reads the question from the label that labels it.
// Only shown answers are its accessible children, so an answer's position is
// counted among the answers the student can choose. It draws nothing and
// takes no input of its own.
class AnswerGroup : public QWidget {
public:
    AnswerGroup(QWidget* parent, QWidget* label);

    QWidget& label() const { return *m_label; }

private:
    QWidget* m_label;
};

// Makes Qt expose a FrameWindow as a frame and AnswerGroup as a labelled
// group. Call once before the first window is shown; later calls do nothing.
void installAccessibleInterfaces();

// Tells assistive technologies that the accessible name of widget changed.
void announceNameChange(QWidget& widget);

// Gives widget a new identity for assistive technologies. A screen reader
// says nothing when the focus returns to the object it was on, although that
// object now shows news (the main button on the results); to the reader the
// focus then arrives on a new object, which it reads in full.
void renewAccessibleIdentity(QWidget& widget);

// The text that widget's accessible interface shows: what a screen reader
// would read of it.
QString accessibleText(QWidget& widget);

// Screen readers read what they find when the focus arrives. The main button
// carries the text of the label whenever no answer is shown (the
// introduction, the results), and every shown answer its position among them.
void describeAnswers(QWidget& mainButton, QWidget& label,
                     const std::array<OptionButton*, 4>& options);
