/*
 * Presents the arrows to assistive tools as a spin box that joins Qt's widget reading with a text
 * and a value interface. What is read comes live from the arrows and the field beside them, so no
 * copy can go stale. Actions travel the other way, as the arrows' own signals, and whatever is
 * connected to those does the step.
 */
#include "calendar/ui/controls/AccessibleSpinArrows.h"

#include <QAccessibleWidget>

#include "calendar/ui/controls/HandControls.h"
#include "calendar/ui/controls/ReadOnlyAccessibleText.h"
#include "platform/ui/Accessibility.h"

namespace {

class AccessibleSpinArrows : public QAccessibleWidget,
                             public ReadOnlyAccessibleText,
                             public QAccessibleValueInterface {
public:
    explicit AccessibleSpinArrows(CHandScrollBar* arrows)
        : QAccessibleWidget(arrows, QAccessible::SpinBox)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Each cast picks the matching base: with several bases their addresses differ, and the
        // void pointer returned must point at the interface asked for.
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    using ReadOnlyAccessibleText::text;
    QString text(QAccessible::Text kind) const override
    {
        // The value is the field's text, so a month can be read as a word while currentValue gives
        // its number.
        if (kind == QAccessible::Value) return ShownText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction(), showMenuAction()} +
               QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (action == increaseAction()) {
            // Only the signal goes out; the value is not changed here.
            emit Arrows()->lineUp();
        } else if (action == decreaseAction()) {
            emit Arrows()->lineDown();
        } else if (action == showMenuAction()) {
            emit Arrows()->pickerRequested();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == increaseAction()) return {QStringLiteral("Up")};
        if (action == decreaseAction()) return {QStringLiteral("Down")};
        if (action == showMenuAction()) return {QStringLiteral("Alt+Down")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    // The number shown, read only: a reader speaks the text for it and needs the number only to
    // notice a step.
    QVariant currentValue() const override { return Arrows()->Value(); }
    // Ignored, as steps go through doAction.
    void setCurrentValue(const QVariant&) override {}
    // An invalid QVariant reports no limit.
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return 1; }

    QString ShownText() const override
    {
        const QLineEdit* field = Arrows()->ValueField();
        // Arrows without a field read as empty text.
        return field ? field->text() : QString();
    }

private:
    // The unchecked cast holds because the constructor accepts only a CHandScrollBar.
    CHandScrollBar* Arrows() const { return static_cast<CHandScrollBar*>(widget()); }
};

}  // namespace

void InstallAccessibleSpinArrows()
{
    InstallAccessibleReading<CHandScrollBar, AccessibleSpinArrows>();
}
