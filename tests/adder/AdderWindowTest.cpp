// Fotavel's window, offscreen: layout, periods and their dates, the picker and preview, adding a
// picture, the success popup, the emptied form, refusals, menu, help and About.

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "adder/CAdderAboutDlg.h"
#include "adder/CDatePicker.h"
#include "adder/CPictureAdderDlg.h"
#include "platform/base/Clock.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ShellOpen.h"
#include "resources/ResourceIds.h"
#include "resources/layouts/AdderMainLayout.h"
#include "shared/controls/CLinkLabel.h"
#include "shared/controls/CTextPopup.h"
#include "tests/adder/AdderTestSupport.h"
#include "tests/support/core/ScopedClockOverride.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/ScopedShellRecorder.h"
#include "tests/support/ui/WidgetTestSupport.h"
#include "tests/support/ui/WindowProbes.h"

namespace {

using namespace AdderIds;

// Public, so the tables of cases can reach the helpers.
class AdderWindowTest : public ::testing::Test {
public:
    // The window opens at 15 March 2001 10:20 in a UTC zone.
    AdderWindowTest() : utc_("UTC"), clock_(Local(2001, 3, 15, 10, 20)) {}

    void SetUp() override
    {
        dialog_ = std::make_unique<CPictureAdderDlg>(
            AdderFolders::ForProgramFolder(folder_.Program()));
    }

    QLineEdit* Edit(int id) const { return FindControl<QLineEdit>(*dialog_, id); }
    CDatePicker* Picker(int id) const { return FindControl<CDatePicker>(*dialog_, id); }
    QAbstractButton* Button(int id) const { return FindControl<QAbstractButton>(*dialog_, id); }
    void Click(int id) const { Button(id)->click(); }

    // A picture in New Stills, picked through the file dialog.
    QString Pick(const QString& fileName, int width = 64, int height = 48)
    {
        const QString path = folder_.NewStills() + fileName;
        EXPECT_TRUE(WriteJpeg(path, width, height));
        const ScopedSeam<FileDialogSeam> dialog([&](const FileDialogRequest&) { return path; });
        Click(kPickButton);
        return path;
    }

    // A whole form: «Sunset» (from the file's name), «Beach», «holiday.htm».
    QString FillExample()
    {
        const QString path = Pick(QStringLiteral("Sunset.jpg"));
        Edit(kInfoEdit)->setText(QStringLiteral("Beach"));
        Edit(kLinkEdit)->setText(QStringLiteral("holiday.htm"));
        return path;
    }

    void SetBegin(std::int64_t seconds) const { Picker(kBeginPicker)->SetSeconds(seconds); }

    ScopedTimeZone utc_;
    ScopedClockOverride clock_;
    ScratchProgramFolder folder_;
    std::unique_ptr<CPictureAdderDlg> dialog_;
};

TEST_F(AdderWindowTest, OpensWithTheTemplatesLayoutAndAnEmptyForm)
{
    EXPECT_EQ(dialog_->windowTitle(), "Fotavel");
    EXPECT_EQ(dialog_->size(), QSize(351, 470));
    EXPECT_EQ(FindControl(*dialog_, kFileEdit)->geometry(), DluRect(92, 160, 120, 12));
    EXPECT_EQ(FindControl(*dialog_, kEndPicker)->geometry(), DluRect(163, 248, 59, 12));
    EXPECT_EQ(FindControl(*dialog_, kPreviewFrame)->contentsRect().size(), QSize(324, 244));
    EXPECT_EQ(Button(kMonthRadio)->text(), " month ");
    EXPECT_FALSE(dialog_->windowIcon().isNull());
    // A modal frame: caption, system menu and close button, nothing to minimise or maximise.
    const Qt::WindowFlags flags = dialog_->windowFlags();
    EXPECT_TRUE(flags.testFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    EXPECT_TRUE(Button(kNoneRadio)->isChecked());
    for (int id : {kLockedCheck, kBeginPicker, kEndPicker}) {
        EXPECT_TRUE(FindControl(*dialog_, id)->isEnabled()) << id;
    }
    EXPECT_EQ(Picker(kBeginPicker)->Seconds(), Local(2001, 3, 15, 10, 20));
    EXPECT_EQ(Picker(kEndPicker)->Seconds(), Local(2001, 3, 15, 10, 20));
    EXPECT_EQ(dialog_->ShownPicture(), folder_.NewStills() + "Default.jpg");
    EXPECT_EQ(dialog_->Preview().Width(), 160);
}

// Every date of the pickers' format shows whole beside the drop-down button (the test locale
// writes the month as a word).
TEST_F(AdderWindowTest, DatesShowWholeInThePickers)
{
    dialog_->show();  // the pickers lay out their fields when shown
    for (int id : {kBeginPicker, kEndPicker}) {
        const auto* edit = Picker(id)->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        for (int month = 1; month <= 12; ++month) {
            const QString text =
                QLocale().toString(QDate(2028, month, 28), Picker(id)->displayFormat());
            // The line edit keeps two pixels beside its text on either side.
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(text) + 4, edit->width()) << text.toStdString();
        }
    }
}

// A click on the day of the end and two digits set the day; the end rule judges the whole date.
TEST_F(AdderWindowTest, TypingAfterAClickReplacesThePartClickedOn)
{
    dialog_->show();
    QApplication::setActiveWindow(dialog_.get());
    Click(kUserDefinedRadio);
    CDatePicker* end = Picker(kEndPicker);
    auto* edit = end->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    end->setFocus();
    // Between the digits of the day "16".
    const QPoint onDay(2 + edit->fontMetrics().horizontalAdvance(QLatin1Char('1')),
                       edit->height() / 2);
    for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                        std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
        QMouseEvent mouse(type, onDay, edit->mapToGlobal(onDay), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(edit, &mouse);
    }
    for (const auto& [key, text] : {std::pair{Qt::Key_3, "3"}, std::pair{Qt::Key_0, "0"},
                                    std::pair{Qt::Key_Tab, ""}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    EXPECT_EQ(end->Seconds(), Local(2001, 3, 30, 10, 20));
    EXPECT_EQ(dialog_->Held().end, Local(2001, 3, 30, 10, 20));
}

TEST_F(AdderWindowTest, TheCalendarDropsDownAlignedRight)
{
    dialog_->show();
    CDatePicker* picker = Picker(kBeginPicker);
    const QPoint arrow(picker->width() - 4, picker->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, picker->mapToGlobal(arrow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picker, &press);
    const QWidget* dropDown = picker->calendarWidget()->window();
    ASSERT_TRUE(dropDown->isVisible());
    EXPECT_EQ(dropDown->geometry().right(), picker->mapToGlobal(picker->rect().bottomRight()).x());
    EXPECT_GE(dropDown->geometry().top(), picker->mapToGlobal(picker->rect().bottomLeft()).y());
}

TEST_F(AdderWindowTest, MonthTakesTheWholeMonthOfBegin)
{
    Click(kMonthRadio);
    EXPECT_EQ(Picker(kBeginPicker)->Seconds(), Local(2001, 3, 1));
    EXPECT_EQ(Picker(kEndPicker)->Seconds(), Local(2001, 3, 31));
    EXPECT_FALSE(FindControl(*dialog_, kEndPicker)->isEnabled());
    EXPECT_TRUE(FindControl(*dialog_, kBeginPicker)->isEnabled());
    EXPECT_TRUE(FindControl(*dialog_, kLockedCheck)->isEnabled());

    // Choosing another begin date keeps the month rule.
    Picker(kBeginPicker)->setDate(QDate(2001, 12, 20));
    EXPECT_EQ(Picker(kBeginPicker)->Seconds(), Local(2001, 12, 1));
    EXPECT_EQ(Picker(kEndPicker)->Seconds(), Local(2001, 12, 31));
}

TEST_F(AdderWindowTest, UserDefinedLastsAtLeastADay)
{
    SetBegin(Local(2001, 5, 10, 14, 30));
    Click(kUserDefinedRadio);
    EXPECT_EQ(Picker(kEndPicker)->Seconds(), Local(2001, 5, 11, 14, 30));
    EXPECT_TRUE(FindControl(*dialog_, kEndPicker)->isEnabled());

    Picker(kEndPicker)->setDate(QDate(2001, 5, 10));
    EXPECT_EQ(Picker(kEndPicker)->Seconds(), Local(2001, 5, 11, 14, 30));
    Picker(kEndPicker)->setDate(QDate(2001, 5, 20));
    EXPECT_EQ(Picker(kEndPicker)->Seconds(), Local(2001, 5, 20, 14, 30));
}

TEST_F(AdderWindowTest, DayEndFollowsBeginAndNoneClearsTheLock)
{
    Click(kDayRadio);
    Picker(kBeginPicker)->setDate(QDate(2001, 7, 4));
    EXPECT_EQ(Picker(kBeginPicker)->Seconds(), Local(2001, 7, 4, 10, 20));
    EXPECT_EQ(Picker(kEndPicker)->Seconds(), Local(2001, 7, 4, 10, 20));
    EXPECT_FALSE(FindControl(*dialog_, kEndPicker)->isEnabled());

    Click(kLockedCheck);
    Click(kNoneRadio);
    EXPECT_FALSE(Button(kLockedCheck)->isChecked());
    for (int id : {kLockedCheck, kBeginPicker, kEndPicker}) {
        EXPECT_FALSE(FindControl(*dialog_, id)->isEnabled()) << id;
    }
}

TEST_F(AdderWindowTest, PickingAPictureSetsTitleFileAndPreview)
{
    FileDialogRequest asked;
    const QString path = folder_.NewStills() + "My.Holiday.jpg";
    ASSERT_TRUE(WriteJpeg(path, 320, 240));
    Edit(kInfoEdit)->setText(QStringLiteral("typed, not yet taken"));
    {
        const ScopedSeam<FileDialogSeam> seam([&](const FileDialogRequest& request) {
            asked = request;
            return path;
        });
        Click(kPickButton);
    }
    EXPECT_EQ(asked.title, "Select picture");
    EXPECT_EQ(asked.startFolder, folder_.NewStills());
    EXPECT_EQ(asked.filter, "JPEG files (*.jpg)");
    EXPECT_EQ(Edit(kTitleEdit)->text(), "My.Holiday");
    EXPECT_EQ(Edit(kFileEdit)->text(), path);
    EXPECT_EQ(Edit(kInfoEdit)->text(), "") << "the held values replace typed text";
    EXPECT_EQ(dialog_->ShownPicture(), path);
    EXPECT_EQ(dialog_->Preview().Width(), 320);

    // The same path again is not reloaded, even though the file changed; Cancel changes nothing.
    ASSERT_TRUE(WriteJpeg(path, 100, 80));
    Pick(QStringLiteral("My.Holiday.jpg"), 100, 80);
    EXPECT_EQ(dialog_->Preview().Width(), 320);
    const ScopedSeam<FileDialogSeam> cancel([](const FileDialogRequest&) { return QString(); });
    Click(kPickButton);
    EXPECT_EQ(Edit(kFileEdit)->text(), path);
}

// The names of the examples, byte for byte, in a UTC zone.
TEST_F(AdderWindowTest, AddWritesTheEncodedName)
{
    struct Row {
        const char* name;
        std::function<void(AdderWindowTest&)> choose;
        QByteArray stillName;
    };
    const Row rows[] = {
        {"none", [](AdderWindowTest&) {}, "^Sunset^Beach^holiday.htm^3^0"},
        {"day at midnight",
         [](AdderWindowTest& t) {
             t.Click(kDayRadio);
             t.SetBegin(Local(2000, 5, 2));
         },
         "^Sunset^Beach^holiday.htm^2957225600^0"},
        {"day at 14:30",
         [](AdderWindowTest& t) {
             t.Click(kDayRadio);
             t.SetBegin(Local(2000, 5, 2, 14, 30));
         },
         "^Sunset^Beach^holiday.htm^2957225600-957225600^0"},
        {"month, locked",
         [](AdderWindowTest& t) {
             t.SetBegin(Local(2000, 5, 17, 9, 0));
             t.Click(kMonthRadio);
             t.Click(kLockedCheck);
         },
         "^Sunset^Beach^holiday.htm^0957139200-959731200^1"},
        {"hyperlink with a slash",
         [](AdderWindowTest& t) { t.Edit(kLinkEdit)->setText(QStringLiteral("pages/sea.htm")); },
         "^Sunset^Beach^pages\xC3\xA9sea.htm^3^0"},
    };
    for (const Row& row : rows) {
        const QString source = FillExample();
        row.choose(*this);
        const ScopedMessageBoxResponder boxes;
        Click(kAddButton);
        EXPECT_TRUE(boxes.Requests().empty()) << row.name;
        const QString target = folder_.Stills() + QFile::decodeName(row.stillName);
        EXPECT_TRUE(QFile::exists(target)) << row.name << ": " << folder_.StillNames().join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(source)) << row.name << ": the picture is moved";
        QFile::remove(target);
    }
}

TEST_F(AdderWindowTest, SuccessShowsFiveLinesForThreeSecondsAndEmptiesTheForm)
{
    Click(kMonthRadio);
    FillExample();
    Click(kLockedCheck);
    Click(kAddButton);

    const CTextPopup& popup = dialog_->Popup();
    ASSERT_TRUE(popup.IsOpen());
    // The adder's popup: 320 x 240, 5 pixels into the preview frame.
    EXPECT_EQ(popup.size(), QSize(320, 240));
    EXPECT_EQ(popup.pos(), FindControl(*dialog_, kPreviewFrame)->pos() + QPoint(5, 5));
    std::vector<QString> lines;
    for (const TextPopupLine& line : LayoutTextPopupLines(popup.Text(), 240, 16)) {
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines, (std::vector<QString>{"The picture", "", "'Sunset'", "",
                                           "has been successfully added to Dovrin"}));
    // Its lifetime is the one timer of the popup, three seconds long; firing it closes the popup.
    EXPECT_TRUE(QAbstractEventDispatcher::instance()
                    ->registeredTimers(dialog_->findChild<CTextPopup*>())
                    .isEmpty());
    const QList<QTimer*> timers = popup.findChildren<QTimer*>();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0]->objectName(), "lifetime");
    EXPECT_TRUE(timers[0]->isSingleShot());
    EXPECT_EQ(timers[0]->interval(), 3000);
    FireTimer(*timers[0]);
    EXPECT_FALSE(popup.IsOpen());

    for (int id : {kTitleEdit, kInfoEdit, kLinkEdit, kFileEdit}) {
        EXPECT_EQ(Edit(id)->text(), "") << id;
    }
    EXPECT_TRUE(Button(kNoneRadio)->isChecked());
    EXPECT_FALSE(Button(kLockedCheck)->isChecked());
    EXPECT_EQ(Picker(kBeginPicker)->Seconds(), Local(2001, 3, 15, 10, 20));
    EXPECT_EQ(Picker(kEndPicker)->Seconds(), Local(2001, 3, 15, 10, 20));
    EXPECT_EQ(dialog_->ShownPicture(), folder_.NewStills() + "Default.jpg");
    EXPECT_EQ(dialog_->Preview().Width(), 160);
    // The enabled state stays as the last period rule left it.
    EXPECT_FALSE(FindControl(*dialog_, kEndPicker)->isEnabled());
}

// A refused add says why, writes nothing and leaves the form as the user left it.
TEST_F(AdderWindowTest, RefusedAddsKeepTheForm)
{
    struct Row {
        const char* name;
        std::function<void(AdderWindowTest&)> arrange;
        const char* words;
    };
    const Row rows[] = {
        {"no file chosen", [](AdderWindowTest& t) { t.Edit(kFileEdit)->clear(); },
         "No picture is chosen"},
        {"file gone",
         [](AdderWindowTest& t) { QFile::remove(t.Edit(kFileEdit)->text()); },
         "There is no file"},
        {"a folder typed in",
         [](AdderWindowTest& t) { t.Edit(kFileEdit)->setText(t.folder_.NewStills()); },
         "is a folder, not a picture file"},
        {"an accented letter the name cannot carry",
         [](AdderWindowTest& t) { t.Edit(kTitleEdit)->setText(QString::fromUtf8("Caf\u00E9")); },
         "The title contains '\u00E9'"},
        {"folder missing", [](AdderWindowTest& t) { QDir(t.folder_.Stills()).removeRecursively(); },
         "is missing"},
        {"name too long",
         [](AdderWindowTest& t) {
             t.Edit(kInfoEdit)->setText(QString(kInfoLimit, QChar(0x263A)));
             t.Edit(kLinkEdit)->setText(QString(kHyperlinkLimit, QChar(0x263A)));
         },
         "at most 255"},
        {"title from a long file name",
         [](AdderWindowTest& t) { t.Pick(QString(40, QLatin1Char('L')) + ".jpg"); },
         "title has 40 characters"},
        {"no title", [](AdderWindowTest& t) { t.Edit(kTitleEdit)->setText(QStringLiteral("  ")); },
         "give the picture a title"},
        {"the placeholder",
         [](AdderWindowTest& t) {
             const QString placeholder = t.folder_.NewStills() + "Default.jpg";
             const ScopedSeam<FileDialogSeam> dialog(
                 [&](const FileDialogRequest&) { return placeholder; });
             t.Click(kPickButton);
         },
         "placeholder picture"},
    };
    for (const Row& row : rows) {
        FillExample();
        row.arrange(*this);
        const QString title = Edit(kTitleEdit)->text();
        const QString file = Edit(kFileEdit)->text();
        const ScopedMessageBoxResponder boxes;
        Click(kAddButton);
        ASSERT_EQ(boxes.Requests().size(), 1u) << row.name;
        EXPECT_TRUE(boxes.Requests()[0].text.contains(QString::fromUtf8(row.words)))
            << row.name << ": " << boxes.Requests()[0].text.toStdString();
        EXPECT_TRUE(folder_.StillNames().isEmpty()) << row.name;
        EXPECT_EQ(Edit(kTitleEdit)->text(), title) << row.name;
        EXPECT_EQ(Edit(kFileEdit)->text(), file) << row.name;
        EXPECT_FALSE(dialog_->Popup().IsOpen()) << row.name;
        QDir(folder_.Program()).mkpath("Media/Stills");
    }
}

// A file that is no JPEG shows the decoder's error when picked and is refused when added.
TEST_F(AdderWindowTest, AFileThePreviewCannotShowIsRefused)
{
    const QString path = folder_.NewStills() + "notes.jpg";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("just some text\n");
    }
    {
        const ScopedMessageBoxResponder decoderError;
        const ScopedSeam<FileDialogSeam> dialog([&](const FileDialogRequest&) { return path; });
        Click(kPickButton);
        EXPECT_EQ(decoderError.Requests().size(), 1u);
    }
    const ScopedMessageBoxResponder boxes;
    Click(kAddButton);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_TRUE(boxes.Requests()[0].text.contains("is not a JPEG picture"))
        << boxes.Requests()[0].text.toStdString();
    EXPECT_TRUE(folder_.StillNames().isEmpty());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(Edit(kFileEdit)->text(), path);
    EXPECT_EQ(Edit(kTitleEdit)->text(), "notes");
}

TEST_F(AdderWindowTest, AnExistingPictureIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString target = folder_.Stills() + "^Sunset^Beach^holiday.htm^3^0";
    ASSERT_TRUE(WriteJpeg(target, 8, 8));
    const QByteArray old = ReadAll(target);

    const QString source = FillExample();
    {
        const ScopedMessageBoxResponder no(MessageBoxResult::No);
        Click(kAddButton);
        ASSERT_EQ(no.Requests().size(), 1u);
        EXPECT_EQ(no.Requests()[0].buttons, MessageBoxButtons::YesNo);
        // Enter keeps the older picture; the question names the picture by its title.
        EXPECT_EQ(no.Requests()[0].defaultAnswer, MessageBoxResult::No);
        EXPECT_TRUE(no.Requests()[0].text.contains(QLatin1String("'Sunset'")))
            << no.Requests()[0].text.toStdString();
        EXPECT_FALSE(no.Requests()[0].text.contains(QLatin1Char('^')))
            << no.Requests()[0].text.toStdString();
    }
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(Edit(kTitleEdit)->text(), "Sunset");
    EXPECT_EQ(Edit(kFileEdit)->text(), source);

    const QByteArray picked = ReadAll(source);
    const ScopedMessageBoxResponder yes(MessageBoxResult::Yes);
    Click(kAddButton);
    EXPECT_EQ(ReadAll(target), picked);
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_TRUE(dialog_->Popup().IsOpen());
}

// A second picture with a title the collection holds would never show on its dates: the add
// is refused before anything moves, and the title is ready to be changed.
TEST_F(AdderWindowTest, ATitleTheCollectionHoldsIsRefusedAndOfferedForChange)
{
    const QString other = folder_.Stills() + "^Sunset^Evening light^^3^0";
    ASSERT_TRUE(WriteJpeg(other, 8, 8));
    dialog_->show();
    QApplication::setActiveWindow(dialog_.get());
    const QString source = FillExample();
    {
        const ScopedMessageBoxResponder boxes;
        Click(kAddButton);
        ASSERT_EQ(boxes.Requests().size(), 1u);
        const QString text = boxes.Requests()[0].text;
        EXPECT_TRUE(text.contains(QLatin1String("already holds a picture titled 'Sunset'")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("another title"))) << text.toStdString();
    }
    EXPECT_EQ(folder_.StillNames(), QStringList{"^Sunset^Evening light^^3^0"});
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(QApplication::focusWidget(), Edit(kTitleEdit));
    EXPECT_EQ(Edit(kTitleEdit)->selectedText(), "Sunset");

    // Typed over, the new title goes in.
    QTest::keyClicks(Edit(kTitleEdit), QStringLiteral("Sunset at the pier"));
    const ScopedMessageBoxResponder none;
    Click(kAddButton);
    EXPECT_TRUE(none.Requests().empty());
    EXPECT_TRUE(QFile::exists(folder_.Stills() + "^Sunset at the pier^Beach^holiday.htm^3^0"))
        << folder_.StillNames().join(' ').toStdString();
}

// Tab visits each field once, in the order of the form; the period group is entered on the
// period that holds.
TEST_F(AdderWindowTest, TabWalksTheFieldsInOrder)
{
    dialog_->show();
    QApplication::setActiveWindow(dialog_.get());
    Click(kUserDefinedRadio);
    FindControl(*dialog_, kFileEdit)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), FindControl(*dialog_, kFileEdit));

    const int order[] = {kPickButton,  kTitleEdit, kInfoEdit,    kLinkEdit,
                         kUserDefinedRadio, kBeginPicker, kEndPicker, kLockedCheck,
                         kAddButton, kCloseButton, kFileEdit};
    for (int id : order) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        EXPECT_EQ(QApplication::focusWidget(), FindControl(*dialog_, id)) << id;
    }
}

// A right-click anywhere opens the menu with Help and About.
TEST_F(AdderWindowTest, ContextMenuHelpAndAbout)
{
    dialog_->show();
    const auto openMenu = [this] {
        const QPoint point(30, 200);
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, dialog_->mapToGlobal(point));
        QApplication::sendEvent(dialog_.get(), &event);
        return OpenPopupMenu();
    };
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "&Help");
    EXPECT_EQ(actions[0]->data().toInt(), kHelpCommand);
    EXPECT_EQ(actions[1]->text(), "&About");
    EXPECT_EQ(actions[1]->data().toInt(), kAboutCommand);
    // Neither is the default, and neither carries a check mark.
    EXPECT_EQ(menu->defaultAction(), nullptr);
    EXPECT_FALSE(actions[0]->isCheckable() || actions[1]->isCheckable());

    const ScopedShellRecorder shell;
    actions[0]->trigger();
    ASSERT_EQ(shell.Opened().size(), 1u);
    EXPECT_EQ(shell.Opened()[0].target, "file:" + folder_.Html() + "fotavelhelp.htm");
    EXPECT_EQ(shell.Opened()[0].workingFolder, folder_.Html());

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    FindMenuCommand(*menu, kAboutCommand)->trigger();
    auto* about = dialog_->findChild<CAdderAboutDlg*>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isModal());
    EXPECT_EQ(about->windowTitle(), "About Fotavel");
    EXPECT_EQ(about->VersionLabel()->text(), "1.0");
    EXPECT_EQ(about->VersionLabel()->font().pixelSize(), 14);
    QStringList texts;
    for (const QLabel* label : about->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("for Linux")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.join('|').contains("Windows"));

    // Asked again while it is open: the same box, no second one.
    FindMenuCommand(*openMenu(), kAboutCommand)->trigger();
    EXPECT_EQ(dialog_->findChildren<CAdderAboutDlg*>().size(), 1);
    about->reject();
    EXPECT_FALSE(about->isVisible());
}

// What a listener hears of each control: the label beside it, or what the button does (the
// labels of the add and close buttons are only painted, the pick button shows "...").
TEST_F(AdderWindowTest, ControlsAreNamedByTheirLabelsAndButtonsByWhatTheyDo)
{
    struct Case {
        int id;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        {kFileEdit, QAccessible::EditableText, "File"},
        {kPickButton, QAccessible::Button, "Choose picture"},
        {kTitleEdit, QAccessible::EditableText, "Title"},
        {kInfoEdit, QAccessible::EditableText, "Info"},
        {kLinkEdit, QAccessible::EditableText, "Hyperlink"},
        {kMonthRadio, QAccessible::RadioButton, "Month"},
        {kUserDefinedRadio, QAccessible::RadioButton, "User defined"},
        {kDayRadio, QAccessible::RadioButton, "Day"},
        {kNoneRadio, QAccessible::RadioButton, "None"},
        {kBeginPicker, QAccessible::SpinBox, "Beginning with"},
        {kEndPicker, QAccessible::SpinBox, "Ending at"},
        {kLockedCheck, QAccessible::CheckBox, "Locked"},
        {kAddButton, QAccessible::Button, "Add picture"},
        {kCloseButton, QAccessible::Button, "Close"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* read =
            QAccessible::queryAccessibleInterface(FindControl(*dialog_, c.id));
        EXPECT_EQ(read->role(), c.role) << c.id;
        EXPECT_EQ(read->text(QAccessible::Name), c.name) << c.id;
    }
    // Nothing the Tab key reaches goes without a name.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dialog_.get());
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        if (!child->state().focusable) continue;
        EXPECT_FALSE(child->text(QAccessible::Name).trimmed().isEmpty()) << i;
    }
}

// The captions painted beside the add and close buttons are part of them: a click on one
// presses its button. They stay out of what a listener hears and of the Tab order, and lie where
// the artwork paints them.
TEST_F(AdderWindowTest, ACaptionPaintedForAButtonPressesIt)
{
    dialog_->show();
    const QImage shown = Render(dialog_.get());
    const ScopedMessageBoxResponder boxes;
    for (const PaintedCaption& caption : AdderMainLayout::kPaintedCaptions) {
        const QRect area = DluRect(caption.x, caption.y, caption.width, caption.height);
        EXPECT_LT(qGray(shown.pixel(area.left() + 3, area.center().y())), 128)
            << caption.buttonId << ": the caption bar";
        ExpectCaptionPressesButton(*dialog_, area, *Button(caption.buttonId));
    }
    // ADD PICTURE with nothing chosen said why; CLOSE closed the window.
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_TRUE(boxes.Requests()[0].text.contains(QLatin1String("No picture is chosen")));
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(AdderWindowTest, ThePreviewIsAPictureNamedByTheFileItShows)
{
    QAccessibleInterface* preview =
        QAccessible::queryAccessibleInterface(FindControl(*dialog_, kPreviewFrame));
    EXPECT_EQ(preview->role(), QAccessible::Graphic);
    EXPECT_EQ(preview->text(QAccessible::Name), "Default.jpg");
    EXPECT_EQ(preview->text(QAccessible::Description), "Preview of the picture to add");
    // The preview takes no focus; the pick button, where the focus comes back from the file
    // dialog, tells what it shows.
    QAccessibleInterface* pick =
        QAccessible::queryAccessibleInterface(FindControl(*dialog_, kPickButton));
    const auto pickTells = [&] { return pick->text(QAccessible::Description); };
    EXPECT_TRUE(pickTells().startsWith("Preview: Default.jpg. ")) << pickTells().toStdString();

    Pick(QStringLiteral("Sunset.jpg"));
    EXPECT_EQ(preview->text(QAccessible::Name), "Sunset.jpg");
    EXPECT_TRUE(pickTells().startsWith("Preview: Sunset.jpg. ")) << pickTells().toStdString();

    // A file that does not open leaves the picture in the preview, and its name.
    const QString missing = folder_.NewStills() + QStringLiteral("Gone.jpg");
    const ScopedSeam<FileDialogSeam> dialog([&](const FileDialogRequest&) { return missing; });
    Click(kPickButton);
    EXPECT_EQ(preview->text(QAccessible::Name), "Sunset.jpg");
    EXPECT_TRUE(pickTells().startsWith("Preview: Sunset.jpg. ")) << pickTells().toStdString();
}

// What a screen reader speaks of each field is its value: the texts whole (also their last
// character, which a reader speaking the text run by run would lose), the period that holds, the
// dates as the pickers show them.
TEST_F(AdderWindowTest, EachFieldIsReadWithItsValue)
{
    const QString path = FillExample();
    Click(kUserDefinedRadio);
    struct Case {
        int id;
        QString value;
    };
    const Case edits[] = {
        {kFileEdit, path},
        {kTitleEdit, QStringLiteral("Sunset")},
        {kInfoEdit, QStringLiteral("Beach")},
        {kLinkEdit, QStringLiteral("holiday.htm")},
    };
    for (const Case& c : edits) {
        QAccessibleInterface* read =
            QAccessible::queryAccessibleInterface(FindControl(*dialog_, c.id));
        EXPECT_EQ(read->text(QAccessible::Value), c.value) << c.id;
        QAccessibleTextInterface* text = read->textInterface();
        ASSERT_NE(text, nullptr) << c.id;
        const int count = text->characterCount();
        EXPECT_EQ(text->text(0, count), c.value) << c.id;
        int start = -1;
        int end = -1;
        text->attributes(count - 1, &start, &end);
        EXPECT_EQ(end, count) << c.id << ": the run of the last character ends with the text";
    }
    // The begin date as the picker shows it (the window opened on 15 March 2001).
    QAccessibleInterface* begin = QAccessible::queryAccessibleInterface(Picker(kBeginPicker));
    EXPECT_EQ(begin->text(QAccessible::Value),
              QLocale().toString(QDate(2001, 3, 15), Picker(kBeginPicker)->displayFormat()));

    for (int id = kMonthRadio; id <= kNoneRadio; ++id) {
        QAccessibleInterface* read =
            QAccessible::queryAccessibleInterface(FindControl(*dialog_, id));
        EXPECT_EQ(read->state().checked, id == kUserDefinedRadio) << id;
        EXPECT_EQ(read->text(QAccessible::Description), "Allocation period") << id;
    }
}

// Each step of a date field is heard as its new date: the field is valued by its moment, and the
// calendar that drops down from it keeps still while hidden (Qt's table view reports each move
// of its current cell as a focus change, which would take a screen reader to the hidden
// calendar). Shown, the calendar's moves are reported.
TEST_F(AdderWindowTest, ADateStepIsTheFieldsNewValueNotAMoveInTheHiddenCalendar)
{
    dialog_->show();
    QApplication::setActiveWindow(dialog_.get());
    Click(kUserDefinedRadio);
    for (int id : {kBeginPicker, kEndPicker}) {
        CDatePicker* picker = Picker(id);
        auto* calendar = picker->calendarWidget()->findChild<QTableView*>();
        ASSERT_NE(calendar, nullptr);
        QSignalSpy calendarMoves(calendar->selectionModel(),
                                 &QItemSelectionModel::currentChanged);
        QAccessibleValueInterface* value =
            QAccessible::queryAccessibleInterface(picker)->valueInterface();
        ASSERT_NE(value, nullptr) << id;
        EXPECT_EQ(value->currentValue().toLongLong(), picker->Seconds()) << id;

        picker->setFocus(Qt::TabFocusReason);
        picker->setCurrentSection(QDateTimeEdit::DaySection);
        const std::int64_t before = picker->Seconds();
        QTest::keyClick(picker, Qt::Key_Up);
        ASSERT_EQ(picker->Seconds(), before + 24 * 3600) << id;
        EXPECT_EQ(value->currentValue().toLongLong(), picker->Seconds()) << id;
        EXPECT_EQ(calendarMoves.count(), 0) << id;

        const QPoint arrow(picker->width() - 4, picker->height() / 2);
        SendMouse(picker, QEvent::MouseButtonPress, arrow);
        ASSERT_TRUE(calendar->isVisible()) << id;
        QTest::keyClick(calendar, Qt::Key_Right);
        EXPECT_GT(calendarMoves.count(), 0) << id;
        calendar->window()->close();
    }
}

// Shift+F10 opens the context menu at the focused control, as a right-click there would: the
// window's Help and About at a button, a field's own edit menu at the field.
TEST_F(AdderWindowTest, ShiftF10OpensTheMenuAtTheFocusedControl)
{
    dialog_->show();
    QApplication::setActiveWindow(dialog_.get());
    for (int id : {kPickButton, kTitleEdit}) {
        QWidget* control = FindControl(*dialog_, id);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = OpenPopupMenu();
        ASSERT_NE(menu, nullptr) << id;
        if (id == kPickButton) {
            EXPECT_EQ(menu->actions().size(), 2);
        }
        const QPoint centre = control->mapToGlobal(control->rect().center());
        EXPECT_EQ(menu->x(), centre.x()) << id;
        EXPECT_TRUE(menu->y() == centre.y() || menu->y() + menu->height() == centre.y()) << id;
        menu->close();
    }
}

}  // namespace
