#include "messages.h"

#include "qttranslation.h"

#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStringBuilder>

#include <algorithm>

namespace {

// Qt wraps a box's text at word boundaries only: a run of characters wider
// than the box, such as a long path, would be cut at its edge. A long run
// may break after any of its characters instead.
QString breakableAnywhere(const QString& text)
{
    constexpr qsizetype LongRun = 40;
    constexpr QChar BreakOpportunity(0x200B); // ZERO WIDTH SPACE
    QString shown;
    shown.reserve(text.size() * 2);
    qsizetype runStart = 0;
    const auto addRun = [&](qsizetype end) {
        const QStringView run = QStringView(text).sliced(runStart, end - runStart);
        if (run.size() <= LongRun) {
            shown += run;
            return;
        }
        for (qsizetype i = 0; i < run.size(); ++i) {
            shown += run[i];
            if (!run[i].isHighSurrogate() && i + 1 < run.size())
                shown += BreakOpportunity;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSpace()) {
            addRun(i);
            shown += text[i];
            runStart = i + 1;
        }
    }
    addRun(text.size());
    return shown;
}

// The text with the part at `at` of `part.size()` characters shown by its
// first and last kept characters around an ellipsis, never splitting a
// surrogate pair.
QString shortenedAt(const QString& text, qsizetype at, QStringView part, qsizetype kept)
{
    qsizetype head = kept;
    if (head > 0 && part[head - 1].isHighSurrogate())
        --head;
    qsizetype tail = kept;
    if (tail > 0 && part[part.size() - tail].isLowSurrogate())
        --tail;
    return QStringView(text).first(at) % part.first(head) % u'\u2026' % part.last(tail) %
           QStringView(text).sliced(at + part.size());
}

// Qt lets a box for a long text grow to the whole width of a small screen
// and then adds its icon and margins to that, and keeps a box of a long text
// narrow however tall it grows. This one takes the screen's width when it
// would otherwise be taller than the screen, and stays inside the screen,
// its frame included. When even then its text is taller than the screen, a
// part of it that may be shortened, such as a long path, is shown by its two
// ends around an ellipsis, as much of them as lets the rest show whole.
class BoundedMessageBox : public QMessageBox {
public:
    BoundedMessageBox(Icon icon, const QString& title, const QString& text,
                      const QString& shortenable, QWidget* parent)
        : QMessageBox(icon, title, breakableAnywhere(text), QMessageBox::Ok, parent)
        , m_text(text)
        , m_shortenable(shortenable)
    {
    }

protected:
    // Qt sizes the box when it is shown, when its font or style changes (as a
    // platform theme may do just after), and on every layout request, which
    // would undo the fitted size: those requests only lay the box out again.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        fitScreen();
    }

    void changeEvent(QEvent* event) override
    {
        QMessageBox::changeEvent(event);
        if (isVisible() &&
            (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            fitScreen();
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && m_fitted)
            return QDialog::event(event);
        return QMessageBox::event(event);
    }

private:
    void fitScreen()
    {
        m_fitted = true;
        const QRect screenArea = screen()->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        const QSize available = screenArea.size() - frame;
        if (height() > available.height() && width() < available.width())
            setFixedSize(available.width(), layout()->totalHeightForWidth(available.width()));
        if (height() > available.height())
            shortenToFit(std::min(width(), available.width()), available.height());
        if (width() > available.width() || height() > available.height())
            setFixedSize(size().boundedTo(available));
        // Placed before it was fitted, the box may reach past the screen.
        QRect placed = frameGeometry();
        placed.moveLeft(std::min(std::max(placed.left(), screenArea.left()),
                                 screenArea.right() + 1 - placed.width()));
        placed.moveTop(std::min(std::max(placed.top(), screenArea.top()),
                                screenArea.bottom() + 1 - placed.height()));
        move(pos() + placed.topLeft() - frameGeometry().topLeft());
    }

    void shortenToFit(int width, int availableHeight)
    {
        const qsizetype at = m_shortenable.isEmpty() ? -1 : m_text.indexOf(m_shortenable);
        if (at < 0)
            return;
        const auto heightKeeping = [&](qsizetype kept) {
            setText(breakableAnywhere(shortenedAt(m_text, at, m_shortenable, kept)));
            return layout()->totalHeightForWidth(width);
        };
        // The most characters kept at each end with which the text fits.
        qsizetype fits = 0;
        qsizetype tooMany = m_shortenable.size() / 2 + 1;
        while (tooMany - fits > 1) {
            const qsizetype kept = (fits + tooMany) / 2;
            (heightKeeping(kept) <= availableHeight ? fits : tooMany) = kept;
        }
        setFixedSize(width, heightKeeping(fits));
    }

    QString m_text;
    QString m_shortenable;
    bool m_fitted = false;
};

std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                     const QString& text, const QString& shortenable = {})
{
    installQtTranslation();
    auto box = std::make_unique<BoundedMessageBox>(icon, title, text, shortenable, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace

void showInformation(QWidget* parent, const QString& title, const QString& text)
{
    makeBox(QMessageBox::Information, parent, title, text)->exec();
}

void showError(const QString& title, const QString& text, const QString& shortenable)
{
    errorBox(title, text, shortenable)->exec();
}

std::unique_ptr<QMessageBox> errorBox(const QString& title, const QString& text,
                                      const QString& shortenable)
{
    return makeBox(QMessageBox::Critical, nullptr, title, text, shortenable);
}
