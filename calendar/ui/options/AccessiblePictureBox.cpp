#include "calendar/ui/options/AccessiblePictureBox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>

#include "calendar/ui/controls/ReadOnlyAccessibleText.h"
#include "calendar/ui/options/CPictureBox.h"
#include "platform/ui/Accessibility.h"

namespace {

// Qt's own combo box reading is not public, so this one reads the same: named by its accessible
// name (or its title without one; a label names it by relation), valued by its title, its list
// the one child, and the actions to open and close that list.
class AccessiblePictureBox : public QAccessibleWidget, public ReadOnlyAccessibleText {
public:
    explicit AccessiblePictureBox(CPictureBox* box) : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return Box()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (index != 0 || !Box()->view()) return nullptr;
        return QAccessible::queryAccessibleInterface(Box()->view());
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == Box()->view() ? 0 : -1;
    }

    using ReadOnlyAccessibleText::text;
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) return ShownText();
        if (kind == QAccessible::Name) {
            const QString name = Box()->accessibleName();
            return name.isEmpty() ? ShownText() : name;
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction() || action == pressAction()) {
            if (Box()->view()->isVisible()) {
                Box()->hidePopup();
            } else {
                Box()->showPopup();
            }
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QString ShownText() const override { return Box()->currentText(); }

    // While the box has the focus its title is selected, as a closed box shows it: a reader
    // speaks a changed text that is selected, so each picture browsed to is heard.
    int selectionCount() const override { return Box()->hasFocus() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = index == 0 && selectionCount() == 1 ? characterCount() : 0;
    }

private:
    CPictureBox* Box() const { return static_cast<CPictureBox*>(widget()); }
};

}  // namespace

void InstallAccessiblePictureBox()
{
    InstallAccessibleReading<CPictureBox, AccessiblePictureBox>();
}
