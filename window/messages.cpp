#include "messages.h"

#include "testerror.h"

#include <QMessageBox>

#include <cstdio>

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

void reportFatalError(const TestError& error)
{
    const QByteArray text = error.description().toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
    showBox(QMessageBox::Critical, nullptr, error.name(), error.description());
}
