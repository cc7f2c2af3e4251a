#include "tests/support/ui/WindowProbes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <utility>

void FireTimer(QTimer& timer)
{
    if (!timer.isActive()) {
        ADD_FAILURE() << "the timer " << timer.objectName().toStdString() << " is not running";
        return;
    }
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(&timer, &event);
}

void FireTimer(const QObject& owner, const char* name)
{
    const QList<QTimer*> timers = owner.findChildren<QTimer*>(QString::fromUtf8(name));
    if (timers.size() != 1) {
        ADD_FAILURE() << timers.size() << " timers named " << name;
        return;
    }
    FireTimer(*timers.front());
}

QWidget* OpenPopup() { return QApplication::activePopupWidget(); }

QMenu* OpenPopupMenu() { return qobject_cast<QMenu*>(OpenPopup()); }

namespace {

// The keys of the modifiers, in the order they go down.
constexpr std::pair<Qt::KeyboardModifier, Qt::Key> kModifierKeys[] = {
    {Qt::ControlModifier, Qt::Key_Control},
    {Qt::ShiftModifier, Qt::Key_Shift},
    {Qt::AltModifier, Qt::Key_Alt},
    {Qt::MetaModifier, Qt::Key_Meta},
};

}  // namespace

ScopedHeldKeys::ScopedHeldKeys(Qt::KeyboardModifiers held) : held_(held)
{
    Qt::KeyboardModifiers down;
    for (const auto& [modifier, key] : kModifierKeys) {
        if (!held_.testFlag(modifier)) continue;
        down |= modifier;
        QTest::keyPress(&receiver_, key, down);
    }
}

ScopedHeldKeys::~ScopedHeldKeys()
{
    Qt::KeyboardModifiers down = held_;
    for (const auto& [modifier, key] : kModifierKeys) {
        if (!held_.testFlag(modifier)) continue;
        down &= ~Qt::KeyboardModifiers(modifier);
        QTest::keyRelease(&receiver_, key, down);
    }
}
