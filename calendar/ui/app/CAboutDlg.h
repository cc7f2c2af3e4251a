#pragma once

// The About box (dialog 100): the logo, the version in a link label with an enlarged font, and
// the product's web site address. It has no behaviour beyond closing.

#include <QDialog>

class CLinkLabel;
struct DialogControl;

class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The version label, control 1110.
    CLinkLabel* VersionLabel() const { return versionLabel_; }

private:
    QWidget* CreateControl(const DialogControl& row);

    CLinkLabel* versionLabel_ = nullptr;
};
