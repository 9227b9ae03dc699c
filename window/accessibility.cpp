/*
 * Supplies the accessible objects through which Qt presents the window and its answers. Once
 * installAccessibleInterfaces has registered interfaceFor, Qt calls it for a widget and gets a
 * frame or a group back. The group keeps no list of answers but derives it anew from the widgets'
 * hidden flags on each request. The descriptions set by describeAnswers are stored text, so it has
 * to run again after answers are shown or hidden.
 */
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Qt exposes a plain top-level widget as a filler; screen readers look for a
// frame to announce a window and its caption.
class FrameInterface : public QAccessibleWidget {
public:
    explicit FrameInterface(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }
};

class AnswerGroupInterface : public QAccessibleWidget {
public:
    explicit AnswerGroupInterface(AnswerGroup* group)
        : QAccessibleWidget(group, QAccessible::Grouping)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        // The name follows the window's title, so a new title must be announced for the group as
        // well as for the window.
        if (kind == QAccessible::Name)
            return group().window()->windowTitle();
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto result = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            if (QAccessibleInterface* label =
                    QAccessible::queryAccessibleInterface(&group().label()))
                result.append({label, QAccessible::Label});
        }
        return result;
    }

    int childCount() const override { return int(shownAnswers().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> shown = shownAnswers();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown[index]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        // A hidden answer, or an object that is no widget, is not in the list and gives -1.
        return int(shownAnswers().indexOf(qobject_cast<QWidget*>(child->object())));
    }

private:
    // The cast holds because interfaceFor creates this interface only for an AnswerGroup.
    AnswerGroup& group() const { return *static_cast<AnswerGroup*>(widget()); }

    QList<QWidget*> shownAnswers() const
    {
        QList<QWidget*> shown;
        for (QWidget* answer : group().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // isHidden is the answer's own flag; isVisible would be false for every answer until
            // the window itself is shown.
            if (!answer->isHidden())
                shown.append(answer);
        }
        return shown;
    }
};

QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    // Neither class declares Q_OBJECT, so the class name Qt passes cannot tell them apart; the
    // casts can. A null result leaves the object to Qt's other factories.
    if (auto* window = dynamic_cast<FrameWindow*>(object))
        return new FrameInterface(window);
    if (auto* group = dynamic_cast<AnswerGroup*>(object))
        return new AnswerGroupInterface(group);
    return nullptr;
}

} // namespace

AnswerGroup::AnswerGroup(QWidget* parent, QWidget* label)
    : QWidget(parent)
    , m_label(label)
{
}

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

void announceNameChange(QWidget& widget)
{
    QAccessibleEvent event(&widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void renewAccessibleIdentity(QWidget& widget)
{
    if (!QAccessible::isActive())
        return;
    // Deleting the cached interface retires its id; the next query makes another with a new one.
    // This must therefore come before the focus is set.
    if (QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(interface));
}

QString accessibleText(QWidget& widget)
{
    const QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&widget);
    return interface ? interface->text(QAccessible::Name) : QString();
}

void describeAnswers(QWidget& mainButton, QWidget& label,
                     const std::array<OptionButton*, 4>& options)
{
    const auto shown =
        std::ranges::count_if(options, [](OptionButton* o) { return !o->isHidden(); });
    mainButton.setAccessibleDescription(shown == 0 ? accessibleText(label) : QString());
    int position = 0;
    for (OptionButton* option : options) {
        // Only shown options advance the position: with the third of four hidden, the fourth is 3
        // of 3. A hidden one loses its old description.
        if (option->isHidden())
            option->setAccessibleDescription(QString());
        else
            option->setAccessibleDescription(
                QStringLiteral("ответ %1 из %2").arg(++position).arg(shown));
    }
}
