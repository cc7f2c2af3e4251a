#include "calendar/ui/app/CAboutDlg.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/ArtworkBitmap.h"
#include "resources/layouts/CalendarAboutLayout.h"
#include "shared/controls/CLinkLabel.h"

namespace {

constexpr int kVersionFontPixels = 14;

QLabel* MakePicture(QWidget* parent, int bitmapId)
{
    auto* picture = new QLabel(parent);
    ArtworkBitmap bitmap;
    bitmap.Load(bitmapId);
    picture->setPixmap(bitmap.ForRatio(parent->devicePixelRatioF()));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return picture;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    const DialogLayout& layout = CalendarAboutLayout::kLayout;
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(DluRect(0, 0, layout.width, layout.height).size());
    setFont(DialogTemplateFont(font()));
    for (const DialogControl& row : layout.controls) {
        QWidget* control = CreateControl(row);
        if (row.id != CommonIds::kStatic) control->setObjectName(QString::number(row.id));
        control->setGeometry(DluRect(row.x, row.y, row.width, row.height));
    }
}

QWidget* CAboutDlg::CreateControl(const DialogControl& row)
{
    if (row.kind == ControlKind::Picture) return MakePicture(this, row.bitmap);
    if (row.kind == ControlKind::PushButton) {
        auto* button = new QPushButton(QString::fromUtf8(row.text), this);
        button->setDefault(row.Has(ControlFlag::kDefault));
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
        return button;
    }
    if (row.id == CalendarIds::kVersionLabel) {
        versionLabel_ = new CLinkLabel(this);
        versionLabel_->setText(QString::fromUtf8(row.text));
        versionLabel_->SetFontSize(kVersionFontPixels);
        return versionLabel_;
    }
    const QString text = row.Has(ControlFlag::kWebSiteAddress) ? ProductWebSiteAddress()
                                                                : QString::fromUtf8(row.text);
    return new QLabel(text, this);
}
