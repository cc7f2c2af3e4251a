#pragma once

// Message boxes. Tests install a ScopedMessageBoxResponder that answers and records every box,
// so no test ever blocks on a modal window.

#include <QString>
#include <functional>
#include <vector>

#include "platform/base/Seam.h"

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
};

struct MessageBoxTag;
using MessageBoxSeam = Seam<MessageBoxTag, MessageBoxResult(const MessageBoxRequest&)>;

MessageBoxResult ShowMessageBox(QWidget* parent, const MessageBoxRequest& request);

// Answers every box with the given answer (or the next of a queue) and keeps what was asked.
class ScopedMessageBoxResponder {
public:
    explicit ScopedMessageBoxResponder(MessageBoxResult answer = MessageBoxResult::Ok);
    explicit ScopedMessageBoxResponder(std::vector<MessageBoxResult> answers);

    const std::vector<MessageBoxRequest>& Requests() const { return requests_; }

private:
    MessageBoxResult Answer(const MessageBoxRequest& request);

    std::vector<MessageBoxRequest> requests_;
    std::vector<MessageBoxResult> answers_;
    std::size_t nextAnswer_ = 0;
    ScopedSeam<MessageBoxSeam> seam_;
};
