#include "calendar/ui/options/CPictureBox.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

#include "calendar/ui/options/AccessiblePictureBox.h"
#include "platform/ui/AccessibleUpdate.h"

CPictureBox::CPictureBox(QWidget* parent) : QComboBox(parent)
{
    InstallAccessiblePictureBox();
    connect(this, &QComboBox::currentTextChanged, this, &CPictureBox::AnnounceTitle);
    // The closed box reports its browsing as activation too; only the open list's is a choice.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!browsing_) emit pictureTaken(index);
    });
}

void CPictureBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        if (currentIndex() < 0) return QComboBox::keyPressEvent(event);
        emit pictureTaken(currentIndex());
        return event->accept();
    }
    const QScopedValueRollback browsing(browsing_, true);
    QComboBox::keyPressEvent(event);
}

void CPictureBox::wheelEvent(QWheelEvent* event)
{
    const QScopedValueRollback browsing(browsing_, true);
    QComboBox::wheelEvent(event);
}

void CPictureBox::AnnounceTitle(const QString& title)
{
    if (title == announcedTitle_) return;
    // Only the new text: a reader would speak the old one's removal as a deleted selection.
    QAccessibleTextInsertEvent event(this, 0, title);
    UpdateAccessibility(event);
    announcedTitle_ = title;
}
