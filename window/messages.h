#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

// A modal box with the information icon and one OK button.
void showInformation(QWidget* parent, const QString& title, const QString& text);

// A modal box with the error icon and one OK button, for an error that ends
// the program.
void showError(const QString& title, const QString& text);

// The box showError shows, not yet shown: for drawing it as a user sees it.
std::unique_ptr<QMessageBox> errorBox(const QString& title, const QString& text);
