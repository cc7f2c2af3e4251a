#include "platform/ui/MessageBox.h"

#include <QMessageBox>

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

}  // namespace

MessageBoxResult ShowMessageBox(QWidget* parent, const MessageBoxRequest& request)
{
    if (const auto& answer = MessageBoxSeam::Override()) return answer(request);
    QMessageBox box(ToQtIcon(request.icon), request.caption, request.text,
                    ToQtButtons(request.buttons), parent);
    return FromQtButton(box.exec());
}
