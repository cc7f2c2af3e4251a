// window_point: where a control of the calendar's windows lies, in window pixels, taken from the
// layout tables the windows are built from and converted as they convert them, for the
// end-to-end scripts that click and photograph the real windows.

#include <QRect>
#include <array>
#include <charconv>
#include <iostream>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "resources/layouts/OptionsLayout.h"

namespace {

// Printed by --help, and also the text of the UsageError that Run throws when the arguments fit
// none of these forms.
constexpr const char* kUsage =
    "usage: window_point WINDOW CONTROL [DX [DY]]  the control's centre, \"x y\"; with DX the\n"
    "                                             point DX pixels right of its left edge at\n"
    "                                             mid-height, with DY too DY pixels below its top\n"
    "       window_point --rect WINDOW CONTROL     its rectangle, \"x y width height\"\n"
    "       window_point --size WINDOW            the window's size, \"width height\" (the main\n"
    "                                             window without its side panel)\n"
    "\n"
    "All in pixels of the window at scale 1. WINDOW: main or options. CONTROL: one of the\n"
    "window's names below, cell-N (the month grid's cell N, 1 to 35 in reading order),\n"
    "letter-A to letter-W and letter-XYZ (the main window's letter buttons), or a control's\n"
    "number.\n";

// The one exception main catches: its text goes to stderr and the exit code is 2. An exception of
// another type would leave main uncaught.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct NamedControl {
    std::string_view name;
    int id;
};

// Owns nothing: the layout is a reference and the controls are a span, so the tables behind them
// must outlive each Window. Those used below are constants that last as long as the program.
struct Window {
    std::string_view name;
    const DialogLayout& layout;
    std::span<const NamedControl> controls;
    bool hasLetters;
};

constexpr std::array kMainControls{
    NamedControl{"picture-frame", CalendarIds::kPictureFrame},
    NamedControl{"options-button", CalendarIds::kOptionsButton},
    NamedControl{"notes-button", CalendarIds::kNotesButton},
    NamedControl{"today-button", CalendarIds::kTodayButton},
    NamedControl{"phone-list", CalendarIds::kPhoneList},
    NamedControl{"notes-list", CalendarIds::kNotesList},
    NamedControl{"target-switch", CalendarIds::kTargetSwitch},
    NamedControl{"add-button", CalendarIds::kAddButton},
    NamedControl{"edit-button", CalendarIds::kEditButton},
    NamedControl{"delete-button", CalendarIds::kDeleteButton},
};

constexpr std::array kOptionsControls{
    NamedControl{"month-field", CalendarIds::kMonthField},
    NamedControl{"picture-box", CalendarIds::kPictureBox},
    NamedControl{"preview-frame", CalendarIds::kPreviewFrame},
    NamedControl{"allocate-button", CalendarIds::kAllocateButton},
    NamedControl{"add-pack-button", CalendarIds::kAddPackButton},
};

const std::array kWindows{
    Window{"main", CalendarMainLayout::kLayout, kMainControls, true},
    Window{"options", OptionsLayout::kLayout, kOptionsControls, false},
};

// Both end ids are day cells themselves, hence the + 1.
constexpr int kDayCells = CalendarIds::kLastDayCell - CalendarIds::kFirstDayCell + 1;
// A drop-down list's row is as high as its open list; closed, the box is one line, as high as
// an edit field.
constexpr int kClosedDropDownHeight = 12;

// Reads a decimal int only if the text is nothing but that number: "12" gives 12 and "-3" gives
// -3, while "12px", "+3", an empty text and a value too large for int give nullopt.
std::optional<int> Number(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const Window& WindowNamed(std::string_view name)
{
    for (const Window& window : kWindows) {
        if (window.name == name) return window;
    }
    throw UsageError("no window '" + std::string(name) + "': main or options");
}

// 'C' - 'A' is 2, so "C" takes the third entry of the table. X, Y and Z share one button and are
// refused singly, as are lower-case letters. The size test comes first, so letter[0] is never read
// from an empty name.
std::optional<int> LetterButton(std::string_view letter)
{
    if (letter == "XYZ") return CalendarIds::kXyzButton;
    if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'W') return std::nullopt;
    return CalendarIds::kLetterButtons[letter[0] - 'A'];
}

// Tries the window's own names first, then the cell-, letter- and plain number forms. Cells and
// numbers are not checked against the window here: ControlRect finds out whether its layout has
// such a row.
int ControlId(const Window& window, std::string_view name)
{
    for (const NamedControl& control : window.controls) {
        if (control.name == name) return control.id;
    }
    if (name.starts_with("cell-")) {
        const auto cell = Number(name.substr(5));
        // Cells count from 1 but ids from kFirstDayCell, so cell-8 is kFirstDayCell + 7. cell-0
        // falls through to the error below.
        if (cell && *cell >= 1 && *cell <= kDayCells) return CalendarIds::kFirstDayCell + *cell - 1;
    } else if (window.hasLetters && name.starts_with("letter-")) {
        if (const auto button = LetterButton(name.substr(7))) return *button;
    } else if (const auto id = Number(name)) {
        return *id;
    }
    throw UsageError("no control '" + std::string(name) + "' in the " +
                     std::string(window.name) + " window");
}

QRect ControlRect(const Window& window, std::string_view name)
{
    // Null for an id the layout lacks, such as a mistyped number.
    const DialogControl* row = window.layout.Find(ControlId(window, name));
    if (row == nullptr) {
        throw UsageError("no control '" + std::string(name) + "' in the " +
                         std::string(window.name) + " window");
    }
    // Swapped in before the conversion, since both heights are in dialog units. With the row's own
    // height the centre would fall in the open list's area, below the closed box.
    const int height = row->kind == ControlKind::ComboBox && row->Has(ControlFlag::kDropDownList)
                           ? kClosedDropDownHeight
                           : row->height;
    return DluRect(row->x, row->y, row->width, height);
}

// A negative offset is accepted and gives a point left of or above the control's edge.
int Offset(std::string_view text)
{
    const auto offset = Number(text);
    if (!offset) throw UsageError("DX and DY are whole numbers of pixels");
    return *offset;
}

std::string Run(const std::vector<std::string_view>& arguments)
{
    const std::size_t count = arguments.size();
    // Has to precede the general form, which also takes two arguments but refuses a first one that
    // starts with a dash.
    if (count == 2 && arguments[0] == "--size") {
        const DialogLayout& layout = WindowNamed(arguments[1]).layout;
        return std::to_string(DluToPixelsX(layout.width)) + ' ' +
               std::to_string(DluToPixelsY(layout.height));
    }
    if (count == 3 && arguments[0] == "--rect") {
        const QRect rect = ControlRect(WindowNamed(arguments[1]), arguments[2]);
        return std::to_string(rect.x()) + ' ' + std::to_string(rect.y()) + ' ' +
               std::to_string(rect.width()) + ' ' + std::to_string(rect.height());
    }
    // The count is tested first, so arguments[0] is not read from an empty list.
    if (count < 2 || count > 4 || arguments[0].starts_with("-")) throw UsageError(kUsage);
    const QRect rect = ControlRect(WindowNamed(arguments[0]), arguments[1]);
    // Whole pixels, rounded down for an even size: left 10 and width 20 span 10 to 29 and give x
    // 19. DX and DY each replace just their own coordinate, so with DX alone y stays at
    // mid-height.
    QPoint point = rect.center();
    if (count >= 3) point.setX(rect.left() + Offset(arguments[2]));
    if (count == 4) point.setY(rect.top() + Offset(arguments[3]));
    return std::to_string(point.x()) + ' ' + std::to_string(point.y());
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // Only when it stands alone; followed by more arguments it reaches Run, which answers with a
    // UsageError.
    if (arguments.size() == 1 && arguments[0] == "--help") {
        std::cout << kUsage;
        for (const Window& window : kWindows) {
            std::cout << '\n' << window.name << ':';
            for (const NamedControl& control : window.controls) std::cout << ' ' << control.name;
        }
        std::cout << '\n';
        return 0;
    }
    try {
        // Run throws before anything is written, so on a usage error stdout stays empty and a
        // calling script reads no half-made point.
        std::cout << Run(arguments) << '\n';
        return 0;
    } catch (const UsageError& error) {
        std::cerr << "window_point: " << error.what() << '\n';
        return 2;
    }
}
