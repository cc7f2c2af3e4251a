#pragma once

// What assistive tools (a screen reader over AT-SPI) learn about a widget beyond Qt's own reading
// of it: a role where Qt's guess would mislead (a frame that shows a picture is an image, a label
// that opens an address is a link), decoration left out of the tree (captions drawn in the
// artwork that only repeat the name of their button, fields whose value a neighbour reports), and
// changes of name and description announced.

#include <QAccessible>
#include <QString>

class QWidget;

// The widget shows assistive tools this role. Its name and description are its accessible name
// and description; a label without an accessible name is named by its text. Windows are given
// QAccessible::Dialog, which also leaves their hidden children out.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// Leaves the widget out of the accessible tree of its parent, where the parent has a role set
// with SetAccessibleRole. Such a parent also leaves out its children hidden for now.
void HideFromAccessibility(QWidget* widget);
bool IsHiddenFromAccessibility(const QObject* object);

// Sets the accessible name and description; assistive tools are told of each that changes.
void SetAccessibleTexts(QWidget* widget, const QString& name, const QString& description);

// Has a screen reader speak the message now, whatever has the focus: a change that no focused
// control shows (a panel opened, a search that found nothing). The window keeps one hidden
// notification for it, shown anew with each message.
void Announce(QWidget* window, const QString& message);
// The window's notification that Announce shows, or nullptr before the first message.
QWidget* AnnouncementOf(const QWidget* window);

// Installs, once a program, `Reading` (a QAccessibleInterface made from a `Widget*`) as what
// assistive tools read of every `Widget`.
template <typename Widget, typename Reading>
void InstallAccessibleReading()
{
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& key, QObject* object) -> QAccessibleInterface* {
                if (key != QLatin1String(Widget::staticMetaObject.className())) return nullptr;
                auto* widget = qobject_cast<Widget*>(object);
                return widget ? new Reading(widget) : nullptr;
            });
        return true;
    }();
    static_cast<void>(installed);
}
