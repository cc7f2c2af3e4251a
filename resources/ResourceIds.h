#pragma once

// Every number by which the two programs address their dialogs, controls, commands, menus,
// strings, icons and bitmaps. The calendar and the picture adder are separate programs with
// separate resource sets, so the same number can mean different things in each: keep them apart
// by namespace and load the adder's artwork with ResourceSet::Adder.

namespace CommonIds {

inline constexpr int kOk = 1;       // IDOK
inline constexpr int kCancel = 2;   // IDCANCEL
inline constexpr int kStatic = -1;  // unnumbered labels

// Strings of the platform layer, shown by either program.
inline constexpr int kNoOpenerString = 60001;

}  // namespace CommonIds

namespace CalendarIds {

// Dialogs.
inline constexpr int kAboutDialog = 100;
inline constexpr int kMainDialog = 102;
inline constexpr int kOptionsDialog = 133;
inline constexpr int kPhoneEntryDialog = 187;
inline constexpr int kNoteEntryDialog = 188;

// Icons. Day icon of day d (1..31) is kDayIconBase + d.
inline constexpr int kWindowIcon = 128;
inline constexpr int kDayIconBase = 154;
constexpr int DayIconId(int dayOfMonth) { return kDayIconBase + dayOfMonth; }

// Menus. The tray icon's id is the number of its menu.
inline constexpr int kContextMenu = 132;
inline constexpr int kTrayMenu = 133;
inline constexpr int kTrayIconId = 133;

// Timers of the main window: 0 keeps the day icon current, 1..n are the timed pictures.
inline constexpr int kDayTimer = 0;
inline constexpr int kDayTimerIntervalMs = 5000;

// Bitmaps.
inline constexpr int kMainBackgroundBitmap = 216;
inline constexpr int kSidePanelBackgroundBitmap = 222;
inline constexpr int kNotesShownCaptionBitmap = 217;   // NOTES, arrow: panel can be closed
inline constexpr int kNotesHiddenCaptionBitmap = 218;  // NOTES, arrow: panel can be opened
inline constexpr int kOptionsCaptionBitmap = 219;
inline constexpr int kTodayCaptionBitmap = 220;
inline constexpr int kPhoneBookLampBitmap = 223;  // upper lamp lit
inline constexpr int kNotesLampBitmap = 224;      // lower lamp lit
inline constexpr int kOptionsBackgroundBitmap = 226;
inline constexpr int kClearLabelBitmap = 235;
inline constexpr int kAllocateLabelBitmap = 236;
inline constexpr int kAddLabelBitmap = 237;
inline constexpr int kDownloadLabelBitmap = 238;
inline constexpr int kLogoBitmap = 242;

// Strings.
inline constexpr int kAboutMenuString = 101;
inline constexpr int kAppTitleString = 57344;
inline constexpr int kLargeFontsString = 57345;
inline constexpr int kFewColoursString = 57346;
inline constexpr int kHelpMenuString = 57347;
inline constexpr int kNumberColumnString = 57350;
inline constexpr int kEntryExistsString = 57352;
inline constexpr int kConfirmDeleteString = 57353;
inline constexpr int kPackFilterString = 57354;
inline constexpr int kPackDialogTitleString = 57355;
inline constexpr int kNotAPackString = 57356;
inline constexpr int kBackgroundFailedString = 57357;
inline constexpr int kBackgroundCopyFailedString = 57358;
inline constexpr int kBackgroundDeclinedString = 57359;

// Commands.
inline constexpr int kAboutCommand = 16;
inline constexpr int kWebSiteCommand = 32771;
inline constexpr int kShowNotesCommand = 32772;
inline constexpr int kOpenCommand = 32775;
inline constexpr int kHelpCommand = 32777;
inline constexpr int kSetBackgroundCommand = 32778;
inline constexpr int kBackgroundEveryDayCommand = 32779;
inline constexpr int kPictureSourcesCommand = 32780;
inline constexpr int kExitCommand = 57665;
inline constexpr int kOptionsCommand = 1010;

// Controls of the main window (dialog 102).
inline constexpr int kPictureFrame = 1005;
inline constexpr int kMonthField = 1008;
inline constexpr int kYearField = 1009;
inline constexpr int kOptionsButton = 1010;
inline constexpr int kNotesButton = 1011;
inline constexpr int kTodayButton = 1012;
inline constexpr int kMonthSpin = 1026;
inline constexpr int kYearSpin = 1027;
inline constexpr int kPhoneList = 1035;
inline constexpr int kAddButton = 1036;
inline constexpr int kEditButton = 1037;
inline constexpr int kDeleteButton = 1038;
inline constexpr int kPictureTitle = 1040;
inline constexpr int kPictureLink = 1041;
inline constexpr int kPictureInfo = 1043;
inline constexpr int kNotesList = 1051;
inline constexpr int kOptionsCaption = 1084;
inline constexpr int kNotesCaption = 1085;
inline constexpr int kTodayCaption = 1086;
inline constexpr int kTargetSwitch = 1087;
inline constexpr int kLinkedPicture = 1088;
inline constexpr int kPictureTextFrame = 1106;
inline constexpr int kFirstHeaderCell = 1095;  // 7 weekday header cells, 1095..1101
inline constexpr int kLastHeaderCell = 1101;
inline constexpr int kFirstDayCell = 1109;  // 35 day cells, 1109..1143
inline constexpr int kLastDayCell = 1143;

// Letter buttons of the side panel, in reading order: A..H, I..P, Q..W, then XYZ.
inline constexpr int kLetterButtons[24] = {1044, 1045, 1046, 1047, 1058, 1059, 1060, 1061,
                                           1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069,
                                           1070, 1071, 1072, 1073, 1074, 1075, 1076, 1077};
inline constexpr int kXyzButton = 1077;

// About box (dialog 100).
inline constexpr int kVersionLabel = 1110;

// Options window (dialog 133). Month, year, spins, cells and preview frame share the main
// window's numbers.
inline constexpr int kPictureBox = 1016;
inline constexpr int kPreviewFrame = 1005;
inline constexpr int kMonthRadio = 1018;
inline constexpr int kUserDefinedRadio = 1019;
inline constexpr int kDayRadio = 1020;
inline constexpr int kAllocateButton = 1022;
inline constexpr int kAddPackButton = 1024;
inline constexpr int kDownloadButton = 1025;
inline constexpr int kDownloadLabel = 1092;
inline constexpr int kAllocateLabel = 1105;
inline constexpr int kAddPackLabel = 1106;

// Telephone entry dialog (187) and note entry dialog (188).
inline constexpr int kPhoneNameEdit = 1037;
inline constexpr int kPhoneNumberEdit = 1038;
inline constexpr int kNoteHeaderEdit = 1053;
inline constexpr int kNoteMessageEdit = 1052;
// The line of both entry dialogs that names a field still empty when OK is pressed.
inline constexpr int kEntryMissingFieldLabel = 1054;

}  // namespace CalendarIds

namespace AdderIds {

// Dialogs.
inline constexpr int kMainDialog = 102;
inline constexpr int kAboutDialog = 130;

// Icons, bitmaps, menus.
inline constexpr int kWindowIcon = 128;
inline constexpr int kBackgroundBitmap = 129;
inline constexpr int kLogoBitmap = 132;
inline constexpr int kContextMenu = 134;

// Commands.
inline constexpr int kAboutCommand = 16;
inline constexpr int kHelpCommand = 32777;
inline constexpr int kSetBackgroundCommand = 32778;
inline constexpr int kBackgroundEveryDayCommand = 32779;

// Strings.
inline constexpr int kPlaceholderPictureString = 60101;
inline constexpr int kNotAPictureString = 60102;
inline constexpr int kNoTitleString = 60103;

// Controls of the main window (dialog 102).
inline constexpr int kInfoEdit = 1005;
inline constexpr int kLinkEdit = 1006;
inline constexpr int kTitleEdit = 1007;
inline constexpr int kBeginPicker = 1008;
inline constexpr int kFileEdit = 1009;
inline constexpr int kPickButton = 1012;
inline constexpr int kLockedCheck = 1013;
inline constexpr int kAddButton = 1014;
inline constexpr int kEndPicker = 1015;
inline constexpr int kMonthRadio = 1018;
inline constexpr int kUserDefinedRadio = 1019;
inline constexpr int kDayRadio = 1020;
inline constexpr int kNoneRadio = 1021;
inline constexpr int kPreviewFrame = 1022;
inline constexpr int kCloseButton = 2;

// About box (dialog 130).
inline constexpr int kVersionLabel = 1023;

}  // namespace AdderIds
