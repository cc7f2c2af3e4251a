/*
 * Checks how a table of dialog rows becomes the child widgets of a window. The window's callback
 * may supply a control of its own for a row; where it gives null, the builder makes the standard
 * one. The controls get their name, font and rectangle, and the result finds them by id. The tests
 * share one table and one callback through Build, except the last, which lays out rows of its own.
 * Widgets need a running application, so TestApp comes before the first of them.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <limits>

#include "platform/ui/DialogUnits.h"
#include "resources/ResourceIds.h"
#include "shared/controls/CBitmapButton.h"
#include "shared/controls/DialogBuilder.h"
#include "tests/support/ui/TestApplication.h"

namespace {

using namespace ControlFlag;
using K = ControlKind;

constexpr int kOwnList = 20;
constexpr int kOwnLabel = 21;
constexpr int kFrame = 22;

// The order counts: the label Name stands directly before edit 11 and names it, while edit 12
// follows another edit and stays unnamed. A row gives id, kind, left, top, width and height in
// dialog units, then text, flags and a bitmap id.
constexpr std::array<DialogControl, 12> kRows{{
    {10, K::Static, 4, 4, 40, 8, "Number"},
    {CommonIds::kStatic, K::Static, 4, 16, 30, 8, "Name"},
    {11, K::Edit, 40, 14, 80, 12, "", kTabStop},
    {12, K::Edit, 4, 30, 120, 40, "", kMultiline | kVScroll | kTabStop},
    {13, K::PushButton, 4, 80, 50, 14, "OK", kDefault | kTabStop},
    {14, K::CheckBox, 4, 100, 50, 10, " locked "},
    {15, K::RadioButton, 60, 100, 50, 10, " day "},
    {16, K::BitmapButton, 4, 114, 45, 8, "", kOwnerDrawn, CalendarIds::kTodayCaptionBitmap},
    {kFrame, K::Frame, 4, 130, 40, 20, "", kSunken},
    {kOwnList, K::ListBox, 60, 130, 60, 40, "", kTabStop},
    {kOwnLabel, K::Static, 4, 160, 50, 8, "Version"},
    {17, K::ComboBox, 60, 176, 60, 80, "", kDropDownList | kTabStop},
}};
constexpr DialogLayout kLayout{1, "Test", 130, 260, DialogStyle::kCaption, kRows};

// The window's own controls: a list, and a label with a font of its own.
QWidget* MakeOwn(const DialogControl& row, QWidget* window)
{
    if (row.id == kOwnList) return new QListWidget(window);
    // Null leaves the row to the builder, which makes the standard control of its kind, or nothing
    // for the frame and the combo box.
    if (row.id != kOwnLabel) return nullptr;
    auto* label = new QLabel(QString::fromUtf8(row.text), window);
    QFont large = label->font();
    large.setPixelSize(14);
    label->setFont(large);
    return label;
}

const QLabel* LabelWithText(const QWidget& window, const QString& text)
{
    // Searched by text because an unnumbered label has no object name to be found by.
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == text) return label;
    }
    return nullptr;
}

DialogControls Build(QWidget& window)
{
    return BuildDialogControls(window, {.layout = kLayout}, [&window](const DialogControl& row) {
        return MakeOwn(row, &window);
    });
}

TEST(DialogBuilderTest, EachRowMakesTheWindowsOwnControlOrTheStandardOneOfItsKind)
{
    TestApp();
    QWidget window;
    const DialogControls controls = Build(window);

    struct Expected {
        int id;
        const char* className;
    };
    const Expected expected[] = {
        {10, "QLabel"},      {11, "QLineEdit"},     {12, "QPlainTextEdit"},
        {13, "QPushButton"}, {14, "QCheckBox"},     {15, "QRadioButton"},
        {16, "CBitmapButton"}, {kOwnList, "QListWidget"}, {kOwnLabel, "QLabel"},
    };
    for (const Expected& row : expected) {
        QWidget* control = controls.Find(row.id);
        ASSERT_NE(control, nullptr) << row.id;
        // The meta object gives the exact class, so a subclass with a meta object of its own would
        // fail here.
        EXPECT_STREQ(control->metaObject()->className(), row.className) << row.id;
        // The name is the id in decimal, so the control of row 13 is the child named 13.
        EXPECT_EQ(control->objectName(), QString::number(row.id));
        EXPECT_EQ(window.findChild<QWidget*>(QString::number(row.id)), control);
    }
    // A frame has no standard control: the window's grid would draw it.
    EXPECT_EQ(controls.Find(kFrame), nullptr);
    // A combo box neither: this window makes none.
    EXPECT_EQ(controls.Find(17), nullptr);
    EXPECT_TRUE(controls.As<QPushButton>(13)->isDefault());
    // Qt's own limit for a line edit is 32767 characters, so this holds only if the builder lifts
    // it.
    EXPECT_EQ(controls.As<QLineEdit>(11)->maxLength(), std::numeric_limits<int>::max());
    // The unnumbered label has no name.
    const QLabel* unnumbered = LabelWithText(window, QStringLiteral("Name"));
    ASSERT_NE(unnumbered, nullptr);
    EXPECT_TRUE(unnumbered->objectName().isEmpty());
}

TEST(DialogBuilderTest, AnEditIsNamedByTheLabelJustBeforeIt)
{
    TestApp();
    QWidget window;
    const DialogControls controls = Build(window);

    EXPECT_EQ(controls.Find(11)->accessibleName(), QStringLiteral("Name"));
    // The multi-line edit follows the first one, not a label.
    EXPECT_TRUE(controls.Find(12)->accessibleName().isEmpty());
    const QLabel* label = LabelWithText(window, QStringLiteral("Name"));
    ASSERT_NE(label, nullptr);
    // As the label's buddy, the edit can take the focus through a mnemonic in the label.
    EXPECT_EQ(label->buddy(), controls.Find(11));
}

TEST(DialogBuilderTest, ControlsTakeTheTemplatesFontUnlessTheyChoseTheirOwn)
{
    TestApp();
    QWidget window;
    const DialogControls controls = Build(window);

    const QFont templateFont = DialogTemplateFont(window.font());
    // The own label is left out: it chose 14 pixels itself, and the template's font must not
    // replace that.
    for (const int id : {10, 11, 12, 13, 14, 15, kOwnList}) {
        EXPECT_EQ(controls.Find(id)->font(), templateFont) << id;
    }
    EXPECT_EQ(controls.Find(kOwnLabel)->font().pixelSize(), 14);
}

TEST(DialogBuilderTest, ControlsTakeTheirRowsRectangleButAComboBoxsListAndAWideningLabel)
{
    TestApp();
    QWidget window;
    // The two labels share a text and a row width of 10 units, so only the flag can make one wider
    // than the other.
    constexpr std::array<DialogControl, 3> rows{{
        {CommonIds::kStatic, K::Static, 4, 4, 10, 8, "A label far wider than its row", kNone},
        {CommonIds::kStatic, K::Static, 4, 20, 10, 8, "A label far wider than its row",
         kWidensToText},
        {30, K::ComboBox, 4, 40, 60, 80, "", kDropDownList},
    }};
    const DialogLayout layout{1, "", 80, 130, DialogStyle::kNone, rows};
    auto* box = new QComboBox(&window);
    const DialogControls controls =
        BuildDialogControls(window, {.layout = layout}, [box](const DialogControl& row) {
            return row.id == 30 ? box : nullptr;
        });

    // Children are listed in the order they were made, so the first label is the one of fixed
    // width.
    const QList<QLabel*> labels = window.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    // Unless the text is wider than its label, the fixed rectangle checked next would prove
    // nothing.
    ASSERT_GT(labels[0]->fontMetrics().horizontalAdvance(labels[0]->text()),
              labels[0]->width());
    EXPECT_EQ(labels[0]->geometry(), DluRect(4, 4, 10, 8));
    EXPECT_EQ(labels[1]->pos(), DluRect(4, 20, 10, 8).topLeft());
    EXPECT_GE(labels[1]->width(),
              labels[1]->fontMetrics().horizontalAdvance(labels[1]->text()));
    // The row's height of 80 units has room for the opened list too; the closed box takes the
    // row's place and width but its own preferred height.
    const QRect boxRow = DluRect(4, 40, 60, 80);
    EXPECT_EQ(box->geometry(),
              QRect(boxRow.topLeft(), QSize(boxRow.width(), box->sizeHint().height())));
    EXPECT_LT(box->height(), boxRow.height());
}

}  // namespace
