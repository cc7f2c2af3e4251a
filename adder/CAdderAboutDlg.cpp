/*
 * Builds a fixed-size dialog from its layout table and closes it through the OK button. While the
 * controls are built, each row is offered to CreateControl, which makes just the version label
 * itself and remembers it in version_.
 */
#include "adder/CAdderAboutDlg.h"

#include <QPushButton>

#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/AdderAboutLayout.h"
#include "shared/controls/CLinkLabel.h"
#include "shared/controls/DialogBuilder.h"

namespace {

constexpr int kVersionFontPixels = 14;

}  // namespace

CAdderAboutDlg::CAdderAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(AdderAboutLayout::kLayout.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(DluToPixelsX(AdderAboutLayout::kWidth), DluToPixelsY(AdderAboutLayout::kHeight));
    const DialogControls controls = BuildDialogControls(
        *this, {.layout = AdderAboutLayout::kLayout, .artwork = ResourceSet::Adder},
        [this](const DialogControl& row) { return CreateControl(row); });
    // Looks the button up among the built controls, so this must follow BuildDialogControls.
    connect(controls.As<QPushButton>(CommonIds::kOk), &QPushButton::clicked, this,
            &QDialog::accept);
}

// The version is shown in a link label of its own size; the rest are the template's.
QWidget* CAdderAboutDlg::CreateControl(const DialogControl& row)
{
    // Null hands the row back to the builder, which then makes the control from the template.
    if (row.id != AdderIds::kVersionLabel) return nullptr;
    version_ = new CLinkLabel(this);
    version_->setText(QString::fromUtf8(row.text));
    version_->SetFontSize(kVersionFontPixels);
    return version_;
}
