#pragma once

// Dialog 187 of the telephone book: a name and a number, both required.

#include <string>

#include "calendar/ui/sidepanel/CEntryDlg.h"

class CPhoneEntryDlg : public CEntryDlg {
    Q_OBJECT

public:
    CPhoneEntryDlg(const std::string& name, const std::string& number, QWidget* parent = nullptr);

    std::string Name() const;
    std::string Number() const;
};
