#include "calendar/ui/controls/AccessibleSpinArrows.h"

#include <QAccessibleWidget>

#include "calendar/ui/controls/HandControls.h"

namespace {

class AccessibleSpinArrows : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleValueInterface {
public:
    explicit AccessibleSpinArrows(CHandScrollBar* arrows)
        : QAccessibleWidget(arrows, QAccessible::SpinBox)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) return Value();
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

    // The field's text, read only: no selection, no caret.
    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return Value().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Value().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // The number shown, read only: a reader speaks the text for it and needs the number only to
    // notice a step.
    QVariant currentValue() const override { return Arrows()->Value(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return QVariant(); }
    QVariant minimumValue() const override { return QVariant(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    CHandScrollBar* Arrows() const { return static_cast<CHandScrollBar*>(widget()); }
    QString Value() const
    {
        const QLineEdit* field = Arrows()->ValueField();
        return field ? field->text() : QString();
    }
};

QAccessibleInterface* SpinArrowsFactory(const QString& key, QObject* object)
{
    if (key != QLatin1String("CHandScrollBar")) return nullptr;
    auto* arrows = qobject_cast<CHandScrollBar*>(object);
    return arrows ? new AccessibleSpinArrows(arrows) : nullptr;
}

}  // namespace

void InstallAccessibleSpinArrows()
{
    static const bool installed = [] {
        QAccessible::installFactory(&SpinArrowsFactory);
        return true;
    }();
    static_cast<void>(installed);
}
