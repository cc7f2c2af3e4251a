#pragma once

// The small control classes of the calendar's windows. Every clickable one shows the hand pointer
// over its whole area; the month and year fields only display text, ignore clicks and keep the
// arrow pointer.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include "shared/controls/CBitmapButton.h"

// A flat one (the side panel's, whose faces the artwork draws) shows the keyboard focus as a
// dotted frame inside its edge, which the style would not draw.
class CHandButton : public QPushButton {
    Q_OBJECT

public:
    explicit CHandButton(const QString& text = QString(), QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The option-button form of CHandButton (the Options window's period buttons).
class CHandRadioButton : public QRadioButton {
    Q_OBJECT

public:
    explicit CHandRadioButton(const QString& text = QString(), QWidget* parent = nullptr);
};

class CHandBitmapButton : public CBitmapButton {
    Q_OBJECT

public:
    explicit CHandBitmapButton(QWidget* parent = nullptr);
};

// A pair of spin arrows stacked one above the other. A press on the upper arrow reports lineUp(),
// on the lower one lineDown(); holding the button repeats while the pointer stays on that arrow.
// Tab reaches the arrows (a click does not focus them): Up and Down step as the arrows do, and
// Space, F4 or Alt+Down ask for the month picker, as a right-click on them does. Assistive tools
// read the arrows and the field beside them as one spin box, named by the accessible name, whose
// text is the field's and whose number is the value shown (a month's number for a month's name).
class CHandScrollBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    explicit CHandScrollBar(QWidget* parent = nullptr);
    // Arrows for the field that shows their value, read together as the spin box `name`.
    CHandScrollBar(const QString& name, QLineEdit* valueField, QWidget* parent);

    enum class Part { None, UpArrow, DownArrow };
    Part PartAt(const QPoint& point) const;
    // The repeat timer's handler: reports the held arrow again while the pointer is on it.
    void OnRepeatTimer();

    // The field that shows the value the arrows change; it leaves the accessible tree, and a
    // change of its text is announced as the spin box's.
    void SetValueField(QLineEdit* field);
    QLineEdit* ValueField() const { return valueField_; }
    // Shows `value` as `text` in the field. Screen readers hear a step only when the number
    // changes, and then speak the text.
    void ShowValue(int value, const QString& text);
    int Value() const { return value_; }

signals:
    void lineUp();
    void lineDown();
    // The keyboard's (or an assistive tool's) way of the right-click: the month picker.
    void pickerRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Report(Part part);
    void DrawArrow(QPainter& painter, const QRect& box, Part part) const;
    void AnnounceValue(const QString& text);

    Part pressed_ = Part::None;
    bool pointerOnPressed_ = false;
    QTimer repeat_;
    QLineEdit* valueField_ = nullptr;
    QString announcedValue_;
    int value_ = 0;
};

// A read-only field whose text only the program sets: clicks neither place a caret, select text
// nor move the focus into it, and the pointer stays the arrow.
class CInertEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CInertEdit(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
