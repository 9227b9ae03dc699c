#include "messages.h"

#include <QMessageBox>

namespace {

void showBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void showInformation(QWidget* parent, const QString& title, const QString& text)
{
    showBox(QMessageBox::Information, parent, title, text);
}

void showError(const QString& title, const QString& text)
{
    showBox(QMessageBox::Critical, nullptr, title, text);
}
