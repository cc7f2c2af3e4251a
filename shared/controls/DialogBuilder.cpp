/*
 * Turns the rows of a dialog template into child widgets of a window and returns them indexed by
 * their numbers. For each row the caller's maker is asked first, and the standard widgets fill in
 * where it returns null; the result gets its font, its place and, for edit fields, the name of the
 * label before it. Captions are connected last, because they look up both partners by number. The
 * widgets belong to their Qt parents, and the returned index only points to them.
 */
#include "shared/controls/DialogBuilder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <limits>

#include "platform/ui/Accessibility.h"
#include "platform/ui/DialogUnits.h"
#include "resources/ArtworkBitmap.h"
#include "resources/ResourceIds.h"
#include "shared/controls/ButtonCaptions.h"
#include "shared/controls/CBitmapButton.h"

namespace {

QLabel* MakeLabel(const DialogControl& row, QWidget* parent)
{
    // The flag wins over the row's own text, which is then ignored.
    const QString text = row.Has(ControlFlag::kWebSiteAddress) ? ProductWebSiteAddress()
                                                                : QString::fromUtf8(row.text);
    return new QLabel(text, parent);
}

QLabel* MakePicture(const DialogControl& row, ResourceSet artwork, QWidget* parent)
{
    auto* picture = new QLabel(parent);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Number 0 means no bitmap, and the label stays empty.
    if (row.bitmap != 0) {
        ArtworkBitmap bitmap;
        bitmap.Load(row.bitmap, artwork);
        // The picture for the pixel ratio is chosen once, while building. The bitmap buttons made
        // below choose theirs at each paint.
        picture->setPixmap(bitmap.ForRatio(parent->devicePixelRatioF()));
    }
    return picture;
}

QPushButton* MakePushButton(const DialogControl& row, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(row.text), parent);
    button->setDefault(row.Has(ControlFlag::kDefault));
    return button;
}

QWidget* MakeEdit(const DialogControl& row, QWidget* parent)
{
    if (row.Has(ControlFlag::kMultiline)) {
        // Enter starts a new line here; Tab goes on to the next control.
        auto* edit = new QPlainTextEdit(parent);
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        if (row.Has(ControlFlag::kVScroll)) {
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        return edit;
    }
    // A line edit cuts its text at 32767 characters unless told otherwise; a template's edit
    // has no limit but the one its window gives it.
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(std::numeric_limits<int>::max());
    return edit;
}

QWidget* MakeCaptionPicture(const DialogControl& row, ResourceSet artwork, QWidget* parent)
{
    auto* caption = new CBitmapButton(parent);
    caption->SetBitmap(row.bitmap, artwork);
    return caption;
}

QWidget* MakeStandard(const DialogControl& row, ResourceSet artwork, QWidget* parent)
{
    switch (row.kind) {
    case ControlKind::Static: return MakeLabel(row, parent);
    case ControlKind::Picture: return MakePicture(row, artwork, parent);
    case ControlKind::PushButton: return MakePushButton(row, parent);
    case ControlKind::Edit: return MakeEdit(row, parent);
    case ControlKind::CheckBox: return new QCheckBox(QString::fromUtf8(row.text), parent);
    case ControlKind::RadioButton: return new QRadioButton(QString::fromUtf8(row.text), parent);
    case ControlKind::BitmapButton: return MakeCaptionPicture(row, artwork, parent);
    // Other kinds, the combo box among them, have no standard widget here and have to come from
    // the caller's maker.
    default: return nullptr;
    }
}

QRect PlacedRect(const QWidget& control, const DialogControl& row)
{
    QRect rect = DluRect(row.x, row.y, row.width, row.height);
    // In a dialog template a combo box's height conventionally includes its dropped list, so the
    // closed height comes from the widget.
    if (row.kind == ControlKind::ComboBox) rect.setHeight(control.sizeHint().height());
    if (row.Has(ControlFlag::kWidensToText)) {
        // The template's width is a minimum: a row 60 pixels wide whose text needs 75 becomes 75,
        // and one that needs 50 stays 60.
        rect.setWidth(std::max(rect.width(), control.sizeHint().width()));
    }
    return rect;
}

void ConnectCaptions(const DialogTemplate& dialog, const DialogControls& controls)
{
    for (const CaptionPicture& caption : dialog.captionPictures) {
        auto* picture = controls.As<QAbstractButton>(caption.captionId);
        auto* button = controls.As<QAbstractButton>(caption.buttonId);
        // A pair with either partner absent is passed over, so a dialog may leave out some of its
        // template's controls.
        if (picture && button) PressButtonFromCaption(picture, button);
    }
    for (const PaintedCaption& caption : dialog.paintedCaptions) {
        if (auto* button = controls.As<QAbstractButton>(caption.buttonId)) {
            // The button's parent widget owns the new area, so no pointer is kept. Being created
            // after the controls, it is stacked above those with the same parent.
            new CPaintedCaption(button,
                                DluRect(caption.x, caption.y, caption.width, caption.height));
        }
    }
}

}  // namespace

QWidget* DialogControls::Find(int id) const
{
    // The map is searched rather than indexed, so asking for an unknown number adds no entry.
    const auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second;
}

DialogControls BuildDialogControls(QWidget& window, const DialogTemplate& dialog,
                                   const OwnControlMaker& makeOwn)
{
    // Before the controls: the window's accessible tree leaves out their decoration.
    SetAccessibleRole(&window, QAccessible::Dialog);
    const QFont font = DialogTemplateFont(window.font());
    DialogControls controls;
    QLabel* label = nullptr;  // the unnumbered label of the row before
    for (const DialogControl& row : dialog.layout.controls) {
        // The maker is called for each row without a test, so the caller has to pass one that can
        // be called, even if it returns null every time.
        QWidget* control = makeOwn(row);
        if (!control) control = MakeStandard(row, dialog.artwork, &window);
        if (!control) {
            // A skipped row also breaks the link between a label and a field, so the label cannot
            // name a field further down.
            label = nullptr;
            continue;
        }
        // The font goes in before the placing, because size hints depend on it. A control that
        // already has a font set on it keeps that font.
        if (!control->testAttribute(Qt::WA_SetFont)) control->setFont(font);
        control->setGeometry(PlacedRect(*control, row));
        // Rows with this shared number stay out of the index and get no object name; Find() cannot
        // return them.
        if (row.id == CommonIds::kStatic) {
            label = qobject_cast<QLabel*>(control);
            continue;
        }
        // A field is named by the label before it, for a listener.
        if (row.kind == ControlKind::Edit && label) {
            // As the label's buddy, the field also receives the focus when the label's mnemonic
            // key is pressed.
            label->setBuddy(control);
            control->setAccessibleName(label->text());
        }
        // A label serves only the row directly after it, whatever kind that row is.
        label = nullptr;
        control->setObjectName(QString::number(row.id));
        // If two rows share a number, the later control replaces the earlier one in the index,
        // though both stay in the window.
        controls.byId_[row.id] = control;
    }
    ConnectCaptions(dialog, controls);
    return controls;
}
