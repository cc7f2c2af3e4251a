#pragma once

// Fotavel's one window: the user picks a JPEG, sees it in the preview frame, gives it a title,
// an info line, a hyperlink and an allocation period, and adds it to the calendar's still
// pictures under a name that carries all of that.

#include <QDialog>
#include <QPointer>
#include <memory>
#include <optional>

#include "adder/AdderFolders.h"
#include "adder/AdderForm.h"
#include "calendar/core/media/AllocationKind.h"
#include "resources/layouts/DialogLayout.h"
#include "resources/ArtworkBitmap.h"
#include "shared/controls/DialogBuilder.h"
#include "shared/imaging/CPicturePanel.h"

class CAdderAboutDlg;
class QAbstractButton;
class QButtonGroup;
class QMenu;
class CTextPopup;

class CPictureAdderDlg : public QDialog {
    Q_OBJECT

public:
    explicit CPictureAdderDlg(AdderFolders folders, QWidget* parent = nullptr);
    ~CPictureAdderDlg() override;


    // What the window holds, to look at.
    const AdderForm& Held() const { return held_; }
    const QString& ShownPicture() const { return shownPicture_; }
    const CPicturePanel& Preview() const { return preview_; }
    const CTextPopup& Popup() const { return *popup_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The control of template 102 with number `id`, or nullptr.
    QWidget* Control(int id) const { return controls_.Find(id); }
    template <typename T>
    T* ControlAs(int id) const
    {
        return controls_.As<T>(id);
    }
    void OnPickPicture();
    void OnAddPicture();
    void OnPeriodClicked(int period);
    void OnBeginChanged();
    void OnEndChanged();
    void OnCommand(int command);

    void CreateControls();
    QWidget* CreateControl(const DialogControl& row);
    void ConnectControls();

    // The data exchange between the held values and the controls.
    AdderForm TakeValues() const;
    void PutValues();

    void KeepTabOnCheckedPeriod(QAbstractButton* button, bool checked);
    void ApplyPeriod(AllocationKind period);
    void ShowPicture(const QString& path);
    std::optional<QString> PictureProblem(const AdderForm& form);
    bool ConfirmReplace(const QString& title);
    void RefuseTitleTaken(const QString& title);
    void Refuse(const QString& text);
    void ShowSuccess(const QString& title);
    void OpenHelp();
    void ShowAbout();

    AdderFolders folders_;
    AdderForm held_;
    DialogControls controls_;
    QButtonGroup* periods_ = nullptr;
    ArtworkBitmap background_;
    CPicturePanel preview_;
    CTextPopup* popup_ = nullptr;
    QString defaultPicture_;
    QString shownPicture_;
    std::unique_ptr<QMenu> contextMenu_;
    QPointer<CAdderAboutDlg> aboutBox_;
};
