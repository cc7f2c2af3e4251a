#include "tests/support/net/StandInRoutes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray WithAddress(QByteArray text, const QString& address)
{
    return text.replace("{address}", address.toUtf8());
}

std::optional<QByteArray> ReadBody(const QJsonObject& entry, const QDir& folder, QString& error)
{
    if (!entry.contains(QStringLiteral("file"))) {
        return entry.value(QStringLiteral("body")).toString().toUtf8();
    }
    QFile file(folder.filePath(entry.value(QStringLiteral("file")).toString()));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(file.fileName());
        return std::nullopt;
    }
    return file.readAll();
}

}  // namespace

std::optional<QList<StandInRoute>> ReadStandInRoutes(const QString& folderName,
                                                     const QString& address, QString& error)
{
    const QDir folder(folderName);
    QFile file(folder.filePath(QStringLiteral("routes.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(file.fileName());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        error = QStringLiteral("%1: %2").arg(file.fileName(), parseError.errorString());
        return std::nullopt;
    }
    QList<StandInRoute> routes;
    for (const QJsonValue item : document.object().value(QStringLiteral("routes")).toArray()) {
        const QJsonObject entry = item.toObject();
        StandInRoute route;
        route.path = entry.value(QStringLiteral("path")).toString();
        const QJsonObject query = entry.value(QStringLiteral("query")).toObject();
        for (auto it = query.begin(); it != query.end(); ++it) {
            route.query.append({it.key(), it.value().toString()});
        }
        StandInResponse& response = route.response;
        if (entry.contains(QStringLiteral("redirect"))) {
            response = StandInResponse::Redirect(
                WithAddress(entry.value(QStringLiteral("redirect")).toString().toUtf8(), address),
                entry.value(QStringLiteral("status")).toInt(302));
        } else {
            const std::optional<QByteArray> body = ReadBody(entry, folder, error);
            if (!body) return std::nullopt;
            response.status = entry.value(QStringLiteral("status")).toInt(200);
            response.body = WithAddress(*body, address);
        }
        const QJsonObject headers = entry.value(QStringLiteral("headers")).toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it) {
            response.headers.append(
                {it.key().toUtf8(), WithAddress(it.value().toString().toUtf8(), address)});
        }
        response.gzip = entry.value(QStringLiteral("gzip")).toBool();
        response.neverAnswer = entry.value(QStringLiteral("neverAnswer")).toBool();
        response.declaredLength =
            entry.value(QStringLiteral("declaredLength")).toInteger(response.declaredLength);
        routes.append(std::move(route));
    }
    return routes;
}
