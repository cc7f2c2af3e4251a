#include "platform/ui/Accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QList>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kRoleProperty[] = "dovrinAccessibleRole";
constexpr char kHiddenProperty[] = "dovrinAccessibleHidden";
constexpr char kAnnouncementName[] = "dovrinAnnouncement";

// Qt's reading of a widget with the role given, and without the children marked hidden.
class RoleWidget : public QAccessibleWidget {
public:
    RoleWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget())) text = label->text();
        }
        return text;
    }

    int childCount() const override { return static_cast<int>(ShownChildren().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QAccessibleInterface*> shown = ShownChildren();
        return index >= 0 && index < shown.size() ? shown.at(index) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return static_cast<int>(ShownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    // Qt's children in Qt's order, less the hidden ones.
    QList<QAccessibleInterface*> ShownChildren() const
    {
        QList<QAccessibleInterface*> shown;
        const int count = QAccessibleWidget::childCount();
        for (int index = 0; index < count; ++index) {
            QAccessibleInterface* child = QAccessibleWidget::child(index);
            if (child && IsShown(child->object())) shown.append(child);
        }
        return shown;
    }

    // Children hidden for now (a text over the picture that has closed) are left out too.
    // Those outside the parent's area stay: the calendar's side panel lies outside the narrow
    // window while it is closed, and whatever has the focus must be in the tree.
    bool IsShown(const QObject* child) const
    {
        if (IsHiddenFromAccessibility(child)) return false;
        return !child || !child->isWidgetType() || !static_cast<const QWidget*>(child)->isHidden();
    }
};

QAccessibleInterface* RoleFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid()) return nullptr;
    return new RoleWidget(static_cast<QWidget*>(object),
                          static_cast<QAccessible::Role>(role.toUInt()));
}

void InstallRoleFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&RoleFactory);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    InstallRoleFactory();
    widget->setProperty(kRoleProperty, static_cast<unsigned>(role));
    // An interface Qt made before the role was set (assistive tools may ask while the widget is
    // being built) would keep Qt's role: it is dropped, and the next question makes the new one.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<RoleWidget*>(made)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void HideFromAccessibility(QWidget* widget) { widget->setProperty(kHiddenProperty, true); }

bool IsHiddenFromAccessibility(const QObject* object)
{
    return object && object->property(kHiddenProperty).toBool();
}

void SetAccessibleTexts(QWidget* widget, const QString& name, const QString& description)
{
    // Qt tells assistive tools of each that changes.
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

QWidget* AnnouncementOf(const QWidget* window)
{
    return window->findChild<QWidget*>(QLatin1String(kAnnouncementName),
                                       Qt::FindDirectChildrenOnly);
}

// A screen reader speaks a notification when it is shown (Qt tells it of the showing, not of a
// new name), so each message shows it anew. It takes no room, no clicks and no focus.
void Announce(QWidget* window, const QString& message)
{
    QWidget* notification = AnnouncementOf(window);
    if (!notification) {
        notification = new QWidget(window);
        notification->setObjectName(QLatin1String(kAnnouncementName));
        notification->setFocusPolicy(Qt::NoFocus);
        notification->setAttribute(Qt::WA_TransparentForMouseEvents);
        notification->resize(0, 0);
        SetAccessibleRole(notification, QAccessible::Notification);
    }
    notification->hide();
    notification->setAccessibleName(message);
    notification->show();
}
