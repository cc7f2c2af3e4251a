#include "calendar/ui/sidepanel/CEntryDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <limits>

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
    setFont(DialogTemplateFont(font()));
    QWidget* previous = nullptr;
    QLabel* label = nullptr;
    for (const DialogControl& row : layout.controls) {
        QWidget* control = CreateControl(row);
        control->setGeometry(DluRect(row.x, row.y, row.width, row.height));
        if (row.id == CommonIds::kStatic) {
            label = qobject_cast<QLabel*>(control);
            continue;
        }
        // Each field is named by the label before it, for a listener.
        if (row.kind == ControlKind::Edit && label) {
            label->setBuddy(control);
            control->setAccessibleName(label->text());
        }
        label = nullptr;
        control->setObjectName(QString::number(row.id));
        controls_[row.id] = control;
        // The fields and buttons take the focus in template order, the first field first.
        if (row.Has(ControlFlag::kTabStop)) {
            if (previous) QWidget::setTabOrder(previous, control);
            else control->setFocus();
            previous = control;
        }
    }
}

QWidget* CEntryDlg::CreateControl(const DialogControl& row)
{
    const QString text = QString::fromUtf8(row.text);
    if (row.kind == ControlKind::PushButton) {
        auto* button = new QPushButton(text, this);
        button->setDefault(row.Has(ControlFlag::kDefault));
        if (row.id == CommonIds::kOk) {
            connect(button, &QPushButton::clicked, this, &CEntryDlg::OnOk);
        } else {
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        }
        return button;
    }
    if (row.kind == ControlKind::Edit && row.Has(ControlFlag::kMultiline)) {
        // Enter starts a new line here; Tab goes on to the next control.
        auto* edit = new QPlainTextEdit(this);
        edit->setTabChangesFocus(true);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        return edit;
    }
    if (row.kind == ControlKind::Edit) {
        // A line edit cuts its text at 32767 characters unless told otherwise; entries have no
        // length limit.
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(std::numeric_limits<int>::max());
        return edit;
    }
    auto* label = new QLabel(text, this);
    if (row.id == CalendarIds::kEntryMissingFieldLabel) {
        missingField_ = label;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(170, 0, 0));
        label->setPalette(palette);
    }
    return label;
}

QWidget* CEntryDlg::Control(int id) const
{
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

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
