#include "calendar/ui/sidepanel/CEntryDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>

#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"

namespace {

// A modal frame: title and close button, nothing to minimise or maximise.
constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint;

}  // namespace

CEntryDlg::CEntryDlg(const DialogLayout& layout, std::vector<RequiredField> required,
                     QWidget* parent)
    : QDialog(parent, kWindowFlags), required_(std::move(required))
{
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(DluRect(0, 0, layout.width, layout.height).size());
    controls_ = BuildDialogControls(
        *this, {.layout = layout}, [this](const DialogControl& row) { return CreateControl(row); });
    connect(controls_.As<QPushButton>(CommonIds::kOk), &QPushButton::clicked, this,
            &CEntryDlg::OnOk);
    connect(controls_.As<QPushButton>(CommonIds::kCancel), &QPushButton::clicked, this,
            &QDialog::reject);
    // The first field takes the focus.
    const auto firstStop = std::ranges::find_if(
        layout.controls, [](const DialogControl& row) { return row.Has(ControlFlag::kTabStop); });
    if (firstStop != layout.controls.end()) Control(firstStop->id)->setFocus();
}

// The line that names an empty field is the dialog's own; the rest are the template's.
QWidget* CEntryDlg::CreateControl(const DialogControl& row)
{
    if (row.id != CalendarIds::kEntryMissingFieldLabel) return nullptr;
    missingField_ = new QLabel(QString::fromUtf8(row.text), this);
    QPalette palette = missingField_->palette();
    palette.setColor(QPalette::WindowText, QColor(170, 0, 0));
    missingField_->setPalette(palette);
    return missingField_;
}

QWidget* CEntryDlg::Control(int id) const { return controls_.Find(id); }

QString CEntryDlg::FieldText(int id) const
{
    QWidget* control = Control(id);
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) {
        // toPlainText() would turn no-break spaces into plain ones and line separators into
        // line feeds; only the paragraph ends are the lines typed.
        QString text = lines->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return text;
    }
    return {};
}

void CEntryDlg::SetFieldText(int id, const QString& text)
{
    QWidget* control = Control(id);
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->setText(text);
    if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) lines->setPlainText(text);
}

QString CEntryDlg::MissingFieldText() const { return missingField_ ? missingField_->text() : QString(); }

void CEntryDlg::OnOk()
{
    for (const RequiredField& field : required_) {
        if (!FieldText(field.id).isEmpty()) continue;
        if (missingField_) missingField_->setText(field.missingText);
        // The field that takes the focus tells a listener what is missing.
        Control(field.id)->setAccessibleDescription(field.missingText);
        Control(field.id)->setFocus();
        return;
    }
    accept();
}

bool CEntryDlg::Run()
{
    if (const auto& seam = EntryDialogSeam::Override()) return seam(*this);
    return exec() == QDialog::Accepted;
}
