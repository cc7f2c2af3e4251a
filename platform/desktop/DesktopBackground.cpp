#include "platform/desktop/DesktopBackground.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <algorithm>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/base/UserFolders.h"
#include "platform/desktop/BackgroundCopy.h"
#include "platform/desktop/BackgroundWay.h"

namespace {

// One hand-over: the copy, then the ways in turn, then what the desktop's settings name, so
// that no copy still shown is removed. It lives until it has answered.
class BackgroundAttempt : public QObject {
public:
    BackgroundAttempt(const DesktopBackgroundRequest& request,
                      const DesktopEnvironment& environment, QObject* context,
                      DesktopBackgroundDone done)
        : request_(request),
          environment_(environment),
          context_(context),
          hasContext_(context != nullptr),
          done_(std::move(done))
    {
    }

    void Start()
    {
        const BackgroundCopyResult copy =
            WriteBackgroundCopy(Path(request_.picture), Path(request_.copyFolder), LocalNow());
        if (copy.path.empty()) {
            result_.copyProblem = QString::fromStdString(copy.problem);
            return Later([this] { Finish(); });
        }
        result_.copy = QFile::decodeName(QByteArray::fromStdString(copy.path));
        ways_ = BackgroundWaysFor(environment_, request_.parentWindow);
        TryNext();
    }

private:
    static std::string Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

    // Out of the answer being given before the next step starts.
    void Later(std::function<void()> step)
    {
        QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
    }

    void TryNext()
    {
        if (next_ >= ways_.size()) return Later([this] { AskNamed(0); });
        BackgroundWay& way = *ways_[next_++];
        way.Apply(result_.copy, [this, &way](const WayAnswer& answer) {
            if (!answer.failure) {
                result_.set = true;
                result_.wayId = way.Id();
                result_.wayName = way.Name();
                setter_ = &way;
                return Later([this] { AskNamed(0); });
            }
            result_.failures.push_back({way.Id(), way.Name(), *answer.failure});
            newCopyMayBeNamed_ |= answer.unconfirmed;
            if (answer.declined) {
                result_.declined = true;
                return Later([this] { AskNamed(0); });
            }
            Later([this] { TryNext(); });
        });
    }

    // What the setting of each way names, one way after another.
    void AskNamed(std::size_t index)
    {
        if (index >= ways_.size()) return RemoveCopies();
        BackgroundWay& way = *ways_[index];
        way.ReadNamedFiles([this, index, &way](const std::optional<QStringList>& files) {
            if (files) {
                named_ += *files;
            } else if (&way != setter_) {
                // A way that did not take the new copy may still show an earlier one; the way
                // that took it names only the new one.
                namedUnknown_ = true;
            }
            Later([this, index] { AskNamed(index + 1); });
        });
    }

    bool Named(const QString& file) const
    {
        const QString canonical = QFileInfo(file).canonicalFilePath();
        return std::any_of(named_.cbegin(), named_.cend(), [&](const QString& named) {
            return named == file || (!canonical.isEmpty() &&
                                     QFileInfo(named).canonicalFilePath() == canonical);
        });
    }

    void RemoveCopies()
    {
        if (result_.set) {
            if (!namedUnknown_) {
                std::vector<std::string> keep{Path(result_.copy)};
                for (const QString& named : named_) keep.push_back(Path(named));
                RemoveEarlierCopies(Path(request_.copyFolder), keep);
            }
        } else if (!newCopyMayBeNamed_ && !Named(result_.copy)) {
            QFile::remove(result_.copy);
            result_.copy.clear();
        }
        Finish();
    }

    void Finish()
    {
        if (!hasContext_ || context_) done_(result_);
        deleteLater();
    }

    DesktopBackgroundRequest request_;
    DesktopEnvironment environment_;
    QPointer<QObject> context_;
    bool hasContext_;
    DesktopBackgroundDone done_;
    DesktopBackgroundResult result_;
    std::vector<std::unique_ptr<BackgroundWay>> ways_;
    std::size_t next_ = 0;
    const BackgroundWay* setter_ = nullptr;  // the way that took the new copy
    QStringList named_;                      // the files the settings name
    bool namedUnknown_ = false;              // a setting that may name a copy cannot be read
    bool newCopyMayBeNamed_ = false;         // a setting was set to it, then could not be read
};

}  // namespace

void SetDesktopBackground(const DesktopBackgroundRequest& request,
                          const DesktopEnvironment& environment, QObject* context,
                          DesktopBackgroundDone done)
{
    if (const auto& seam = DesktopBackgroundSeam::Override()) return seam(request, std::move(done));
    auto* attempt = new BackgroundAttempt(request, environment, context, std::move(done));
    attempt->Start();
}

QString DefaultBackgroundCopyFolder()
{
    const std::string folder = UserDataFolderOfThisRun();
    if (folder.empty()) return {};
    return QFile::decodeName(QByteArray::fromStdString(folder)) + QStringLiteral("background/");
}

QString DescribeFailures(const DesktopBackgroundResult& result)
{
    QStringList lines;
    if (!result.copyProblem.isEmpty()) lines << result.copyProblem;
    for (const WayFailure& failure : result.failures) {
        lines << failure.name + QStringLiteral(": ") + failure.reason;
    }
    return lines.join(u'\n');
}
