#pragma once

// The shape of a dialog template: the dialog's size and caption and one row per control, all in
// dialog units. Windows place their controls from these rows with DluRect(); the artwork tool
// places the labels it paints from the same rows, so picture and controls always line up.

#include <cstdint>
#include <span>

enum class ControlKind {
    PushButton,
    BitmapButton,  // owner-drawn button that shows a bitmap (captions, label bitmaps, switch)
    Static,        // text label
    Edit,
    Frame,         // etched frame (picture frames, grid cells)
    Picture,       // static bitmap or picture area
    ListBox,
    ListView,
    ScrollBar,     // vertical scroll bar used as spin arrows
    DatePicker,
    ComboBox,
    CheckBox,
    RadioButton,
};

namespace ControlFlag {

inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kReadOnly = 1u << 0;
inline constexpr std::uint32_t kCentered = 1u << 1;      // centred text
inline constexpr std::uint32_t kSunken = 1u << 2;        // etched, sunken frame
inline constexpr std::uint32_t kHyperlink = 1u << 3;     // static shown as a hyperlink
inline constexpr std::uint32_t kSorted = 1u << 4;        // list keeps its items sorted
inline constexpr std::uint32_t kDropDownList = 1u << 5;  // combo box without an edit part
inline constexpr std::uint32_t kGroupStart = 1u << 6;    // first radio button of a group
inline constexpr std::uint32_t kAutoHScroll = 1u << 7;
inline constexpr std::uint32_t kDefault = 1u << 8;       // default push button
inline constexpr std::uint32_t kNoText = 1u << 9;        // button drawn without its own text
inline constexpr std::uint32_t kClientEdge = 1u << 10;
inline constexpr std::uint32_t kNotify = 1u << 11;       // takes mouse notifications
inline constexpr std::uint32_t kClickThrough = 1u << 12; // lets clicks fall through to the parent
inline constexpr std::uint32_t kVScroll = 1u << 13;
inline constexpr std::uint32_t kMultiline = 1u << 14;
inline constexpr std::uint32_t kBorder = 1u << 15;
inline constexpr std::uint32_t kModalFrameEdge = 1u << 16;
inline constexpr std::uint32_t kShortDate = 1u << 17;     // date picker, short date format
inline constexpr std::uint32_t kRightDropDown = 1u << 18; // date picker drop-down aligned right
inline constexpr std::uint32_t kReportView = 1u << 19;    // list view in report style
inline constexpr std::uint32_t kSingleSelection = 1u << 20;
inline constexpr std::uint32_t kShowSelectionAlways = 1u << 21;
inline constexpr std::uint32_t kNoColumnClick = 1u << 22;
inline constexpr std::uint32_t kNoIntegralHeight = 1u << 23;
inline constexpr std::uint32_t kOwnerDrawn = 1u << 24;
// The text is not shown by the control: the window's background picture carries it.
inline constexpr std::uint32_t kLabelOnBackground = 1u << 25;
// The text is the product's web site address, a build setting (ProductWebSiteAddress()).
inline constexpr std::uint32_t kWebSiteAddress = 1u << 26;
inline constexpr std::uint32_t kTabStop = 1u << 27;
// A label that widens to its whole text where the desktop's font is wider than the template's:
// the room to its right is free.
inline constexpr std::uint32_t kWidensToText = 1u << 28;

}  // namespace ControlFlag

struct DialogControl {
    int id = 0;
    ControlKind kind = ControlKind::Static;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    const char* text = "";  // UTF-8
    std::uint32_t flags = ControlFlag::kNone;
    int bitmap = 0;  // bitmap shown from the start (pictures, captions, labels); 0 for none

    constexpr bool Has(std::uint32_t flag) const { return (flags & flag) == flag; }
};

// A caption that the window's background picture carries for a push button without text: the
// artwork paints the button's text in this rectangle (dialog units), and a click there presses
// the button.
struct PaintedCaption {
    int buttonId = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A caption picture, a control of its own, that names the push button without text beside it;
// a click on it presses the button.
struct CaptionPicture {
    int captionId = 0;
    int buttonId = 0;
};

namespace DialogStyle {

inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kCaption = 1u << 0;
inline constexpr std::uint32_t kSystemMenu = 1u << 1;
inline constexpr std::uint32_t kMinimizeBox = 1u << 2;
inline constexpr std::uint32_t kModalFrame = 1u << 3;
inline constexpr std::uint32_t kCentered = 1u << 4;
inline constexpr std::uint32_t kAppWindow = 1u << 5;  // shown in the task bar

}  // namespace DialogStyle

struct DialogLayout {
    int id = 0;
    const char* caption = "";  // UTF-8; empty when the window sets its title at run time
    int width = 0;             // dialog units
    int height = 0;
    std::uint32_t style = DialogStyle::kNone;
    std::span<const DialogControl> controls;

    // The row of control `controlId`, or nullptr. Unnumbered labels (-1) are not looked up.
    constexpr const DialogControl* Find(int controlId) const
    {
        for (const DialogControl& control : controls) {
            if (control.id == controlId) {
                return &control;
            }
        }
        return nullptr;
    }
};
