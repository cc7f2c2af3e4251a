/*
 * Shows a label as a hyperlink and carries a click through to a result code. Mouse and keyboard
 * meet in Open(), which starts the desktop's opener; its callback either reports success or tries
 * the browser, and FinishClick() then sets the visited state, reports an error and emits the
 * signal. Until Attach() has run, a new target or auto size setting is only stored. Colour is
 * worked out from the hover and visited flags and put into the palette whenever either changes.
 */
#include "shared/controls/CUrlStatic.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "platform/ui/Accessibility.h"
#include "platform/ui/Beep.h"
#include "platform/ui/BrowserCommand.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellOpen.h"
#include "shared/controls/EdgeDrawing.h"

namespace {

// Codes of the shell's and the program starter's failures that this platform can tell apart.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kBadAssociation = 27;
constexpr int kNoAssociation = 31;

// OpenTarget() itself yields only 2, 3, 27 and 31 as failures. ErrorText() is public, so the other
// codes can still arrive here.
QString MessageForCode(int code)
{
    switch (code) {
    case 0: return QStringLiteral("The operating system is out\nof memory or resources.");
    case 2: return QStringLiteral("The specified file was not found.");
    case 3: return QStringLiteral("The specified path was not found.");
    case 5: return QStringLiteral("The operating system denied\naccess to the specified file.");
    case 8: return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
    case 26: return QStringLiteral("A sharing violation occurred. ");
    case 27: return QStringLiteral("The filename association is\nincomplete or invalid.");
    case 28:
        return QStringLiteral(
            "The DDE transaction could not\nbe completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not\nbe completed because other DDE "
                              "transactions\nwere being processed.");
    case 31:
        return QStringLiteral(
            "There is no application associated\nwith the given filename extension.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found.");
    default: return QStringLiteral("Unknown Error (%1) occurred.").arg(code);
    }
}

// Why the desktop could not open a target: a missing file or folder, else no program for it or
// a program that failed.
int ShellFailureCode(const QString& target, ShellOpenResult result)
{
    const QUrl url(target);
    // A scheme of one letter is taken for a drive: "C:/a.htm" parses with the scheme "c" but is
    // looked up as a file path.
    const bool hasScheme = url.isValid() && url.scheme().size() > 1;
    if (!hasScheme || url.isLocalFile()) {
        const QFileInfo file(hasScheme ? url.toLocalFile() : target);
        // For a missing "docs/a.htm" the code is 2 when the folder "docs" exists and 3 when it
        // does not.
        if (!file.exists()) return file.dir().exists() ? kFileNotFound : kPathNotFound;
    }
    // Web addresses, and files that do exist, are judged by the opener's result alone.
    if (result == ShellOpenResult::NotFound) return kFileNotFound;
    return result == ShellOpenResult::Failed ? kBadAssociation : kNoAssociation;
}

}  // namespace

// The hover colour is taken from the palette once, here, so later palette changes do not alter it.
CUrlStatic::CUrlStatic(QWidget* parent)
    : QLabel(parent), hoverColor_(palette().color(QPalette::Highlight))
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetAccessibleRole(this, QAccessible::Link);
    setFocusPolicy(Qt::NoFocus);
    ApplyTextColor();
}

void CUrlStatic::Attach()
{
    if (target_.isEmpty()) target_ = text();
    if (text().isEmpty()) setText(target_);
    QFont underlined = font();
    underlined.setUnderline(underline_);
    setFont(underlined);
    // FitToText() does nothing until this is set, and it measures with the label's font, so the
    // underlined font goes in before and the fitting comes after.
    attached_ = true;
    FitToText();
    setCursor(HandCursor());
    TargetChanged();
}

void CUrlStatic::SetTarget(const QString& target)
{
    target_ = target;
    // Before Attach() the target is only kept; Attach() then fits the label and publishes the
    // target.
    if (!attached_) return;
    FitToText();
    TargetChanged();
}

// The tooltip and a listener get the target; without one there is nothing to reach with Tab.
void CUrlStatic::TargetChanged()
{
    setToolTip(target_);
    SetAccessibleTexts(this, accessibleName(), target_);
    setFocusPolicy(target_.isEmpty() ? Qt::NoFocus : Qt::TabFocus);
}

void CUrlStatic::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (attached_) FitToText();
}

void CUrlStatic::SetVisited(bool visited)
{
    visited_ = visited;
    ApplyTextColor();
}

QColor CUrlStatic::CurrentTextColor() const
{
    if (hovering_) return hoverColor_;
    return visited_ ? kVisitedColor : kLinkColor;
}

void CUrlStatic::ApplyTextColor()
{
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, CurrentTextColor());
    setPalette(colors);
    update();
}

// Keeps the corner, the centre or the right edge that the alignment names.
void CUrlStatic::FitToText()
{
    if (!attached_ || !autoSize_) return;
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    const int textHeight = metrics.height();
    QRect area = geometry();
    // A label 200 wide at x = 10 with text 120 wide shows the cases. Centred, 40 goes from each
    // side, giving x = 50; right-aligned, the left edge moves to 90; otherwise x stays 10. The
    // width becomes 120 each time. Text larger than the label makes the difference negative and
    // the label grows. When centring, an odd difference leaves one spare pixel, as the halving
    // drops the remainder.
    if (alignment() & Qt::AlignVCenter) {
        const int shrink = (area.height() - textHeight) / 2;
        area.adjust(0, shrink, 0, -shrink);
    } else {
        area.setHeight(textHeight);
    }
    if (alignment() & Qt::AlignHCenter) {
        const int shrink = (area.width() - textWidth) / 2;
        area.adjust(shrink, 0, -shrink, 0);
    } else if (alignment() & Qt::AlignRight) {
        area.setLeft(area.left() + area.width() - textWidth);
    } else {
        area.setWidth(textWidth);
    }
    setGeometry(area);
}

void CUrlStatic::SetHovering(bool hovering)
{
    // Nothing is repainted unless the state really changes.
    if (hovering_ == hovering) return;
    hovering_ = hovering;
    ApplyTextColor();
    repaint();
}

void CUrlStatic::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    SetHovering(true);
}

void CUrlStatic::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    SetHovering(false);
}

void CUrlStatic::mousePressEvent(QMouseEvent* event)
{
    // A press of another button clears the flag, so a click needs the left button to have been the
    // last one pressed.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void CUrlStatic::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the label cancels the click, as with a push button.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared before Open(), so one press can open the target once at most.
    pressed_ = false;
    event->accept();
    if (click) Open();
}

void CUrlStatic::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        event->accept();
        Open();
        return;
    default: QLabel::keyPressEvent(event);
    }
}

void CUrlStatic::Open()
{
    OpenTarget(target_, [this](int result) { FinishClick(result); });
}

void CUrlStatic::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    // Drawn after the label's own painting, so that the rectangle lies on top of the text.
    DrawFocusRect(painter, rect());
}

void CUrlStatic::FinishClick(int result)
{
    // The newest result decides: 33 marks the link visited, while a failure such as 2 turns a
    // visited link back to the unvisited colour.
    SetVisited(result > 32);
    if (result <= 32) {
        Beep();
        ReportError(result);
    }
    // Emitted for failures too, after the error has been reported.
    emit clicked(result);
}

// The desktop's opener first; only once it has reported failure, the browser with the HTML
// folder before the target.
void CUrlStatic::OpenTarget(const QString& target, std::function<void(int)> done)
{
    // This object lasts until the function returns, which can be before the opener has ended.
    ScopedWaitCursor wait;
    ShellOpenThen({target, QString()}, this,
                  [this, target, done = std::move(done)](ShellOpenResult result) {
                      if (result == ShellOpenResult::Opened) return done(kOpened);
                      done(StartBrowser(target, ShellFailureCode(target, result)));
                  });
}

// The browser gets the HTML folder and the target as one argument, so a target can neither
// add arguments of its own nor be taken for an option of the browser.
int CUrlStatic::StartBrowser(const QString& target, int shellResult)
{
    const std::optional<BrowserCommand> browser = FindBrowserCommand();
    // With no browser to try, the desktop's failure code stands. A browser that was found but
    // cannot be started gives 2 instead, whatever the desktop reported.
    if (!browser) return shellResult;
    ProcessStartRequest request{browser->program, browser->arguments, QString()};
    // Plain joining of two strings: "/x/html/" and "a.htm" give "/x/html/a.htm". The folder
    // therefore has to bring its own closing slash.
    request.arguments.append(htmlFolder_ + target);
    return StartProcess(request) ? kOpened : kFileNotFound;
}

QString CUrlStatic::ErrorText(int resultCode)
{
    return QStringLiteral("Unable to open hyperlink:\n\n") + MessageForCode(resultCode);
}

void CUrlStatic::ReportError(int resultCode)
{
    ShowMessageBox(this, {ErrorText(resultCode), QGuiApplication::applicationDisplayName(),
                          MessageBoxButtons::Ok, MessageBoxIcon::Warning});
}
