#include "adder/CPictureAdderDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include "adder/CAdderAboutDlg.h"
#include "adder/CDatePicker.h"
#include "adder/CEdgeButton.h"
#include "adder/CPreviewFrame.h"
#include "adder/PeriodRules.h"
#include "adder/StillMover.h"
#include "platform/base/Clock.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AccessibleLineEdit.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/layouts/AdderMainLayout.h"
#include "shared/controls/CTextPopup.h"

namespace {

constexpr int kSuccessLifetimeMs = 3000;
const QColor kGreyBrush(233, 233, 233);

void SetLimitedText(QLineEdit* edit, const QString& text, int limit)
{
    // Typing stops at the limit; a longer text the program put there stays whole, so that the
    // add command can see it and refuse it instead of cutting it short.
    edit->setMaxLength(std::max(limit, static_cast<int>(text.size())));
    edit->setText(text);
}

// What a listener hears of each control: the label beside it, or what the button does (the
// add and close buttons' captions are painted in the background and left out, the pick button
// shows "...").
struct SpokenControl {
    int id;
    const char* name;
    const char* description;
};
constexpr SpokenControl kSpokenControls[] = {
    {AdderIds::kFileEdit, "File", "The picture to add"},
    {AdderIds::kPickButton, "Choose picture", "Opens the file dialog to select the picture"},
    {AdderIds::kTitleEdit, "Title", ""},
    {AdderIds::kInfoEdit, "Info", ""},
    {AdderIds::kLinkEdit, "Hyperlink", ""},
    {AdderIds::kMonthRadio, "Month", "Allocation period"},
    {AdderIds::kUserDefinedRadio, "User defined", "Allocation period"},
    {AdderIds::kDayRadio, "Day", "Allocation period"},
    {AdderIds::kNoneRadio, "None", "Allocation period"},
    {AdderIds::kBeginPicker, "Beginning with", "First day of the allocation period"},
    {AdderIds::kEndPicker, "Ending at", "Last day of the allocation period"},
    {AdderIds::kLockedCheck, "Locked", "The calendar's Options window cannot clear it"},
    {AdderIds::kAddButton, "Add picture", "Adds the picture to the calendar's pictures"},
    {AdderIds::kCloseButton, "Close", "Closes Fotavel"},
};

// The pick button is where the focus comes back to from the file dialog, so it tells what the
// preview shows now.
QString PickButtonDescription(const QString& shownPicture)
{
    return QStringLiteral("Preview: %1. Opens the file dialog to select the picture")
        .arg(shownPicture);
}

// A picker the user is typing into keeps its cursor when its value does not change.
void SetPickerValue(CDatePicker* picker, std::int64_t seconds)
{
    if (picker->Seconds() != seconds) picker->SetSeconds(seconds);
}

}  // namespace

CPictureAdderDlg::CPictureAdderDlg(AdderFolders folders, QWidget* parent)
    : QDialog(parent),
      folders_(std::move(folders)),
      held_(EmptyForm(NowSeconds())),
      popup_(new CTextPopup(this, TextPopupVariant::Adder())),
      defaultPicture_(folders_.newStills + QStringLiteral("Default.jpg"))
{
    setWindowTitle(QString::fromUtf8(AdderMainLayout::kLayout.caption));
    // A modal frame with caption and system menu: a close button, nothing to minimise or
    // maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(DluToPixelsX(AdderMainLayout::kWidth), DluToPixelsY(AdderMainLayout::kHeight));
    setWindowIcon(LoadIconResource(AdderIds::kWindowIcon, ResourceSet::Adder));
    background_.Load(AdderIds::kBackgroundBitmap, ResourceSet::Adder);

    CreateControls();
    ConnectControls();
    PutValues();
    ShowPicture(defaultPicture_);
}

CPictureAdderDlg::~CPictureAdderDlg() = default;

void CPictureAdderDlg::CreateControls()
{
    InstallAccessibleLineEdit();
    // The date pickers fit their dates to the window's font.
    setFont(DialogTemplateFont(font()));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, kGreyBrush);
    setPalette(palette);

    controls_ = BuildDialogControls(
        *this,
        {.layout = AdderMainLayout::kLayout, .paintedCaptions = AdderMainLayout::kPaintedCaptions},
        [this](const DialogControl& row) { return CreateControl(row); });
    periods_ = new QButtonGroup(this);
    for (int id = AdderIds::kMonthRadio; id <= AdderIds::kNoneRadio; ++id) {
        periods_->addButton(ControlAs<QRadioButton>(id), id - AdderIds::kMonthRadio);
    }
    for (const SpokenControl& spoken : kSpokenControls) {
        Control(spoken.id)->setAccessibleName(QString::fromUtf8(spoken.name));
        Control(spoken.id)->setAccessibleDescription(QString::fromUtf8(spoken.description));
    }
}

// The preview, the date pickers and the buttons are the window's own; the labels, edits, the
// period buttons and the locked box are the template's.
QWidget* CPictureAdderDlg::CreateControl(const DialogControl& row)
{
    switch (row.kind) {
    case ControlKind::Frame: {
        // The preview is the picture, named by the file it shows (ShowPicture).
        auto* frame = new CPreviewFrame(preview_, this);
        SetAccessibleRole(frame, QAccessible::Graphic);
        frame->setAccessibleName(tr("No picture"));
        frame->setAccessibleDescription(tr("Preview of the picture to add"));
        return frame;
    }
    case ControlKind::DatePicker: return new CDatePicker(this);
    case ControlKind::PushButton: {
        if (row.Has(ControlFlag::kNoText)) return new CEdgeButton(this);
        // Enter is the window's (keyPressEvent): no button is drawn as the one that takes it.
        auto* button = new QPushButton(QString::fromUtf8(row.text), this);
        button->setAutoDefault(false);
        return button;
    }
    default: return nullptr;
    }
}

void CPictureAdderDlg::ConnectControls()
{
    auto clicked = [this](int id, auto handler) {
        connect(ControlAs<QAbstractButton>(id), &QAbstractButton::clicked, this, handler);
    };
    clicked(AdderIds::kPickButton, &CPictureAdderDlg::OnPickPicture);
    clicked(AdderIds::kAddButton, &CPictureAdderDlg::OnAddPicture);
    clicked(AdderIds::kCloseButton, &QDialog::reject);
    connect(periods_, &QButtonGroup::idClicked, this, &CPictureAdderDlg::OnPeriodClicked);
    connect(periods_, &QButtonGroup::buttonToggled, this,
            &CPictureAdderDlg::KeepTabOnCheckedPeriod);
    connect(ControlAs<CDatePicker>(AdderIds::kBeginPicker), &QDateTimeEdit::dateTimeChanged, this,
            &CPictureAdderDlg::OnBeginChanged);
    connect(ControlAs<CDatePicker>(AdderIds::kEndPicker), &QDateTimeEdit::dateTimeChanged, this,
            &CPictureAdderDlg::OnEndChanged);
}

AdderForm CPictureAdderDlg::TakeValues() const
{
    AdderForm form;
    form.end = ControlAs<CDatePicker>(AdderIds::kEndPicker)->Seconds();
    form.begin = ControlAs<CDatePicker>(AdderIds::kBeginPicker)->Seconds();
    form.info = ControlAs<QLineEdit>(AdderIds::kInfoEdit)->text();
    form.title = ControlAs<QLineEdit>(AdderIds::kTitleEdit)->text();
    form.hyperlink = ControlAs<QLineEdit>(AdderIds::kLinkEdit)->text();
    form.locked = ControlAs<QCheckBox>(AdderIds::kLockedCheck)->isChecked();
    // No radio button checked reads as -1 (the button group's answer for none).
    form.period = periods_->checkedId();
    form.file = ControlAs<QLineEdit>(AdderIds::kFileEdit)->text();
    return form;
}

void CPictureAdderDlg::PutValues()
{
    // Putting values is not a change by the user: the pickers' change rules must not run.
    const QSignalBlocker endBlocker(Control(AdderIds::kEndPicker));
    const QSignalBlocker beginBlocker(Control(AdderIds::kBeginPicker));
    SetPickerValue(ControlAs<CDatePicker>(AdderIds::kEndPicker), held_.end);
    SetPickerValue(ControlAs<CDatePicker>(AdderIds::kBeginPicker), held_.begin);
    SetLimitedText(ControlAs<QLineEdit>(AdderIds::kInfoEdit), held_.info, kInfoLimit);
    SetLimitedText(ControlAs<QLineEdit>(AdderIds::kTitleEdit), held_.title, kTitleLimit);
    SetLimitedText(ControlAs<QLineEdit>(AdderIds::kLinkEdit), held_.hyperlink, kHyperlinkLimit);
    ControlAs<QCheckBox>(AdderIds::kLockedCheck)->setChecked(held_.locked);
    if (QAbstractButton* radio = periods_->button(held_.period)) radio->setChecked(true);
    ControlAs<QLineEdit>(AdderIds::kFileEdit)->setText(held_.file);
}

// Tab enters the period group on its checked button, so Space and the arrow keys go on from the
// period that holds; the other buttons take the focus from the mouse.
void CPictureAdderDlg::KeepTabOnCheckedPeriod(QAbstractButton* button, bool checked)
{
    if (!checked) return;
    for (QAbstractButton* radio : periods_->buttons()) {
        radio->setFocusPolicy(radio == button ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void CPictureAdderDlg::OnPeriodClicked(int period)
{
    ApplyPeriod(static_cast<AllocationKind>(period));
}

void CPictureAdderDlg::OnBeginChanged()
{
    const int period = periods_->checkedId();
    ApplyPeriod(period == 0   ? AllocationKind::Month
                : period == 1 ? AllocationKind::UserDefined
                              : AllocationKind::Day);
}

void CPictureAdderDlg::ApplyPeriod(AllocationKind period)
{
    held_ = TakeValues();
    PeriodDates dates{held_.begin, held_.end};
    ApplyPeriodRule(period, dates, held_.locked);
    held_.begin = dates.begin;
    held_.end = dates.end;
    const PeriodControls enabled = EnabledControlsFor(period);
    Control(AdderIds::kLockedCheck)->setEnabled(enabled.locked);
    Control(AdderIds::kBeginPicker)->setEnabled(enabled.begin);
    Control(AdderIds::kEndPicker)->setEnabled(enabled.end);
    PutValues();
}

void CPictureAdderDlg::OnEndChanged()
{
    held_ = TakeValues();
    PeriodDates dates{held_.begin, held_.end};
    if (!ApplyEndDateRule(static_cast<AllocationKind>(held_.period), dates)) return;
    held_.end = dates.end;
    PutValues();
}

void CPictureAdderDlg::OnPickPicture()
{
    const QString path = GetOpenFileName(
        this, FileDialogRequest{QStringLiteral("Select picture"), folders_.newStills,
                                QStringLiteral("JPEG files (*.jpg)")});
    if (path.isEmpty()) return;
    held_.title = TitleFromFileName(path);
    held_.file = path;
    ShowPicture(path);
    PutValues();
}

void CPictureAdderDlg::ShowPicture(const QString& path)
{
    if (path == shownPicture_) return;
    if (auto* frame = Control(AdderIds::kPreviewFrame)) {
        preview_.SetTargetSize(static_cast<QFrame*>(frame)->contentsRect().size(),
                               frame->devicePixelRatioF());
        const bool opened = preview_.Load(path);
        frame->update();
        // A file that does not open leaves the previous picture, and its name, in the preview.
        if (opened) {
            const QString shown =
                preview_.IsEmpty() ? tr("No picture") : QFileInfo(path).fileName();
            SetAccessibleTexts(frame, shown, frame->accessibleDescription());
            QWidget* pick = Control(AdderIds::kPickButton);
            SetAccessibleTexts(pick, pick->accessibleName(), PickButtonDescription(shown));
        }
    }
    shownPicture_ = path;
}

void CPictureAdderDlg::OnAddPicture()
{
    const AdderForm taken = TakeValues();
    const auto plan = PlanAdd(taken, folders_.stills);
    if (const auto* problem = std::get_if<QString>(&plan)) return Refuse(*problem);
    if (const auto problem = PictureProblem(taken)) return Refuse(*problem);
    if (OtherPictureWithTitle(taken, folders_.stills)) return RefuseTitleTaken(taken.title);
    held_ = taken;

    const AddPlan& where = std::get<AddPlan>(plan);
    bool replace = false;
    if (QFile::exists(QFile::decodeName(QByteArray::fromStdString(where.target)))) {
        if (!ConfirmReplace(taken.title)) return;
        replace = true;
    }
    const MoveResult moved = MoveStill(where.source, where.target, replace);
    if (moved.outcome == MoveOutcome::TargetExists) {
        return Refuse(QStringLiteral("A picture with the same name has just appeared in\n%1\n"
                                     "Nothing was changed.")
                          .arg(folders_.stills));
    }
    if (moved.outcome == MoveOutcome::Failed && moved.error == ELOOP) {
        return Refuse(SymbolicLinkText(taken.file));
    }
    if (moved.outcome == MoveOutcome::Failed) {
        return Refuse(QStringLiteral("The picture could not be moved into\n%1\n\n%2")
                          .arg(folders_.stills, QString::fromLocal8Bit(std::strerror(moved.error))));
    }

    ShowPicture(defaultPicture_);
    ShowSuccess(held_.title);
    held_ = EmptyForm(NowSeconds());
    PutValues();
}

// What keeps the form's picture out of the collection although its file is there: the adder's
// own placeholder, a file the preview cannot show, a picture without a title (the calendar finds
// its pictures by title).
std::optional<QString> CPictureAdderDlg::PictureProblem(const AdderForm& form)
{
    const QString file = QFileInfo(form.file).canonicalFilePath();
    if (file == QFileInfo(defaultPicture_).canonicalFilePath()) {
        return LoadStringResource(AdderIds::kPlaceholderPictureString);
    }
    ShowPicture(form.file);
    if (preview_.IsEmpty()) {
        return LoadStringResource(AdderIds::kNotAPictureString).arg(form.file);
    }
    if (form.title.trimmed().isEmpty()) return LoadStringResource(AdderIds::kNoTitleString);
    return std::nullopt;
}

// Enter keeps the older picture: replacing it cannot be undone.
bool CPictureAdderDlg::ConfirmReplace(const QString& title)
{
    const MessageBoxResult answer = ShowMessageBox(
        this, MessageBoxRequest{
                  QStringLiteral("The collection already holds the picture '%1' with the same "
                                 "info, hyperlink and period.\n\n"
                                 "Replace it with the new picture?")
                      .arg(title),
                  windowTitle(), MessageBoxButtons::YesNo, MessageBoxIcon::Question,
                  MessageBoxResult::No});
    return answer == MessageBoxResult::Yes;
}

// The calendar finds its pictures by title, so a second picture with a title the collection
// holds would never be shown on its dates. The title is left selected, ready to be typed over.
void CPictureAdderDlg::RefuseTitleTaken(const QString& title)
{
    Refuse(QStringLiteral("The collection already holds a picture titled '%1'. The calendar "
                          "finds its pictures by their titles, so a second picture with this "
                          "title would never be shown on its dates.\n\n"
                          "Please give the new picture another title.")
               .arg(title));
    auto* edit = ControlAs<QLineEdit>(AdderIds::kTitleEdit);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void CPictureAdderDlg::Refuse(const QString& text)
{
    ShowMessageBox(this, MessageBoxRequest{text, windowTitle(), MessageBoxButtons::Ok,
                                           MessageBoxIcon::Warning});
}

void CPictureAdderDlg::ShowSuccess(const QString& title)
{
    popup_->Show(Control(AdderIds::kPreviewFrame), SuccessText(title), kSuccessLifetimeMs);
}

// Shown without a nested run, like every menu of the programs; it lives until the next one.
void CPictureAdderDlg::contextMenuEvent(QContextMenuEvent* event)
{
    DiscardPopupMenu(contextMenu_);
    contextMenu_ = BuildPopupMenu(LoadMenuResource(AdderIds::kContextMenu), this,
                                  [this](int command) { OnCommand(command); });
    contextMenu_->popup(event->globalPos());
}

void CPictureAdderDlg::OnCommand(int command)
{
    if (command == AdderIds::kHelpCommand) OpenHelp();
    if (command == AdderIds::kAboutCommand) ShowAbout();
}

void CPictureAdderDlg::OpenHelp()
{
    const ScopedWaitCursor wait;
    // Characters that mean something in an address (a '#' or '%' in a folder name) are escaped.
    const QString page = folders_.html + QStringLiteral("fotavelhelp.htm");
    ShellOpen(ShellOpenRequest{
                  QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(page, "/")),
                  folders_.html},
              this);
}

void CPictureAdderDlg::ShowAbout()
{
    if (aboutBox_) {
        aboutBox_->raise();
        aboutBox_->activateWindow();
        return;
    }
    aboutBox_ = new CAdderAboutDlg(this);
    aboutBox_->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the window, without a nested run of its own.
    aboutBox_->open();
}

void CPictureAdderDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    background_.Draw(painter, 0, 0);
}

void CPictureAdderDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter is the dialog's OK: a focused button takes it as a click, anything else ends the
    // window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget());
            button != nullptr && !qobject_cast<QRadioButton*>(button) &&
            !qobject_cast<QCheckBox*>(button)) {
            button->click();
        } else {
            accept();
        }
        return;
    }
    if (IsContextMenuShortcut(*event)) return SendKeyboardContextMenu(this);
    QDialog::keyPressEvent(event);
}
