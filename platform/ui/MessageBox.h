#pragma once

// Message boxes. A test answers them through the seam, so no test ever blocks on a modal window.

#include <QString>
#include <memory>
#include <optional>

#include "platform/base/Seam.h"

class QMessageBox;
class QWidget;

enum class MessageBoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageBoxIcon { None, Information, Warning, Error, Question };
// Each answer keeps its number, so a result read as an int means the same everywhere.
enum class MessageBoxResult { Ok = 1, Cancel = 2, Retry = 4, Yes = 6, No = 7 };

struct MessageBoxRequest {
    QString text;
    QString caption;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
    // The answer Enter gives; without one, the platform's choice (the first affirmative button).
    std::optional<MessageBoxResult> defaultAnswer = std::nullopt;
};

struct MessageBoxTag;
using MessageBoxSeam = Seam<MessageBoxTag, MessageBoxResult(const MessageBoxRequest&)>;

MessageBoxResult ShowMessageBox(QWidget* parent, const MessageBoxRequest& request);

// The box ShowMessageBox runs, not yet shown: wide enough for its caption to show whole in the
// window frame.
std::unique_ptr<QMessageBox> BuildMessageBox(QWidget* parent, const MessageBoxRequest& request);
