#pragma once

// Answers shaped as each picture source's, for the stand-in server, and the pictures they name.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include "tests/shared/imaging/TestPictures.h"
#include "tests/support/net/StandInHttpServer.h"

namespace fetch_test {

inline QByteArray JpegPicture()
{
    JpegRecipe recipe;
    recipe.width = 64;
    recipe.height = 48;
    recipe.pixel = [](int x, int y) { return Quadrants(x, y, 64, 48); };
    const Bytes bytes = EncodeJpeg(recipe);
    // The array copies the bytes, because the buffer they are read from ends with this function.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

inline QByteArray PngPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A buffer has no file name to take the format from, so the format is named here.
    image.save(&buffer, "PNG");
    return buffer.data();
}

inline QByteArray JsonText(const QString& text) { return text.toUtf8(); }

// Commons' answer for a day's picture at `picturePath` of the stand-in.
inline QByteArray WikimediaAnswer(const QString& address, const QString& picturePath,
                                  const QString& objectName, const QString& description,
                                  const QString& fileName = QStringLiteral("File:Mountain lake.jpg"))
{
    // `objectName` and `description` are whole JSON values with their quotes, which lets a test
    // send JSON escapes. One arg() call fills all six places, so a % inside an argument is not
    // taken for a place itself.
    return JsonText(QStringLiteral(R"j({"batchcomplete":true,"query":{"pages":[{"pageid":7,"ns":6,
"title":"%5","imagerepository":"local","imageinfo":[{"size":1234,"width":4000,"height":3000,
"thumburl":"%1%2","thumbwidth":1920,"thumbheight":1440,"url":"%1/original.jpg",
"descriptionurl":"https://commons.wikimedia.org/wiki/%6",
"descriptionshorturl":"https://commons.wikimedia.org/w/index.php?curid=7","mime":"image/jpeg",
"extmetadata":{"ObjectName":{"value":%3,"source":"commons-desc-page"},
"ImageDescription":{"value":%4},
"Artist":{"value":"<a href=\"//commons.wikimedia.org/wiki/User:Poco_a_poco\">Diego Delso</a>"},
"LicenseShortName":{"value":"CC BY-SA 4.0"}}}]}]}})j")
                        .arg(address, picturePath, objectName, description, fileName,
                             QString(fileName).replace(QLatin1Char(' '), QLatin1Char('_'))));
}

// Commons' picture of `date` (YYYY-MM-DD) titled `title`, served with its JPEG.
inline void ServeCommonsDay(StandInHttpServer& server, const QString& date, const QString& title)
{
    const QString picture = "/thumb/" + date + ".jpg";
    server.Serve({"/w/api.php",
                  {{"titles", "Template:Potd/" + date}},
                  StandInResponse::Body(WikimediaAnswer(server.Address(), picture,
                                                        "\"" + title + "\"", "\"A lake\"",
                                                        "File:" + title + ".jpg"),
                                        "application/json")});
    server.Serve(picture, StandInResponse::Body(JpegPicture(), "image/jpeg"));
}

// `extra` lands right behind the url's closing quote, so it has to bring its own leading comma.
// The url is present for a video too.
inline QByteArray ApodAnswer(const QString& address, const QString& day, const QString& mediaType,
                             const QString& extra = {})
{
    return JsonText(QStringLiteral(R"j({"date":"%2","explanation":"A galaxy far away.",
"media_type":"%3","service_version":"v1","title":"Spiral galaxy","copyright":"Jane Roe",
"url":"%1/apod/%2.jpg"%4})j")
                        .arg(address, day, mediaType, extra));
}

// Bing's last eight days, newest first, from `newest` (YYYYMMDD numbers counted down within one
// month).
inline QByteArray BingAnswer(int newestDay, int count)
{
    QString images;
    for (int i = 0; i < count; ++i) {
        // Plain subtraction: 20261217 with a count of 8 gives 20261217 down to 20261210. A count
        // that passes the first of the month would give numbers that are no dates.
        const int day = newestDay - i;
        if (i) images += QLatin1Char(',');
        images += QStringLiteral(R"j({"startdate":"%1","enddate":"%2",
"url":"/th?id=OHR.Day%1_EN-US_1920x1080.jpg&rf=LaDigue_1920x1080.jpg","urlbase":"/th?id=OHR.Day%1",
"copyright":"Lake number %1 (© Jan Doe/Getty Images)","copyrightlink":"https://www.bing.com/search?q=lake%1",
"title":"Lake %1","hsh":"h%1"})j")
                      .arg(day)
                      .arg(day + 1);
    }
    return JsonText(
        QStringLiteral(R"j({"images":[%1],"tooltips":{"loading":"Loading..."}})j").arg(images));
}

}  // namespace fetch_test
