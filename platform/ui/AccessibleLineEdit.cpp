#include "platform/ui/AccessibleLineEdit.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include "platform/ui/Accessibility.h"

namespace {

// Named by its accessible name or its buddy label, valued by its text as shown (a password as
// its mask), with the text and editing interfaces a screen reader reads and types through.
class AccessibleLineEdit : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit AccessibleLineEdit(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value) return Shown();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Edit()->isReadOnly();
        state.editable = !Edit()->isReadOnly();
        state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // The text interface.
    void selection(int index, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (index != 0 || !Edit()->hasSelectedText()) return;
        *startOffset = Edit()->selectionStart();
        *endOffset = Edit()->selectionEnd();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override
    {
        if (index == 0) Edit()->deselect();
    }
    void setSelection(int index, int startOffset, int endOffset) override
    {
        if (index == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset) return QString();
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }
    // Qt's own search for the text around an offset never ends on some offsets (the end of the
    // text, a space without a word), so a screen reader asking for the word typed hangs the
    // program. A field holds one line: words, characters, or the whole line.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        return Piece(PieceAt(AtCaret(offset), boundary), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        const Span at = PieceAt(AtCaret(offset), boundary);
        const Span before = at.start > 0 ? PieceAt(at.start - 1, boundary) : Span{0, 0};
        return Piece(before, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        const int count = characterCount();
        const Span at = PieceAt(AtCaret(offset), boundary);
        const Span after = at.end < count ? PieceAt(at.end, boundary) : Span{count, count};
        return Piece(after, startOffset, endOffset);
    }

    // The field has one font and no language of its own: one run, however long the text.
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    // The editing interface.
    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (Edit()->isReadOnly()) return;
        Edit()->setText(Edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    struct Span {
        int start;
        int end;
    };

    // The AT-SPI bridge passes -2 for "at the caret".
    int AtCaret(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    // The character, the word (with the spaces after it) or the line at the offset; empty at the
    // end of the text.
    Span PieceAt(int offset, QAccessible::TextBoundaryType boundary) const
    {
        const int count = characterCount();
        if (offset < 0 || offset >= count) return {count, count};
        if (boundary == QAccessible::CharBoundary) return {offset, offset + 1};
        if (boundary != QAccessible::WordBoundary) return {0, count};
        QTextBoundaryFinder words(QTextBoundaryFinder::Word, Shown());
        Span word{0, count};
        for (qsizetype at = words.toNextBoundary(); at != -1 && at < count;
             at = words.toNextBoundary()) {
            if (!words.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)) continue;
            if (at <= offset) {
                word.start = static_cast<int>(at);
            } else {
                word.end = static_cast<int>(at);
                break;
            }
        }
        return word;
    }

    QString Piece(Span span, int* startOffset, int* endOffset) const
    {
        *startOffset = span.start;
        *endOffset = span.end;
        return text(span.start, span.end);
    }

    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    QString Shown() const
    {
        return Edit()->echoMode() == QLineEdit::NoEcho ? QString() : Edit()->displayText();
    }
};

}  // namespace

void InstallAccessibleLineEdit() { InstallAccessibleReading<QLineEdit, AccessibleLineEdit>(); }
