#pragma once

// A text label shown as a web-style hyperlink: underlined in link colours, a hand pointer and a
// tooltip with the target; a click opens the target through the desktop and, when that fails,
// through the user's browser started directly; when both fail the error is explained in a
// message box after a warning beep.
//
// The owner places the label (geometry, text, alignment, font), then calls Attach(), and sets the
// target and auto size as it needs.
//
// Assistive tools read it as a link named by its text and described by its target. Tab reaches
// it while it has a target, and Enter or Space then open the target as a click does.

#include <QColor>
#include <QLabel>
#include <QString>
#include <functional>

class CUrlStatic : public QLabel {
    Q_OBJECT

public:
    // Open results follow the desktop shell's convention: above 32 is success, the others are
    // the error codes that ErrorText() explains.
    static constexpr int kOpened = 33;

    static constexpr QColor kLinkColor{0, 0, 238};
    static constexpr QColor kVisitedColor{85, 26, 139};

    explicit CUrlStatic(QWidget* parent = nullptr);

    // Set-up once the label is in place: target and text complete each other, the font gets its
    // underline, the label fits its text, the hand pointer and the tooltip are set.
    void Attach();

    void SetTarget(const QString& target);
    const QString& Target() const { return target_; }
    void SetAutoSize(bool autoSize);
    void SetVisited(bool visited);
    bool IsVisited() const { return visited_; }
    bool IsHovering() const { return hovering_; }
    QColor CurrentTextColor() const;

    // The folder that the browser fallback puts before the target (the HTML folder, ending in '/').
    void SetHtmlFolder(const QString& folder) { htmlFolder_ = folder; }

    // Opens the target and hands the result to `done`: at once when the desktop's opener cannot
    // be started, else once it has ended (the window goes on meanwhile).
    void OpenTarget(const QString& target, std::function<void(int)> done);
    void ReportError(int resultCode);
    // "Unable to open hyperlink:" and the message of the code.
    static QString ErrorText(int resultCode);

signals:
    // After every click, with the result of opening the target, once it is known.
    void clicked(int resultCode);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Open();
    void TargetChanged();
    void FitToText();
    void ApplyTextColor();
    void SetHovering(bool hovering);
    void FinishClick(int result);
    int StartBrowser(const QString& target, int shellResult);

    QColor hoverColor_;
    bool hovering_ = false;
    bool visited_ = false;
    bool underline_ = true;
    bool autoSize_ = true;
    bool attached_ = false;
    bool pressed_ = false;
    QString target_;
    QString htmlFolder_;
};
