#include "adder/CAdderAboutDlg.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "platform/ui/DialogUnits.h"
#include "resources/ArtworkBitmap.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/layouts/AdderAboutLayout.h"
#include "shared/controls/CLinkLabel.h"

namespace {

constexpr int kVersionFontPixels = 14;

}  // namespace

CAdderAboutDlg::CAdderAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8(AdderAboutLayout::kLayout.caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(DluToPixelsX(AdderAboutLayout::kWidth), DluToPixelsY(AdderAboutLayout::kHeight));
    setFont(DialogTemplateFont(font()));
    for (const DialogControl& row : AdderAboutLayout::kControls) {
        QWidget* control = CreateControl(row);
        control->setGeometry(DluRect(row.x, row.y, row.width, row.height));
    }
    version_->SetFontSize(kVersionFontPixels);
}

QWidget* CAdderAboutDlg::CreateControl(const DialogControl& row)
{
    const QString caption = row.Has(ControlFlag::kWebSiteAddress) ? ProductWebSiteAddress()
                                                                   : QString::fromUtf8(row.text);
    if (row.id == AdderIds::kVersionLabel) {
        version_ = new CLinkLabel(this);
        version_->setText(caption);
        return version_;
    }
    switch (row.kind) {
    case ControlKind::PushButton: {
        auto* button = new QPushButton(caption, this);
        button->setDefault(row.Has(ControlFlag::kDefault));
        if (row.id == CommonIds::kOk) connect(button, &QPushButton::clicked, this, &QDialog::accept);
        return button;
    }
    case ControlKind::Picture: {
        auto* picture = new QLabel(this);
        ArtworkBitmap logo;
        logo.Load(row.bitmap, ResourceSet::Adder);
        picture->setPixmap(logo.ForRatio(devicePixelRatioF()));
        return picture;
    }
    default: break;
    }
    return new QLabel(caption, this);
}
