#pragma once

// The Picture Sources window: a check box for each picture-of-the-day source in the order the
// user gives them (the first one on takes the day), NASA's API key, Fetch Now and a line with
// the last result of each source. It only shows and edits what it is given: the main window
// keeps the settings and runs the fetches, and hears of each change through the signals.
// Made when first opened; keyboard alone: Tab through the list, the arrows and Space in it,
// Alt+Up and Alt+Down (or the two buttons) to move the current source.

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class CSourcesDialog : public QDialog {
    Q_OBJECT

public:
    struct Row {
        QString name;   // the settings' name: wikimedia, apod, bing
        QString label;  // what the user reads
        bool enabled = false;
    };

    CSourcesDialog(std::vector<Row> rows, const QString& apodKey, QWidget* parent = nullptr);

    // The sources as the user has them now, first to last.
    std::vector<Row> Rows() const;
    QString ApodKey() const;
    // The key in use, in the field (the default one after the user cleared it).
    void ShowApodKey(const QString& key);

    // The line under the source's name; empty says nothing yet.
    void SetResult(const QString& name, const QString& text);
    QString Result(const QString& name) const;
    // While a fetch runs, Fetch Now waits for it.
    void SetFetching(bool fetching);

    // Moves the current source one place up (-1) or down (+1).
    void MoveCurrent(int direction);

signals:
    // The order or a check box changed.
    void SourcesChanged();
    // The key was edited and the field left (or Enter pressed in it).
    void ApodKeyChanged(const QString& key);
    void FetchNowClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateMoveButtons();
    // A source is read with its state ("..., on"): Qt's bridge does not tell a screen reader
    // that a list item can be checked, so its check state alone is never spoken.
    void ReadItemState(QListWidgetItem* item);

    QListWidget* list_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QLineEdit* apodKey_ = nullptr;
    QPushButton* fetchNow_ = nullptr;
    // The result line of each source, by its name, in the order the window was made with.
    struct ResultLine {
        QString name, label;
        QLabel* line;
    };
    std::vector<ResultLine> results_;
    QString lastKey_;
};
