/*
 * Sounds Qt's beep, unless an override is set and runs instead.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

void Beep()
{
    if (const auto& seam = BeepSeam::Override()) return seam();
    QApplication::beep();
}
