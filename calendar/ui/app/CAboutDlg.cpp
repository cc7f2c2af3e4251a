/*
 * Builds the About box from its layout table at a fixed size, makes the version label itself and
 * closes the box on OK.
 */
#include "calendar/ui/app/CAboutDlg.h"

#include <QPushButton>

#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/CalendarAboutLayout.h"
#include "shared/controls/CLinkLabel.h"
#include "shared/controls/DialogBuilder.h"

namespace {

constexpr int kVersionFontPixels = 14;

}  // namespace

// CustomizeWindowHint drops the default window decorations, so only the title, system menu and
// close button listed here remain.
CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    const DialogLayout& layout = CalendarAboutLayout::kLayout;
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(DluRect(0, 0, layout.width, layout.height).size());
    // CreateControl runs during this call and sets versionLabel_, which is null until then.
    const DialogControls controls = BuildDialogControls(
        *this, {.layout = layout}, [this](const DialogControl& row) { return CreateControl(row); });
    connect(controls.As<QPushButton>(CommonIds::kOk), &QPushButton::clicked, this,
            &QDialog::accept);
}

// The version is shown in a link label of its own size; the rest are the template's.
QWidget* CAboutDlg::CreateControl(const DialogControl& row)
{
    if (row.id != CalendarIds::kVersionLabel) return nullptr;
    // The dialog is the label's parent and deletes it; versionLabel_ only points to it.
    versionLabel_ = new CLinkLabel(this);
    versionLabel_->setText(QString::fromUtf8(row.text));
    versionLabel_->SetFontSize(kVersionFontPixels);
    return versionLabel_;
}
