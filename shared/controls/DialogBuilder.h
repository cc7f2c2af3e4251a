#pragma once

// The controls of a dialog template, made from its rows and placed in dialog units: every window
// of both programs builds its controls here, so that they follow one set of rules.
//
// - A row's control is the window's own where the window's maker makes one (a control with a
//   behaviour of the window). Any other row gets the standard control of its kind: a label (the
//   product's web site address where the row says so), a picture of the artwork, a push button,
//   a one-line or multi-line edit, a check box, a radio button, a caption picture. Frames,
//   lists, list views, scroll bars, combo boxes and date pickers have no standard control: a row
//   of those that the window does not make makes nothing (the cells of a month grid, which the
//   grid draws itself).
// - A numbered control's object name is its number; unnumbered labels have none.
// - A control is drawn in the template's font (DialogTemplateFont of the window's), unless it
//   has chosen a font of its own when made.
// - A control takes its row's rectangle; a combo box only the height of its field (its row
//   includes the list that drops down), and a label that widens to its text may run on to its
//   right where the desktop's font is wider than the template's.
// - The controls take the Tab key in the order of the template's rows, unless the window orders
//   them otherwise.
// - Assistive tools read the window as a dialog and leave out its decoration; a one-line or
//   multi-line edit is named by the unnumbered label just before it, which it is the buddy of.
// - The captions of textless push buttons (pictures of their own, or painted in the window's
//   background picture) press their buttons and are left out of what a listener hears.

#include <QWidget>
#include <functional>
#include <map>
#include <span>

#include "resources/Resources.h"
#include "resources/layouts/DialogLayout.h"

// What a window builds: its template, the captions that press its textless buttons, and the
// artwork set its pictures come from.
struct DialogTemplate {
    const DialogLayout& layout;
    std::span<const CaptionPicture> captionPictures = {};
    std::span<const PaintedCaption> paintedCaptions = {};
    ResourceSet artwork = ResourceSet::Calendar;
};

// The window's own control for a row, parented to the window; nullptr where the row takes the
// standard control of its kind.
using OwnControlMaker = std::function<QWidget*(const DialogControl& row)>;

// The controls made from a template's rows, by their numbers.
class DialogControls {
public:
    // The control of row `id`, or nullptr where the row made nothing.
    QWidget* Find(int id) const;
    template <typename T>
    T* As(int id) const
    {
        return qobject_cast<T*>(Find(id));
    }

private:
    friend DialogControls BuildDialogControls(QWidget&, const DialogTemplate&,
                                              const OwnControlMaker&);
    std::map<int, QWidget*> byId_;
};

// Makes the controls of `dialog` in `window`, in the order of its rows.
DialogControls BuildDialogControls(QWidget& window, const DialogTemplate& dialog,
                                   const OwnControlMaker& makeOwn);
