#include "platform/desktop/DesktopBackground.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <utility>

#include "platform/base/Clock.h"
#include "platform/base/UserFolders.h"
#include "platform/desktop/BackgroundCopy.h"
#include "platform/desktop/BackgroundWay.h"

namespace {

// One hand-over: the copy, then the ways in turn. It lives until it has answered.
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
            return QueueFinish();
        }
        result_.copy = QFile::decodeName(QByteArray::fromStdString(copy.path));
        ways_ = BackgroundWaysFor(environment_);
        TryNext();
    }

private:
    static std::string Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

    void TryNext()
    {
        if (next_ >= ways_.size()) return Finish();
        BackgroundWay& way = *ways_[next_++];
        way.Apply(result_.copy, [this, &way](const std::optional<QString>& failure) {
            if (!failure) {
                result_.set = true;
                result_.wayId = way.Id();
                result_.wayName = way.Name();
                return QueueFinish();
            }
            result_.failures.push_back({way.Id(), way.Name(), *failure});
            // Out of the way's own answer before the next way starts.
            QMetaObject::invokeMethod(this, [this] { TryNext(); }, Qt::QueuedConnection);
        });
    }

    void QueueFinish()
    {
        QMetaObject::invokeMethod(this, [this] { Finish(); }, Qt::QueuedConnection);
    }

    void Finish()
    {
        if (result_.set) {
            RemoveEarlierCopies(Path(request_.copyFolder), Path(result_.copy));
        } else if (!result_.copy.isEmpty()) {
            QFile::remove(result_.copy);
            result_.copy.clear();
        }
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
