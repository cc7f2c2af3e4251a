#include "platform/ui/MessageBox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

QMessageBox::StandardButtons ToQtButtons(MessageBoxButtons buttons)
{
    switch (buttons) {
    case MessageBoxButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageBoxButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageBoxButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageBoxButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQtIcon(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Information: return QMessageBox::Information;
    case MessageBoxIcon::Warning: return QMessageBox::Warning;
    case MessageBoxIcon::Error: return QMessageBox::Critical;
    case MessageBoxIcon::Question: return QMessageBox::Question;
    case MessageBoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ToQtButton(MessageBoxResult answer)
{
    switch (answer) {
    case MessageBoxResult::Yes: return QMessageBox::Yes;
    case MessageBoxResult::No: return QMessageBox::No;
    case MessageBoxResult::Cancel: return QMessageBox::Cancel;
    case MessageBoxResult::Retry: return QMessageBox::Retry;
    case MessageBoxResult::Ok: break;
    }
    return QMessageBox::Ok;
}

MessageBoxResult FromQtButton(int button)
{
    switch (button) {
    case QMessageBox::Yes: return MessageBoxResult::Yes;
    case QMessageBox::No: return MessageBoxResult::No;
    case QMessageBox::Cancel: return MessageBoxResult::Cancel;
    case QMessageBox::Retry: return MessageBoxResult::Retry;
    default: return MessageBoxResult::Ok;
    }
}

// Qt sizes a box for its text and leaves the caption only a little more than its own width, so a
// window manager whose frame shows an icon and three buttons beside a bold title cuts a caption
// longer than a short text ("JPE... rror"). The width the caption needs there, with room for a
// larger title font and the frame's icon and buttons.
int CaptionWidth(const QMessageBox& box)
{
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int frameControls = 5 * (metrics.height() + 4);
    return metrics.horizontalAdvance(box.windowTitle()) * 5 / 4 + frameControls;
}

}  // namespace

std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* parent, const MessageBoxRequest& request)
{
    auto box = std::make_unique<QMessageBox>(ToQtIcon(request.icon), request.caption,
                                             request.text, ToQtButtons(request.buttons), parent);
    if (request.defaultAnswer) {
        box->setDefaultButton(ToQtButton(*request.defaultAnswer));
    }
    // A box keeps the size its layout asks for: a spacer across the whole width asks for room.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(CaptionWidth(*box), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

MessageBoxResult ShowMessageBox(QWidget* parent, const MessageBoxRequest& request)
{
    if (const auto& answer = MessageBoxSeam::Override()) return answer(request);
    const std::unique_ptr<QMessageBox> box = BuildMessageBox(parent, request);
    return FromQtButton(box->exec());
}
