#pragma once

#include <QString>

class QWidget;

// A modal box with the information icon and one OK button.
void showInformation(QWidget* parent, const QString& title, const QString& text);

// A modal box with the error icon and one OK button, for an error that ends
// the program.
void showError(const QString& title, const QString& text);
