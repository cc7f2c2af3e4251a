// The main window's side of the pictures of the day from the net: the sources fetch at the
// start and on a new day (the day timer, a few seconds after midnight), and from the Picture
// Sources window. A new picture reaches the window through the data's notice like any other
// still; what failed is only written to the error output and into the window's result lines.

#include "calendar/ui/fetch/PictureSources.h"
#include "calendar/ui/mainwindow/CCalendarDlg.h"
#include "calendar/ui/sources/CSourcesDialog.h"
#include "platform/base/Clock.h"
#include "platform/net/NetworkHttpClient.h"

void CCalendarDlg::SetUpPictureSources()
{
    sources_ = new PictureSources(data_, SourcesSettingsFile(SourcesSettingsFile::DefaultFile()),
                                  std::make_unique<NetworkHttpClient>(), this);
    connect(sources_, &PictureSources::ResultChanged, this,
            [this](const QString& source, const QString& line) {
                if (sourcesDialog_) sourcesDialog_->SetResult(source, line);
            });
    connect(sources_, &PictureSources::RunningChanged, this, [this](bool running) {
        if (sourcesDialog_) sourcesDialog_->SetFetching(running);
    });
}

void CCalendarDlg::OnPictureSources()
{
    if (!sourcesDialog_) {
        const SourceSettings& settings = sources_->Settings();
        std::vector<CSourcesDialog::Row> rows;
        for (const SourceName source : settings.order) {
            rows.push_back({QString::fromUtf8(SourceKey(source)), SourceLabel(source),
                            settings.Of(source).enabled});
        }
        sourcesDialog_ =
            new CSourcesDialog(std::move(rows), QString::fromStdString(settings.apodKey), this);
        for (const SourceName source : settings.order) {
            sourcesDialog_->SetResult(QString::fromUtf8(SourceKey(source)),
                                      sources_->LastResult(source));
        }
        sourcesDialog_->SetFetching(sources_->Running());
        connect(sourcesDialog_, &CSourcesDialog::SourcesChanged, this,
                [this] { TakeSourceChoices(); });
        connect(sourcesDialog_, &CSourcesDialog::ApodKeyChanged, this,
                [this] { TakeSourceChoices(); });
        connect(sourcesDialog_, &CSourcesDialog::FetchNowClicked, this,
                [this] { sources_->FetchDue(LocalNow().DateOnly()); });
    }
    sourcesDialog_->show();
    sourcesDialog_->raise();
    sourcesDialog_->activateWindow();
}

void CCalendarDlg::TakeSourceChoices()
{
    SourceSettings settings = sources_->Settings();
    settings.order.clear();
    for (const CSourcesDialog::Row& row : sourcesDialog_->Rows()) {
        const std::optional<SourceName> source = SourceFromKey(row.name.toStdString());
        if (!source) continue;
        settings.order.push_back(*source);
        settings.Of(*source).enabled = row.enabled;
    }
    const QString key = sourcesDialog_->ApodKey().trimmed();
    settings.apodKey = key.isEmpty() ? std::string(kDefaultApodKey) : key.toStdString();
    if (key.isEmpty()) sourcesDialog_->ShowApodKey(QString::fromUtf8(kDefaultApodKey));
    sources_->ChangeChoices(settings, LocalNow().DateOnly());
}
