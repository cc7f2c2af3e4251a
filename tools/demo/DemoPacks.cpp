#include "tools/demo/DemoPacks.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "calendar/core/media/AllocationKind.h"
#include "calendar/core/media/StillName.h"
#include "calendar/core/packs/ArchivePackWriter.h"
#include "tools/demo/DemoScenes.h"
#include "tools/demo/DemoStills.h"

namespace {

const QSize kPictureSize(640, 480);
constexpr const char* kLink = "pictures.htm";

struct PackPicture {
    Scene scene;  // painted mirrored, so the pack's pictures differ from the folder's own
    const char* title;
    const char* info;
    int freeDay;  // its day allocation, the n-th free day (see FreeDay); 0 for none
};

// The n-th day from the day after tomorrow that has no picture of the folder's own, so that a
// pack's picture is the one its day shows, whatever day the folder is laid out for.
CalendarDateTime FreeDay(const CalendarDateTime& today, int n)
{
    const std::vector<CalendarDateTime> taken = DaysWithTheirOwnPicture(today);
    CalendarDateTime day(today.Value() + 1, CalendarDateTime::Status::Valid);
    while (n > 0) {
        day = CalendarDateTime(day.Value() + 1, CalendarDateTime::Status::Valid);
        if (std::find(taken.begin(), taken.end(), day) == taken.end()) --n;
    }
    return day;
}

std::string StillNameOf(const PackPicture& picture, const CalendarDateTime& today)
{
    if (picture.freeDay == 0)
        return EncodeStillName({picture.title, picture.info, kLink,
                                AllocationKind::None, {}, {}, false});
    const CalendarDateTime day = FreeDay(today, picture.freeDay);
    return EncodeStillName(
        {picture.title, picture.info, kLink, AllocationKind::Day, day, day, false});
}

QString FromBytes(const std::string& bytes) { return QFile::decodeName(bytes.c_str()); }

// Paints the pictures into a scratch folder and packs them into `pack`.
QString WriteArchive(const QString& pack, const std::vector<PackPicture>& pictures,
                     const CalendarDateTime& today)
{
    const QTemporaryDir scratch;
    if (!scratch.isValid()) return "cannot make a scratch folder for the demo packs";
    std::vector<PackMember> members;
    for (const PackPicture& picture : pictures) {
        const std::string name = StillNameOf(picture, today);
        const QString path = scratch.filePath(FromBytes(name));
        const QImage image = PaintScene(picture.scene, kPictureSize).mirrored(true, false);
        if (!image.save(path, "JPEG", 88)) return "cannot write " + path;
        members.push_back({name, QFile::encodeName(path).toStdString()});
    }
    const std::string error = WriteArchivePack(QFile::encodeName(pack).toStdString(), members);
    return FromBytes(error);
}

// A shell script that unpacks the tar.gz after it into ../Stills (the Packs folder is its
// working folder), leaving any picture already there as it is.
QByteArray SelfExtractingScript(const QByteArray& payload)
{
    QByteArray script =
        "#!/bin/sh\n"
        "# A Dovrin image pack: unpacks its pictures into ../Stills, next to the Packs folder in\n"
        "# which Dovrin starts it, and never over a picture that is there.\n"
        "set -e\n"
        "stills=../Stills\n"
        "[ -d \"$stills\" ] || { echo \"$0: run me in Media/Packs\" >&2; exit 1; }\n"
        "tail -n +PAYLOAD_LINE \"$0\" | tar -xzf - --skip-old-files --no-same-owner -C \"$stills\"\n"
        "exit 0\n";
    script.replace("PAYLOAD_LINE", QByteArray::number(script.count('\n') + 1));
    return script + payload;
}

QString WriteProgram(const QString& pack, const std::vector<PackPicture>& pictures,
                     const CalendarDateTime& today)
{
    const QTemporaryDir scratch;
    if (!scratch.isValid()) return "cannot make a scratch folder for the demo packs";
    const QString payloadPath = scratch.filePath("payload.tar.gz");
    if (QString failed = WriteArchive(payloadPath, pictures, today); !failed.isEmpty())
        return failed;
    QFile payload(payloadPath), program(pack);
    if (!payload.open(QIODevice::ReadOnly)) return "cannot read " + payloadPath;
    const QByteArray bytes = SelfExtractingScript(payload.readAll());
    if (!program.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        program.write(bytes) != bytes.size())
        return "cannot write " + pack;
    program.close();
    const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                            QFile::ExeOther;
    if (!program.setPermissions(executable)) return "cannot make " + pack + " executable";
    return {};
}

}  // namespace

QString WriteDemoPacks(const QDir& packs, const CalendarDateTime& today)
{
    const std::vector<PackPicture> coast = {
        {Scene::QuietBay, "Bay at dusk", "The last boat comes home", 1},
        {Scene::Shore, "Low tide", "Ripples left in the sand", 0},
        {Scene::EveningSea, "Western sky", "Red over the water", 0},
    };
    const std::vector<PackPicture> meadows = {
        {Scene::MeadowBloom, "Summer meadow", "Tall grass and poppies", 2},
        {Scene::GoldenHills, "Golden slopes", "Harvest time on the hills", 0},
    };
    if (QString failed = WriteArchive(packs.filePath(kDemoArchivePack), coast, today);
        !failed.isEmpty())
        return failed;
    return WriteProgram(packs.filePath(kDemoProgramPack), meadows, today);
}
