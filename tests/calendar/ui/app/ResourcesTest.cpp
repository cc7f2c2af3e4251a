// The numbered resources: every bitmap and icon the windows name is embedded and has its size,
// the string table and menus hold their texts, and the layout tables are consistent.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QtEndian>

#include <set>
#include <string>
#include <vector>

#include "resources/ArtworkBitmap.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "resources/layouts/AdderAboutLayout.h"
#include "resources/layouts/AdderMainLayout.h"
#include "resources/layouts/CalendarAboutLayout.h"
#include "resources/layouts/CalendarMainLayout.h"
#include "resources/layouts/OptionsLayout.h"
#include "tests/support/ui/ImageCompare.h"

namespace {

// Checks the resource loaders from the raw bytes up. ReadBmpHeader parses what LoadBitmapResource
// returns, and the kBitmaps table drives the checks of the 1x and 2x files. Further tests go
// through Qt's decoded images, pixmaps and icons, then compare the string table and the menus with
// literal lists. The ResourcesTest fixture shares one QGuiApplication among its tests, while the
// layout tests at the end only read tables and run without it.
struct BmpHeader {
    bool valid = false;
    int width = 0;
    int height = 0;
    int bitCount = 0;
    int compression = -1;
};

// Reads the file and information headers, checking what a Windows bitmap reader relies on.
BmpHeader ReadBmpHeader(const QByteArray& bytes)
{
    BmpHeader header;
    // 54 bytes are the 14 of the file header and the 40 of the information header. Checking the
    // length first keeps every read below inside the buffer, and a shorter input returns with
    // valid still false and compression -1, which no test takes for uncompressed.
    if (bytes.size() < 54 || !bytes.startsWith("BM")) {
        return header;
    }
    // The fields sit at offsets such as 2 and 10 that are not aligned for their types, so they are
    // read through qFromLittleEndian from a byte pointer, which also works on a host of either
    // byte order.
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const auto fileSize = qFromLittleEndian<quint32>(data + 2);
    const auto pixelOffset = qFromLittleEndian<quint32>(data + 10);
    const auto infoSize = qFromLittleEndian<quint32>(data + 14);
    // Width and height are signed in the format: a negative height means rows stored from the top
    // down, so the tests that compare with a positive height also fix the row order.
    header.width = qFromLittleEndian<qint32>(data + 18);
    header.height = qFromLittleEndian<qint32>(data + 22);
    header.bitCount = qFromLittleEndian<quint16>(data + 28);
    header.compression = static_cast<int>(qFromLittleEndian<quint32>(data + 30));
    // Bytes in a row, padded to a multiple of four. A width of 351 at 24 bits gives (8424 + 31) /
    // 32 = 264, times 4 = 1056, three more than the 1053 bytes of colour. The cast makes the
    // product 64 bits wide.
    const qint64 stride = ((static_cast<qint64>(header.width) * header.bitCount + 31) / 32) * 4;
    // The size stored in the file must equal the bytes at hand, so a cut or lengthened file fails,
    // and the last row must end within them.
    header.valid = fileSize == static_cast<quint32>(bytes.size()) && infoSize == 40 &&
                   static_cast<qint64>(pixelOffset) + stride * header.height <= bytes.size();
    return header;
}

// Width and height are those of the 1x file; the 2x test doubles them instead of keeping a table
// of its own.
struct BitmapCase {
    ResourceSet set;
    int id;
    int width;
    int height;
};

// An id is only unique within its set, so each entry names both. A bitmap added here is checked in
// both resolutions, so it needs a 2x file as well.
const BitmapCase kBitmaps[] = {
    {ResourceSet::Calendar, 216, 351, 470}, {ResourceSet::Calendar, 222, 256, 470},
    {ResourceSet::Calendar, 217, 68, 13},   {ResourceSet::Calendar, 218, 68, 13},
    {ResourceSet::Calendar, 219, 68, 13},   {ResourceSet::Calendar, 220, 68, 13},
    {ResourceSet::Calendar, 223, 21, 97},   {ResourceSet::Calendar, 224, 21, 97},
    {ResourceSet::Calendar, 226, 471, 247}, {ResourceSet::Calendar, 235, 96, 13},
    {ResourceSet::Calendar, 236, 96, 13},   {ResourceSet::Calendar, 237, 96, 13},
    {ResourceSet::Calendar, 238, 97, 13},   {ResourceSet::Calendar, 242, 72, 72},
    {ResourceSet::Adder, 129, 351, 470},    {ResourceSet::Adder, 132, 72, 72},
};

// QPixmap and QIcon need a QGuiApplication, so one is made for the whole suite rather than one for
// each test.
class ResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static and outlast this function.
        static int argc = 1;
        static char name[] = "resources_tests";
        static char* argv[] = {name, nullptr};
        // The platform plugin is chosen while the application is constructed, so the variable has
        // to be set before that. A value already in the environment wins; otherwise the tests run
        // without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // An application that already exists is used as it is. app_ then stays null, and the
        // teardown deletes nothing that this suite did not make.
        if (QGuiApplication::instance() == nullptr) {
            app_ = new QGuiApplication(argc, argv);
        }
    }
    static void TearDownTestSuite()
    {
        delete app_;
        // Cleared so that a repeated run of the suite, which calls the setup again, never deletes
        // the same object twice.
        app_ = nullptr;
    }

private:
    static inline QGuiApplication* app_ = nullptr;
};

TEST_F(ResourcesTest, EveryBitmapIsAWhole24BitFileOfItsSize)
{
    for (const BitmapCase& c : kBitmaps) {
        SCOPED_TRACE(c.id);
        const QByteArray bytes = LoadBitmapResource(c.id, c.set);
        const BmpHeader header = ReadBmpHeader(bytes);
        // Stops here because the fields of an invalid header may be defaults, and comparing them
        // would only add misleading failures.
        ASSERT_TRUE(header.valid);
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);  // positive: bottom-up rows
        EXPECT_EQ(header.bitCount, 24);
        EXPECT_EQ(header.compression, 0);
        // A second opinion: Qt's own reader has to accept the file and find the same size as the
        // hand-written parser.
        const QImage image = QImage::fromData(bytes, "BMP");
        EXPECT_EQ(image.size(), QSize(c.width, c.height));
    }
}

// The 2x set: the same bitmaps at twice the resolution, for screens at 200 percent.
TEST_F(ResourcesTest, EveryBitmapHasA2xFileOfTwiceItsSize)
{
    for (const BitmapCase& c : kBitmaps) {
        SCOPED_TRACE(c.id);
        const QByteArray bytes = LoadBitmapResource(c.id, c.set, 2);
        const BmpHeader header = ReadBmpHeader(bytes);
        ASSERT_TRUE(header.valid);
        EXPECT_EQ(header.width, 2 * c.width);
        EXPECT_EQ(header.height, 2 * c.height);
        EXPECT_EQ(header.bitCount, 24);
        EXPECT_EQ(header.compression, 0);
        // Drawn afresh, not the 1x bitmap enlarged: some 2x2 block of it is not one colour.
        const QImage twoX = QImage::fromData(bytes, "BMP").convertToFormat(QImage::Format_RGB32);
        // Fast transformation to exactly twice the size repeats each 1x pixel as a 2x2 block. Both
        // images are converted to one format first, since QImage also counts images of different
        // formats as unequal and the check would then pass without comparing pixels.
        const QImage doubled = QImage::fromData(LoadBitmapResource(c.id, c.set), "BMP")
                                   .convertToFormat(QImage::Format_RGB32)
                                   .scaled(twoX.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_NE(twoX, doubled);
    }
    // A scale without files gives empty bytes, not the nearest set, and asking for 2x does not
    // make the adder's bitmap visible in the calendar's set.
    EXPECT_TRUE(LoadBitmapResource(216, ResourceSet::Calendar, 3).isEmpty());
    EXPECT_TRUE(LoadBitmapResource(129, ResourceSet::Calendar, 2).isEmpty());
}

QImage Filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Which picture a window shows at each device pixel ratio: never the 1x one enlarged where a 2x
// one exists, and always one that covers the bitmap's size in window pixels.
TEST_F(ResourcesTest, PictureForRatioTakesThe2xSetAbove1)
{
    const QImage oneX = Filled(10, 6, qRgb(255, 0, 0));
    const QImage twoX = Filled(20, 12, qRgb(0, 0, 255));
    // The expected size is in device pixels, and the colour tells which source was used: red for
    // 1x, blue for 2x.
    struct Case {
        qreal ratio;
        bool withTwoX;
        QSize pixels;
        qreal pictureRatio;
        QRgb colour;
    };
    // Halves go up, so the picture is never too small: at 1.25, 10 x 6 becomes 12.5 x 7.5 and is
    // made 13 x 8. Ratios below 1 keep the 1x picture at ratio 1, and so does ratio 2 when there
    // is no 2x picture. Above 2 the 2x picture is enlarged.
    const Case cases[] = {
        {1.0, true, {10, 6}, 1.0, qRgb(255, 0, 0)},     {0.75, true, {10, 6}, 1.0, qRgb(255, 0, 0)},
        {1.25, true, {13, 8}, 1.25, qRgb(0, 0, 255)},   {1.5, true, {15, 9}, 1.5, qRgb(0, 0, 255)},
        {1.75, true, {18, 11}, 1.75, qRgb(0, 0, 255)},  {2.0, true, {20, 12}, 2.0, qRgb(0, 0, 255)},
        {3.0, true, {30, 18}, 3.0, qRgb(0, 0, 255)},    {2.0, false, {10, 6}, 1.0, qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << (c.withTwoX ? "" : " without 2x"));
        // A null image stands for a bitmap that has no 2x file.
        const QImage picture = PictureForRatio(oneX, c.withTwoX ? twoX : QImage(), c.ratio);
        EXPECT_EQ(picture.size(), c.pixels);
        EXPECT_EQ(picture.devicePixelRatio(), c.pictureRatio);
        EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() / 2), c.colour);
    }
    // The 1x picture is required: without it the result is null even though a 2x one is given.
    EXPECT_TRUE(PictureForRatio(QImage(), twoX, 2.0).isNull());
}

// A numbered bitmap at ratio 2 is its 2x file, pixel for pixel; at 1 its 1x file; its size in
// window pixels is the 1x size at both.
TEST_F(ResourcesTest, ArtworkBitmapShowsTheFileOfItsRatio)
{
    ArtworkBitmap caption;
    ASSERT_TRUE(caption.Load(220));
    EXPECT_EQ(caption.Size(), QSize(68, 13));
    const QImage oneX = QImage::fromData(LoadBitmapResource(220), "BMP");
    const QImage twoX = QImage::fromData(LoadBitmapResource(220, ResourceSet::Calendar, 2), "BMP");
    EXPECT_TRUE(ImagesMatch(caption.ForRatio(1.0).toImage(), oneX));
    const QPixmap sharp = caption.ForRatio(2.0);
    EXPECT_EQ(sharp.size(), QSize(136, 26));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_TRUE(ImagesMatch(sharp.toImage(), twoX));
    // 68 x 13 times 1.5 is 102 x 19.5, and the half row is rounded up to 20.
    EXPECT_EQ(caption.ForRatio(1.5).size(), QSize(102, 20));
    EXPECT_FALSE(ArtworkBitmap().Load(129));  // the adder's, not the calendar's
}

TEST_F(ResourcesTest, EachProgramSeesOnlyItsOwnArtwork)
{
    // Without a set argument the calendar's set is searched, so the adder's 129 is not found, just
    // as the calendar's 216 is not found in the adder's.
    EXPECT_TRUE(LoadBitmapResource(129).isEmpty());
    EXPECT_TRUE(LoadBitmapResource(216, ResourceSet::Adder).isEmpty());
    EXPECT_TRUE(LoadBitmapResource(999).isEmpty());
    // 154 and 186 lie just outside the day icons, which run from 155 to 185.
    EXPECT_TRUE(LoadIconResource(154).isNull());
    EXPECT_TRUE(LoadIconResource(186).isNull());

    const QImage calendar = LoadIconResource(128).pixmap(32).toImage();
    const QImage adder = LoadIconResource(128, ResourceSet::Adder).pixmap(32).toImage();
    // Both icons must exist before they are compared, or a missing one would count as different
    // from the other and the test would pass.
    ASSERT_FALSE(calendar.isNull());
    ASSERT_FALSE(adder.isNull());
    EXPECT_NE(calendar, adder);
}

TEST_F(ResourcesTest, BitmapsNamedByTheLayoutsLoad)
{
    // A control holds only a bitmap number, so each layout is paired with the set in which that
    // number has to be looked up.
    const std::pair<DialogLayout, ResourceSet> layouts[] = {
        {CalendarMainLayout::kLayout, ResourceSet::Calendar},
        {CalendarAboutLayout::kLayout, ResourceSet::Calendar},
        {OptionsLayout::kLayout, ResourceSet::Calendar},
        {AdderMainLayout::kLayout, ResourceSet::Adder},
        {AdderAboutLayout::kLayout, ResourceSet::Adder},
    };
    int named = 0;
    for (const auto& [layout, set] : layouts) {
        for (const DialogControl& control : layout.controls) {
            // Zero means that the control shows no bitmap.
            if (control.bitmap != 0) {
                SCOPED_TRACE(control.bitmap);
                EXPECT_TRUE(ReadBmpHeader(LoadBitmapResource(control.bitmap, set)).valid);
                ++named;
            }
        }
    }
    // The exact count proves that the loop really checked something. It has to change whenever a
    // layout gains or loses a control with a bitmap.
    EXPECT_EQ(named, 9);
}

TEST_F(ResourcesTest, WindowAndDayIconsHaveTraySizes)
{
    std::vector<int> ids{CalendarIds::kWindowIcon};
    for (int day = 1; day <= 31; ++day) {
        ids.push_back(CalendarIds::DayIconId(day));
    }
    for (int id : ids) {
        SCOPED_TRACE(id);
        const QIcon icon = LoadIconResource(id);
        ASSERT_FALSE(icon.isNull());
        const QList<QSize> sizes = icon.availableSizes();
        // The sizes of a tray, a title bar and a task bar, and each of them twice for 2x screens.
        for (int size : {16, 22, 24, 32, 44, 48, 64, 96, 128, 256}) {
            EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
        }
        // The list of sizes does not prove that a drawing can be decoded; asking for a pixmap
        // does.
        EXPECT_EQ(icon.pixmap(22).toImage().isNull(), false);
    }
    EXPECT_EQ(CalendarIds::DayIconId(1), 155);
    EXPECT_EQ(CalendarIds::DayIconId(31), 185);
    // Each day has its own picture.
    EXPECT_NE(LoadIconResource(155).pixmap(16).toImage(), LoadIconResource(156).pixmap(16).toImage());
}

// A tray icon of 22 pixels on a 2x screen is the 44-pixel drawing, pixel for pixel up to the
// rounding of Qt's premultiplied conversion; at 1x it is the 22-pixel one.
TEST_F(ResourcesTest, DayIconAt2xIsTheDrawingOfTwiceTheSize)
{
    // size is in window pixels and pixels is the expected device size, size times ratio: 24 at 2.0
    // is 48.
    struct Case {
        int day;
        int size;
        qreal ratio;
        int pixels;
    };
    const Case cases[] = {
        {7, 22, 2.0, 44}, {7, 22, 1.0, 22}, {31, 16, 2.0, 32}, {31, 24, 2.0, 48}, {1, 48, 2.0, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << " at " << c.size << " x" << c.ratio);
        const int id = CalendarIds::DayIconId(c.day);
        const QPixmap pixmap = LoadIconResource(id).pixmap(QSize(c.size, c.size), c.ratio);
        EXPECT_EQ(pixmap.size(), QSize(c.pixels, c.pixels));
        EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
        // Read straight from the embedded file, past the icon loader. The folder is the icon's id
        // and the file name its pixel size: day 31 at 16 and ratio 2 is icons/185/32.png.
        const QImage drawn(QStringLiteral(":/calendar/icons/%1/%2.png").arg(id).arg(c.pixels));
        ASSERT_FALSE(drawn.isNull());
        EXPECT_TRUE(ImagesMatch(pixmap.toImage(), drawn));
    }
}

TEST_F(ResourcesTest, StringTableHoldsItsTexts)
{
    // The texts are compared exactly as stored, with their & mnemonics and with %1 and %2 still
    // unfilled, since putting values in is left to the caller.
    const std::pair<int, const char*> expected[] = {
        {101, "&About Dovrin ..."},
        {57344, "Dovrin"},
        {57345, "Please use small fonts to run this program properly.\n\nChange font size now ?"},
        {57346, "Please use at least 'High Color (16-Bit)' to run this program properly.\n\n"
                "Change color settings now ?"},
        {57347, "&Help"},
        {57350, "Number"},
        {57352, "This entry already exists."},
        {57353, "Are you sure you want to delete this entry ?"},
        {57354, "Selfextracting Imagefile (*.exe)|*.exe||"},
        {57355, "Please select a Dovrin image file."},
        {57356, "This is not a Dovrin image file."},
        {57357, "The picture could not be made the desktop background: this desktop (%1) is not "
                "supported, or none of its ways worked.\n\nTried:\n%2"},
        {57358, "The picture could not be copied for the desktop background:\n\n%1"},
        {57359, "The picture was not made the desktop background: changing the background was "
                "declined, so no other way was tried.\n\n%1"},
    };
    for (const auto& [id, text] : expected) {
        EXPECT_EQ(LoadStringResource(id).toStdString(), text) << id;
    }
    // An unknown number gives an empty string.
    EXPECT_TRUE(LoadStringResource(57348).isEmpty());
}

// Writes separators as 0, so that one comparison of vectors checks the commands, their order and
// their grouping together.
std::vector<int> Commands(const std::vector<MenuItemResource>& items)
{
    std::vector<int> commands;
    for (const MenuItemResource& item : items) {
        commands.push_back(item.isSeparator ? 0 : item.commandId);
    }
    return commands;
}

TEST_F(ResourcesTest, ContextMenuNamesTheWebSiteHost)
{
    const auto items = LoadMenuResource(132);
    EXPECT_EQ(Commands(items),
              (std::vector<int>{16, 0, 32777, 0, 1010, 32772, 0, 32771, 0, 32778, 32779, 0, 32780}));
    // Stops on a wrong length, because the lines below index up to 12.
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[0].text, "About Dovrin");
    EXPECT_EQ(items[5].text, "Show notes");
    EXPECT_FALSE(items[5].isChecked);
    // Built from ProductWebSiteHost instead of a literal, so the menu and the function have to
    // agree on the host. The check for a slash below keeps it a bare host name, without scheme or
    // path.
    EXPECT_EQ(items[7].text, "Connecting to " + ProductWebSiteHost() + " ...");
    EXPECT_EQ(items[9].text, "Set as Desktop Background");
    EXPECT_EQ(items[10].text, "Change the Desktop Background Every Day");
    EXPECT_EQ(items[12].text, "Picture Sources...");
    EXPECT_FALSE(ProductWebSiteHost().isEmpty());
    EXPECT_FALSE(ProductWebSiteHost().contains('/'));
    // No entry of this menu is the default, unlike the tray menu, where About is.
    for (const auto& item : items) {
        EXPECT_FALSE(item.isDefault);
    }
}

TEST_F(ResourcesTest, TrayMenuDefaultsToAbout)
{
    const auto items = LoadMenuResource(133);
    // 32778, 32779 and 32780 are the same commands as in menu 132, so both menus reach the same
    // three actions.
    EXPECT_EQ(Commands(items), (std::vector<int>{16, 0, 32775, 57665, 0, 32778, 32779, 0, 32780}));
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].text, "About Dovrin...");
    EXPECT_TRUE(items[0].isDefault);
    EXPECT_FALSE(items[2].isDefault);
    EXPECT_EQ(items[2].text, "Open");
    EXPECT_EQ(items[3].text, "Exit");
    EXPECT_EQ(items[5].text, "Set as Desktop Background");
    EXPECT_EQ(items[6].text, "Change the Desktop Background Every Day");
    EXPECT_EQ(items[8].text, "Picture Sources...");
    EXPECT_FALSE(items[5].isDefault);
}

TEST_F(ResourcesTest, AdderMenuAndUnknownMenu)
{
    const auto items = LoadMenuResource(134);
    EXPECT_EQ(Commands(items), (std::vector<int>{32777, 16}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "&Help");
    EXPECT_EQ(items[1].text, "&About");
    // An unknown menu gives an empty list.
    EXPECT_TRUE(LoadMenuResource(135).empty());
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must differ between cases.
struct LayoutCase {
    const char* name;
    DialogLayout layout;
    int usableWidth;  // the calendar's main window widens to show its side panel
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, IdsAreUniqueAndControlsFitTheDialog)
{
    const LayoutCase& c = GetParam();
    std::set<int> seen;
    for (const DialogControl& control : c.layout.controls) {
        SCOPED_TRACE(control.id);
        EXPECT_NE(control.id, 0);
        // kStatic is the one id that controls may share, so it is left out of the check for
        // duplicates.
        if (control.id != CommonIds::kStatic) {
            EXPECT_TRUE(seen.insert(control.id).second) << "duplicate id";
        }
        EXPECT_GT(control.width, 0);
        EXPECT_GT(control.height, 0);
        EXPECT_GE(control.x, 0);
        EXPECT_GE(control.y, 0);
        // x + width is the first pixel past the control, so a control may end exactly at the
        // dialog's edge.
        EXPECT_LE(control.x + control.width, c.usableWidth);
        // A drop-down list's height includes its open list; its field still has to fit.
        const int height = control.kind == ControlKind::ComboBox ? 12 : control.height;
        EXPECT_LE(control.y + height, c.layout.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, LayoutTest,
    ::testing::Values(
        LayoutCase{"CalendarMain", CalendarMainLayout::kLayout, CalendarMainLayout::kWidenedWidth},
        LayoutCase{"CalendarAbout", CalendarAboutLayout::kLayout, CalendarAboutLayout::kWidth},
        LayoutCase{"Options", OptionsLayout::kLayout, OptionsLayout::kWidth},
        LayoutCase{"AdderMain", AdderMainLayout::kLayout, AdderMainLayout::kWidth},
        LayoutCase{"AdderAbout", AdderAboutLayout::kLayout, AdderAboutLayout::kWidth}),
    [](const ::testing::TestParamInfo<LayoutCase>& param) { return std::string(param.param.name); });

TEST(LayoutTables, MainWindowHoldsEveryNumberedControl)
{
    const DialogLayout& layout = CalendarMainLayout::kLayout;
    // Pins the size of the table, so a control added or dropped by mistake shows up even if no
    // other check names it.
    EXPECT_EQ(layout.controls.size(), 88u);
    for (int id : CalendarIds::kLetterButtons) {
        EXPECT_NE(layout.Find(id), nullptr) << id;
    }
    for (int id = CalendarIds::kFirstDayCell; id <= CalendarIds::kLastDayCell; ++id) {
        EXPECT_NE(layout.Find(id), nullptr) << id;
    }
    // The main part ends where the side panel begins.
    for (const DialogControl& control : layout.controls) {
        // A control belongs to the part where its left edge lies. One that starts left of the side
        // panel must also end within the narrow width, so it is not cut off while the panel is
        // hidden.
        const bool side = control.x >= CalendarMainLayout::kSidePanelLeft;
        EXPECT_LE(control.x + control.width, side ? CalendarMainLayout::kWidenedWidth
                                                   : CalendarMainLayout::kWidth)
            << control.id;
    }
    const DialogControl* lastCell = layout.Find(CalendarIds::kLastDayCell);
    ASSERT_NE(lastCell, nullptr);
    // The cells step by 30 across and 13 down from (10, 193). The last one is in the seventh
    // column of the fifth row, at 10 + 180 = 190 and 193 + 52 = 245.
    EXPECT_EQ(lastCell->x, 10 + 30 * 6);
    EXPECT_EQ(lastCell->y, 193 + 13 * 4);
}

}  // namespace
