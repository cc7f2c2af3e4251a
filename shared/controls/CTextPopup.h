#pragma once

// A few lines of white text, centred, on a blue gradient, laid over a frame of its window for a
// limited time. It closes by itself when the time is up, or at once on a key press or a mouse
// press in it. The popup is a child overlay of its owner window, so it follows the window.
//
// The lifetime is a single-shot QTimer child named "lifetime".

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QTimer;

struct TextPopupVariant {
    QSize size;
    int offset = 0;         // from the frame's top-left corner, in both directions
    int maxCharacters = -1; // characters drawn at most; -1 for all

    static TextPopupVariant Calendar() { return {QSize(321, 241), 4, -1}; }
    static TextPopupVariant Adder() { return {QSize(320, 240), 5, 511}; }
};

struct TextPopupLine {
    QString text;
    int top = 0;
    friend bool operator==(const TextPopupLine&, const TextPopupLine&) = default;
};

// The lines of `text` (each ended by "\r\n") and their tops, for a popup `height` pixels high
// whose font is `lineHeight` pixels high. Each line loses its last character, the carriage
// return before its line feed, and so does a last line without one.
std::vector<TextPopupLine> LayoutTextPopupLines(const QString& text, int height, int lineHeight);

class CTextPopup : public QWidget {
    Q_OBJECT

public:
    explicit CTextPopup(QWidget* owner, TextPopupVariant variant = TextPopupVariant::Calendar());

    // Whether the popup takes the focus when it opens (and gives it back when it closes), or
    // leaves it where the user is working with the keys: then keys never reach the popup.
    enum class Focus { Take, Leave };
    // Closes a popup still open, then opens over `frame` and starts the lifetime.
    void Show(QWidget* frame, const QString& text, int lifetimeMs, Focus focus = Focus::Take);
    // Moves an open popup back over `frame`.
    void Reposition(QWidget* frame);
    void Close();
    bool IsOpen() const { return open_; }

    const QString& Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void PlaceOver(QWidget* frame);

    TextPopupVariant variant_;
    QString text_;
    QTimer* lifetime_ = nullptr;
    bool open_ = false;
    QPointer<QWidget> focusBefore_;
};
