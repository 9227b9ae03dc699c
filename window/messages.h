#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

// A modal box with the information icon and one OK button.
void showInformation(QWidget* parent, const QString& title, const QString& text);

// A modal box with the error icon and one OK button, for an error that ends
// the program. Where the whole text would be taller than the screen, the
// part of it that is shortenable (such as a long path) is shown by its two
// ends around an ellipsis, so that the rest shows whole.
void showError(const QString& title, const QString& text, const QString& shortenable = {});

// The box showError shows, not yet shown: for drawing it as a user sees it.
std::unique_ptr<QMessageBox> errorBox(const QString& title, const QString& text,
                                      const QString& shortenable = {});
