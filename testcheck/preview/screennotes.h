#pragma once

#include "questionplan.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <utility>

class FormWindow;

// What is off on the screen the window shows, as a test's author should
// hear of it: what a student cannot see at first, or cannot see at all.
// The window is at the top of its scrolling content, as a new screen is.

// True when the label and the answers do not fit above the buttons, so that
// a student scrolls to see them all.
bool scrolls(FormWindow& window);

QStringList introNotes(FormWindow& window);

// planned: the question's answers as read, or none when it was not planned.
QStringList questionNotes(FormWindow& window, const PlannedQuestion* planned);

QString wholeImageCutNote(int height);

// Where each shown answer's visible part stands in the window, in number
// order; an answer out of sight has none.
QList<std::pair<int, QRect>> answersInSight(FormWindow& window);
