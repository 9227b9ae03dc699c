#include "messages.h"

#include "qttranslation.h"

#include <QMessageBox>
#include <QScreen>

namespace {

// Qt lets a box for a long unbroken text grow to the whole width of a small
// screen and then adds its icon and margins to that; this one stays inside
// the screen, its frame included.
class BoundedMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QSize frame = frameGeometry().size() - size();
        const QSize available = screen()->availableGeometry().size() - frame;
        if (width() > available.width() || height() > available.height())
            setFixedSize(size().boundedTo(available));
    }
};

void showBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text)
{
    installQtTranslation();
    BoundedMessageBox box(icon, title, text, QMessageBox::Ok, parent);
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
