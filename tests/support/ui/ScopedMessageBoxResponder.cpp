/*
 * Puts its own Answer() behind the message box seam; each request is stored before the answer is
 * picked, so an answered box is always on record.
 */
#include "tests/support/ui/ScopedMessageBoxResponder.h"

#include <algorithm>
#include <utility>

ScopedMessageBoxResponder::ScopedMessageBoxResponder(MessageBoxResult answer)
    : ScopedMessageBoxResponder(std::vector<MessageBoxResult>{answer})
{
}

ScopedMessageBoxResponder::ScopedMessageBoxResponder(std::vector<MessageBoxResult> answers)
    : answers_(std::move(answers)),
      seam_([this](const MessageBoxRequest& request) { return Answer(request); })
{
}

MessageBoxResult ScopedMessageBoxResponder::Answer(const MessageBoxRequest& request)
{
    requests_.push_back(request);
    // With no answers there is no last one to repeat: size() - 1 would wrap round to a huge index.
    if (answers_.empty()) return MessageBoxResult::Ok;
    // The last answer repeats once the queue is used up.
    const MessageBoxResult answer = answers_[std::min(nextAnswer_, answers_.size() - 1)];
    ++nextAnswer_;
    return answer;
}
