#pragma once

// Dialog 188 of the notes: a one-line header (required) and a message of any number of lines
// (may be empty). Messages are kept with CR LF line ends, the form the data file has always
// carried; the dialog shows them as lines.

#include <string>

#include "calendar/ui/sidepanel/CEntryDlg.h"

class CNoteEntryDlg : public CEntryDlg {
    Q_OBJECT

public:
    CNoteEntryDlg(const std::string& header, const std::string& message, QWidget* parent = nullptr);

    std::string Header() const;
    std::string Message() const;
};
