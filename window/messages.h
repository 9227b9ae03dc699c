#pragma once

#include <QString>

class QWidget;
class TestError;

// A modal box with the information icon and one OK button.
void showInformation(QWidget* parent, const QString& title, const QString& text);

// Tells the test's author what went wrong: on standard error, for a program
// started from a terminal or a script, and in a modal box. Nothing is stored.
void reportFatalError(const TestError& error);
