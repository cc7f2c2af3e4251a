// The least a Qt Widgets program does to show a window of the calendar's size: the start-up
// benchmark's baseline. It paints the window once, reports that first paint on standard output
// as the calendar does (calendar/ui/mainwindow/FirstPaintReport.h) and quits the same way, by
// closing its window from the event loop.
//
// Usage: startup_bare_window WIDTHxHEIGHT   (the calendar's client size, which the benchmark
// computes from the calendar's own layout; this program links nothing but Qt, so that it loads
// what a bare Qt Widgets program loads)

#include <QApplication>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include "calendar/ui/mainwindow/FirstPaintReport.h"

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (painted_) return;
        painted_ = true;
        WriteFirstPaintLine();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList size = argc > 1 ? QString::fromLocal8Bit(argv[1]).split('x') : QStringList();
    if (size.size() != 2) return 2;
    BareWindow window;
    window.setFixedSize(size[0].toInt(), size[1].toInt());
    window.show();
    return QApplication::exec();
}
