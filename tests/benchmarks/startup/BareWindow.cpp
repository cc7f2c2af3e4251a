// The least a Qt Widgets program does to show a window of the calendar's size: the start-up
// benchmark's baselines. It paints the window once, reports that first paint on standard output
// as the calendar does (calendar/ui/mainwindow/FirstPaintReport.h) and quits the same way, by
// closing its window from the event loop. With `text` it also draws one line in the font the
// calendar's controls are drawn in, so that it pays what any window with text pays: fontconfig's
// start, Qt's font database and one font engine.
//
// Usage: startup_bare_window WIDTHxHEIGHT [text]   (the calendar's client size, which the
// benchmark computes from the calendar's own layout; this program links nothing but Qt, so that
// it loads what a bare Qt Widgets program loads)

#include <QApplication>
#include <QPainter>
#include <QStringList>
#include <QWidget>

#include "calendar/ui/mainwindow/FirstPaintReport.h"
#include "platform/ui/DialogUnits.h"

namespace {

class BareWindow : public QWidget {
public:
    explicit BareWindow(bool withText) : withText_(withText)
    {
        if (withText_) setFont(DialogTemplateFont(font()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (withText_) {
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Wednesday, 1 January 2025"));
        }
        if (painted_) return;
        painted_ = true;
        WriteFirstPaintLine();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }

private:
    const bool withText_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList size = argc > 1 ? QString::fromLocal8Bit(argv[1]).split('x') : QStringList();
    if (size.size() != 2) return 2;
    BareWindow window(argc > 2 && QByteArrayView(argv[2]) == "text");
    window.setFixedSize(size[0].toInt(), size[1].toInt());
    window.show();
    return QApplication::exec();
}
