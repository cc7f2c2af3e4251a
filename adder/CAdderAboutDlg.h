#pragma once

// Fotavel's About box (template 130): the logo, the version in a larger link label, the maker
// and the product's web site.

#include <QDialog>

#include "resources/layouts/DialogLayout.h"

class CLinkLabel;

class CAdderAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAdderAboutDlg(QWidget* parent = nullptr);

    CLinkLabel* VersionLabel() const { return version_; }

private:
    QWidget* CreateControl(const DialogControl& row);

    CLinkLabel* version_ = nullptr;
};
