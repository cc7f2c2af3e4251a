#pragma once

// Answers every message box with the given answer (or the next of a queue) and keeps what was
// asked, so that no test blocks on a modal box.

#include <cstddef>
#include <vector>

#include "platform/ui/MessageBox.h"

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
